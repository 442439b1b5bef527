// What a pass of a partial frame draws of a step of quads from several
// sheets: only the quads from the first that reaches into the pass to the
// last, sheet by sheet with one-sheet programs while the frame's calls stay
// within a whole frame's, else in one call; and always the pixels that
// redrawing the whole frame gives, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "GLRenderTest.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

// 30 squares of 20 points in rows of 10, 12 points apart, cycling sheet A,
// sheet B and a solid colour (so all of them, and the cover, one step of
// three "sheets"); the sheets are gradients shown at 20/16 of their size, so
// every pixel is filtered. A see-through cover lies over squares 11–13 and
// 21–23 (not reaching their neighbours, even with a pixel of margin each).
// Then, far from them, `spareSteps` squares alternating additive and normal
// blend: each a step of its own, so a whole frame takes 1 + spareSteps calls.
struct PassCase {
    const char* name;
    bool tintCover;  // else square `tinted`
    int tinted;      // 15: sheet A, 17: a solid (both clear of the cover)
    int spareSteps;  // calls a whole frame takes beyond the squares' one
    uint32_t calls;  // the partial frame's
    uint32_t quads;  // the quads those calls draw
};

void PrintTo(const PassCase& c, std::ostream* out) {
    *out << c.name;
}

class PartialPass : public GLRenderTest, public testing::WithParamInterface<PassCase> {
  protected:
    static constexpr int kSquares = 30;
    static constexpr float kSide = 20;
    static constexpr float kPitch = 32;

    static Vec2 centreOf(int i) {
        const int row = i / 10;
        const int column = i % 10;
        return {100 + float(column) * kPitch, 100 + float(row) * kPitch};
    }

    void build(int spareSteps) {
        for (int s = 0; s < 2; ++s) {
            sheets.push_back(makeTexture(16, 16, [s](int x, int y) {
                return Color4B{uint8_t(x * 16), uint8_t(y * 15 + s * 30),
                               uint8_t((x * y * 37) % 256), uint8_t(255 - (x + y) * 4)};
            }));
        }
        for (int i = 0; i < kSquares; ++i) {
            RefPtr<Node> node;
            if (i % 3 < 2) {
                auto sprite = Sprite::createWithTexture(sheets[size_t(i % 3)].get());
                sprite->setScale(kSide / 16);
                node = sprite;
            } else {
                auto solid = LayerColor::create({uint8_t(60 + i * 5), 200, 90, 255}, kSide, kSide);
                solid->setIgnoreAnchorPointForPosition(false);
                solid->setAnchorPoint({0.5f, 0.5f});
                node = solid;
            }
            node->setPosition(centreOf(i));
            node->setOpacity(i % 4 == 2 ? 160 : 255);
            scene->addChild(node);
            squares.push_back(node);
        }
        // From 6 points into the gaps left of square 11 and right of 13, below 11 and above 23.
        cover = LayerColor::create({250, 250, 250, 120}, 96, 64);
        cover->setPosition(116, 116);
        scene->addChild(cover);
        for (int i = 0; i < spareSteps; ++i) {
            auto far = LayerColor::create({40, 40, 40, 255}, 10, 10);
            far->setPosition(float(600 + i * 15), 900);
            far->setBlendMode(i % 2 == 0 ? BlendMode::Additive : BlendMode::Normal);
            scene->addChild(far);
        }
    }

    std::vector<RefPtr<Texture2D>> sheets;
    std::vector<RefPtr<Node>> squares;
    RefPtr<LayerColor> cover;
};

TEST_P(PartialPass, DrawsWhatReachesItAsAWholeFrameWould) {
    const PassCase& c = GetParam();
    build(c.spareSteps);
    draw();
    ASSERT_EQ(renderer->getLastFrameStats().damagedShare, 1.0);
    ASSERT_EQ(renderer->getIssuedDrawCalls(), uint32_t(1 + c.spareSteps))
        << "the squares and the cover are one step";
    ASSERT_EQ(renderer->getIssuedQuads(), uint32_t(kSquares + 1 + c.spareSteps));

    if (c.tintCover) {
        cover->setColor({255, 180, 40});
    } else {
        squares[size_t(c.tinted)]->setColor({255, 128, 64});
    }
    const Image partial = draw();
    EXPECT_LT(renderer->getLastFrameStats().damagedShare, 0.05);
    EXPECT_EQ(renderer->getIssuedDrawCalls(), c.calls);
    EXPECT_EQ(renderer->getIssuedQuads(), c.quads);

    expectTheWholeRedrawEquals(partial);
}

// Under the cover, in drawing order: 11 solid, 12 A, 13 B, 21 A, 22 B, then
// 23 solid, with 24–29 (solid or not, they reach nowhere near) and the cover
// in the same run: six runs of 13 quads, or one call of 11 to the cover (20).
INSTANTIATE_TEST_SUITE_P(
    GLRenderer, PartialPass,
    testing::Values(PassCase{"OneSheetAlone", false, 15, 0, 1, 1},
                    PassCase{"OneSolidAlone", false, 17, 0, 1, 1},
                    PassCase{"SheetsInOneCallWithoutSpareCalls", true, 0, 0, 1, 20},
                    PassCase{"SheetsInOneCallWithTooFewSpareCalls", true, 0, 4, 1, 20},
                    PassCase{"SheetBySheetWithSpareCalls", true, 0, 5, 6, 13}),
    CaseName());

}  // namespace
}  // namespace engine
