// Batching as the GL renderer carries it out: the queue's batches (frame
// stats) and the glDrawElements calls really issued, and that a batch of
// quads from several sheets draws the very pixels that one call per sheet
// draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GLRenderTest.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {
namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};

class GLBatching : public GLRenderTest {
  protected:
    void SetUp() override {
        GLRenderTest::SetUp();
        sheetA = makeTexture(64, 64, [](int x, int) { return x < 32 ? kRed : kGreen; });
        sheetB = makeSolidTexture(64, 64, {0, 0, 255, 255});
    }

    // `count` small sprites (8 points square, or `side`) laid out on a grid,
    // each from a frame of sheet A or B as `useB(i)` says (the left or right
    // half by the parity of i).
    void addSprites(int count, const std::function<bool(int)>& useB, float side = 8) {
        for (int i = 0; i < count; ++i) {
            Texture2D* sheet = useB(i) ? sheetB.get() : sheetA.get();
            auto frame = SpriteFrame::createWithTexture(sheet, {float(i % 2) * 32, 0, 32, 32});
            auto sprite = Sprite::createWithSpriteFrame(frame.get());
            sprite->setScale(side / 32);
            sprite->setPosition(float(i % 100) * 8 + 4, float(i / 100 % 125) * 8 + 4);
            scene->addChild(sprite);
        }
    }

    static void setMaxStepTextures(uint32_t count) {
        director()->getRenderQueue().setMaxStepTextures(count);
    }

    RefPtr<Texture2D> sheetA;
    RefPtr<Texture2D> sheetB;
};

TEST_F(GLBatching, TwoThousandSpritesFromOneSheetAreOneDrawCall) {
    addSprites(2000, [](int) { return false; });
    const Image frame = draw();
    EXPECT_EQ(renderer->getLastFrameStats().drawCalls, 1u);
    EXPECT_EQ(renderer->getIssuedDrawCalls(), 1u);
    EXPECT_EQ(renderer->getLastFrameStats().vertices, 8000u);
    EXPECT_TRUE(colorNear(at(frame, 4, 4), kRed)) << "the first sprite";
    EXPECT_TRUE(colorNear(at(frame, 796, 156), kGreen)) << "the last sprite";
}

TEST_F(GLBatching, TheRendererBindsAtMostEightSheetsAtOnce) {
    EXPECT_GE(renderer->getMaxStepTextures(), 2u) << "GL 2.1 and GLES 2 give several samplers";
    EXPECT_LE(renderer->getMaxStepTextures(), kMaxStepTextures);
    EXPECT_EQ(director()->getRenderQueue().getMaxStepTextures(), renderer->getMaxStepTextures());
}

// 16-bit indices reach 16,384 quads; a larger batch is drawn in two calls,
// and the second call's quads still sample their own sheets. (Sprites of 2
// points, so that two sheets may share a step covering them all.)
TEST_F(GLBatching, BatchBeyondTheIndexRangeIsSplit) {
    addSprites(
        20000, [](int i) { return i % 3 == 0; }, 2);
    const Image frame = draw();
    EXPECT_EQ(renderer->getLastFrameStats().drawCalls, 1u);
    EXPECT_EQ(renderer->getIssuedDrawCalls(), 2u);
    // Sprites 12,500 on cover the first grid places again, all past the split.
    for (const int i : {17000, 17001, 17002, 19999}) {
        const int place = i - 12500;
        const Color4B expected = i % 3 == 0 ? Color4B{0, 0, 255, 255} : i % 2 ? kGreen : kRed;
        EXPECT_TRUE(
            colorNear(at(frame, float(place % 100) * 8 + 4, float(place / 100) * 8 + 4), expected))
            << "sprite " << i;
    }
}

// Quads from `sheets` sheets (and, with `solidAmong`, a solid quad as one
// more "sheet") taken in turn, overlapping, some tinted, some see-through.
struct InterleaveCase {
    const char* name;
    int sheets;
    bool solidAmong;
    int quads;
    uint32_t maxStepTextures;
    uint32_t drawCalls;
};

void PrintTo(const InterleaveCase& c, std::ostream* out) {
    *out << c.name;
}

class GLInterleaving : public GLBatching, public testing::WithParamInterface<InterleaveCase> {
  protected:
    // Small enough that eight sheets may share a step covering 64 of them.
    static constexpr float kSide = 20;
    static constexpr float kStepX = 16;  // neighbours in a row overlap by 4 points
    static constexpr float kStepY = 24;
    static constexpr int kPerRow = 20;

    // Far apart colours, one per sheet.
    static Color4B sheetColor(int sheet) {
        return {uint8_t(40 + (sheet * 71) % 216), uint8_t(40 + (sheet * 113) % 216),
                uint8_t(40 + (sheet * 157) % 216), 255};
    }
    static Color3B tintOf(int i) {
        return i % 3 == 1 ? Color3B{255, 128, 64} : Color3B{255, 255, 255};
    }
    static uint8_t times(uint8_t a, uint8_t b) { return uint8_t(a * b / 255); }
    static uint8_t opacityOf(int i) { return i % 4 == 2 ? 160 : 255; }
    static Vec2 centreOf(int i) {
        return {60 + float(i % kPerRow) * kStepX, 60 + float(i / kPerRow) * kStepY};
    }

    void build(const InterleaveCase& c) {
        for (int s = 0; s < c.sheets; ++s) {
            sheets.push_back(makeSolidTexture(16, 16, sheetColor(s)));
        }
        const int kinds = c.sheets + (c.solidAmong ? 1 : 0);
        for (int i = 0; i < c.quads; ++i) {
            const int kind = i % kinds;
            RefPtr<Node> node;
            const Color3B tint = tintOf(i);
            if (kind < c.sheets) {
                auto sprite = Sprite::createWithTexture(sheets[size_t(kind)].get());
                sprite->setScale(kSide / 16);
                sprite->setColor(tint);
                node = sprite;
            } else {
                // A solid's colour is its own; tinted the same way by hand.
                const Color4B color = sheetColor(kind);
                auto solid = LayerColor::create(color, kSide, kSide);
                solid->setColor(
                    {times(color.r, tint.r), times(color.g, tint.g), times(color.b, tint.b)});
                solid->setIgnoreAnchorPointForPosition(false);
                solid->setAnchorPoint({0.5f, 0.5f});
                node = solid;
            }
            node->setPosition(centreOf(i));
            node->setOpacity(opacityOf(i));
            scene->addChild(node);
        }
    }

    // Where quad i shows alone: its colour × tint × opacity over black.
    static Color4B expectedAt(int i, int kinds) {
        const Color4B sheet = sheetColor(i % kinds);
        const Color3B tint = tintOf(i);
        const int alpha = opacityOf(i);
        const auto channel = [alpha](uint8_t c, uint8_t t) {
            return uint8_t(times(c, t) * alpha / 255);
        };
        return {channel(sheet.r, tint.r), channel(sheet.g, tint.g), channel(sheet.b, tint.b), 255};
    }

    std::vector<RefPtr<Texture2D>> sheets;
};

TEST_P(GLInterleaving, ManySheetsInOneCallDrawWhatOneCallPerSheetDraws) {
    const InterleaveCase& c = GetParam();
    ASSERT_LE(c.maxStepTextures, renderer->getMaxStepTextures());
    build(c);
    setMaxStepTextures(1);
    const Image separate = draw();
    EXPECT_EQ(renderer->getIssuedDrawCalls(), uint32_t(c.quads)) << "one call per quad";

    setMaxStepTextures(c.maxStepTextures);
    renderer->invalidateFrame();
    const Image batched = draw();
    EXPECT_EQ(renderer->getLastFrameStats().drawCalls, c.drawCalls);
    EXPECT_EQ(renderer->getIssuedDrawCalls(), c.drawCalls);
    const int kinds = c.sheets + (c.solidAmong ? 1 : 0);
    for (int i = 0; i < c.quads; ++i) {
        // Near the lower left corner, where no neighbour overlaps.
        const Vec2 probe = centreOf(i) - Vec2{kSide / 2 - 4, kSide / 2 - 4};
        EXPECT_TRUE(colorNear(at(batched, probe.x, probe.y), expectedAt(i, kinds))) << "quad " << i;
    }
    const size_t bytes = size_t(kWidth) * kHeight * 4;
    ASSERT_EQ(batched.getWidth() * batched.getHeight(), separate.getWidth() * separate.getHeight());
    EXPECT_TRUE(std::equal(batched.getData(), batched.getData() + bytes, separate.getData()))
        << "a batch draws other pixels than one call per sheet";
}

// Cycling through more kinds than a step takes fills each step with
// `maxStepTextures` quads in a row.
INSTANTIATE_TEST_SUITE_P(GLBatching, GLInterleaving,
                         testing::Values(InterleaveCase{"TwoSheets", 2, false, 40, 8, 1},
                                         InterleaveCase{"TwoSheetsAndSolid", 2, true, 40, 8, 1},
                                         InterleaveCase{"ThreeSheetsAndSolidOnFourSamplers", 3,
                                                        true, 40, 4, 1},
                                         InterleaveCase{"SevenSheetsAndSolid", 7, true, 64, 8, 1},
                                         InterleaveCase{"EightSheets", 8, false, 64, 8, 1},
                                         InterleaveCase{"TwelveSheetsAndSolid", 12, true, 64, 8, 8},
                                         InterleaveCase{"FiveSheetsOnThree", 5, false, 30, 3, 10},
                                         InterleaveCase{"NineSheetsOnFive", 9, false, 45, 5, 9}),
                         CaseName());

// A blend change still splits, whatever the sheets; the same blend after it
// joins again.
TEST_F(GLBatching, BlendChangeSplitsASeveralSheetBatch) {
    addSprites(4, [](int i) { return i % 2 == 1; });
    auto glow = LayerColor::create({40, 40, 40, 255}, 30, 30);
    glow->setBlendMode(BlendMode::Additive);
    scene->addChild(glow);
    addSprites(2, [](int i) { return i % 2 == 0; });
    const Image frame = draw();
    EXPECT_EQ(renderer->getIssuedDrawCalls(), 3u);
    EXPECT_TRUE(colorNear(at(frame, 4, 4), {0, 0, 255, 255})) << "the second B on top";
    EXPECT_TRUE(colorNear(at(frame, 20, 4), {255, 40, 40, 255})) << "A's red, the glow added";
}

}  // namespace
}  // namespace engine
