// Batching as the GL renderer carries it out: the queue's batches (frame
// stats) and the glDrawElements calls really issued.
#include <gtest/gtest.h>

#include <string>

#include "GLRenderTest.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {
namespace {

class GLBatching : public GLRenderTest {
  protected:
    void SetUp() override {
        GLRenderTest::SetUp();
        sheetA = makeTexture(64, 64, [](int x, int) {
            return x < 32 ? Color4B{255, 0, 0, 255} : Color4B{0, 255, 0, 255};
        });
        sheetB = makeSolidTexture(64, 64, {0, 0, 255, 255});
    }

    // `count` small sprites laid out on a grid, each from a frame of sheet A
    // or B as `useB(i)` says.
    void addSprites(int count, const std::function<bool(int)>& useB) {
        for (int i = 0; i < count; ++i) {
            Texture2D* sheet = useB(i) ? sheetB.get() : sheetA.get();
            auto frame = SpriteFrame::createWithTexture(sheet, {float(i % 2) * 32, 0, 32, 32});
            auto sprite = Sprite::createWithSpriteFrame(frame.get());
            sprite->setScale(0.25f);
            sprite->setPosition(float(i % 100) * 8 + 4, float(i / 100 % 125) * 8 + 4);
            scene->addChild(sprite);
        }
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
    EXPECT_TRUE(colorNear(at(frame, 4, 4), {255, 0, 0, 255})) << "the first sprite";
    EXPECT_TRUE(colorNear(at(frame, 796, 156), {0, 255, 0, 255})) << "the last sprite";
}

struct InterleaveCase {
    const char* name;
    int sprites;
    int runLength;  // sprites in a row from one sheet before switching
    uint32_t drawCalls;
};

class GLInterleaving : public GLBatching, public testing::WithParamInterface<InterleaveCase> {};

TEST_P(GLInterleaving, EverySwitchOfSheetCostsOneDrawCall) {
    const InterleaveCase& c = GetParam();
    addSprites(c.sprites, [&c](int i) { return (i / c.runLength) % 2 == 1; });
    draw();
    EXPECT_EQ(renderer->getLastFrameStats().drawCalls, c.drawCalls);
    EXPECT_EQ(renderer->getIssuedDrawCalls(), c.drawCalls);
}

INSTANTIATE_TEST_SUITE_P(GLBatching, GLInterleaving,
                         testing::Values(InterleaveCase{"Alternating", 100, 1, 100},
                                         InterleaveCase{"RunsOfTen", 100, 10, 10},
                                         InterleaveCase{"TwoHalves", 2000, 1000, 2}),
                         CaseName());

// 16-bit indices reach 16,384 quads; a larger batch is drawn in two calls.
TEST_F(GLBatching, BatchBeyondTheIndexRangeIsSplit) {
    addSprites(20000, [](int) { return false; });
    const Image frame = draw();
    EXPECT_EQ(renderer->getLastFrameStats().drawCalls, 1u);
    EXPECT_EQ(renderer->getIssuedDrawCalls(), 2u);
    EXPECT_TRUE(colorNear(at(frame, 4, 4), {255, 0, 0, 255}));
}

}  // namespace
}  // namespace engine
