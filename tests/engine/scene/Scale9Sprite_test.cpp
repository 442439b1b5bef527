/*
 * Checks the geometry and texture coordinates of the quads a nine-slice sprite submits when drawn.
 * SetUp cuts a frame from the right half of a 60 × 30 texture, a test sets insets and a preferred
 * size, and drawnQuads visits the sprite into the fixture's queue and hands back the finished
 * quads. With slicing on there are nine, indexed row by row from the bottom, so 0 is the
 * bottom-left corner, 4 the centre and 8 the top-right corner.
 */
#include "engine/scene/Scale9Sprite.h"

#include <gtest/gtest.h>

#include "../HeadlessDirectorTest.h"
#include "engine/render/RenderQueue.h"

namespace engine {
namespace {

constexpr float kTolerance = 1e-4f;

// A 30 × 30 pixel frame at content scale 1 with a 10-point border on each side.
class Scale9SpriteTest : public HeadlessDirectorTest {
  protected:
    void SetUp() override {
        HeadlessDirectorTest::SetUp();
        sheet = makeTexture(60, 30);
        frame = SpriteFrame::create(sheet, {30, 0, 30, 30}, false, {0, 0}, {30, 30});
    }

    // The anchor at (0, 0) and the identity transform put the sprite's lower-left corner at the
    // world origin, so positions compare directly with sizes. The queue is cleared first because
    // the fixture reuses it for every draw.
    const std::vector<Quad>& drawnQuads(Scale9Sprite* sprite) {
        sprite->setAnchorPoint({0, 0});
        queue.clear();
        sprite->visit(queue, AffineTransform::identity(), true);
        queue.finish();
        return queue.getQuads();
    }

    static Size sizeOf(const Quad& quad) {
        return {quad.topRight.position.x - quad.bottomLeft.position.x,
                quad.topRight.position.y - quad.bottomLeft.position.y};
    }

    RefPtr<Texture2D> sheet;
    RefPtr<SpriteFrame> frame;
    RenderQueue queue;
};

TEST_F(Scale9SpriteTest, CornersKeepTheirSizeWhileEdgesAndCentreStretch) {
    auto sprite = Scale9Sprite::createWithSpriteFrame(frame, {10, 10, 10, 10});
    sprite->setPreferredSize({100, 60});
    const auto& quads = drawnQuads(sprite);
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_EQ(queue.getStats().drawCalls, 1u);
    // Row by row from the bottom: corner, edge, corner.
    for (int corner : {0, 2, 6, 8}) {
        EXPECT_EQ(sizeOf(quads[size_t(corner)]), Size(10, 10)) << "corner " << corner;
    }
    // The insets take 10 + 10 from both axes, which leaves 100 - 20 = 80 by 60 - 20 = 40 for the
    // centre.
    EXPECT_EQ(sizeOf(quads[4]), Size(80, 40));
    EXPECT_EQ(sizeOf(quads[1]), Size(80, 10));
    EXPECT_EQ(sizeOf(quads[3]), Size(10, 40));
    EXPECT_NEAR(quads[8].topRight.position.x, 100, kTolerance);
    EXPECT_NEAR(quads[8].topRight.position.y, 60, kTolerance);
    // The bottom-left corner shows the frame's bottom-left 10 × 10 pixels.
    EXPECT_NEAR(quads[0].bottomLeft.texCoords.x, 0.5f, kTolerance);
    // v grows downwards, so the bottom row is at 30 / 30 = 1 and the top of the 10-pixel border at
    // 20 / 30.
    EXPECT_NEAR(quads[0].bottomLeft.texCoords.y, 1.0f, kTolerance);
    EXPECT_NEAR(quads[0].topRight.texCoords.x, 40 / 60.0f, kTolerance);
    EXPECT_NEAR(quads[0].topRight.texCoords.y, 20 / 30.0f, kTolerance);
}

TEST_F(Scale9SpriteTest, NormalisedCentreRectIsAFractionOfTheFrame) {
    auto sprite = Scale9Sprite::createWithSpriteFrame(frame);
    sprite->setCenterRectNormalized({0.4f, 0.4f, 0.2f, 0.2f});
    // 0.4 × 30 = 12 and 0.2 × 30 = 6, which leaves 30 - 12 - 6 = 12 for the far borders too.
    EXPECT_EQ(sprite->getCapInsets(), Rect(12, 12, 6, 6));
    sprite->setPreferredSize({200, 100});
    const auto& quads = drawnQuads(sprite);
    EXPECT_NEAR(sizeOf(quads[0]).width, 12, kTolerance);
    EXPECT_NEAR(sizeOf(quads[8]).height, 12, kTolerance);
}

TEST_F(Scale9SpriteTest, SizeBelowTwoCornersShrinksThemEvenly) {
    auto sprite = Scale9Sprite::createWithSpriteFrame(frame, {10, 10, 10, 10});
    // The two corners need 10 + 10 but get 10, so each becomes 5 wide and the edge between them 0.
    // A height of 60 has room, so the corners stay 10 high.
    sprite->setPreferredSize({10, 60});
    const auto& quads = drawnQuads(sprite);
    EXPECT_EQ(sizeOf(quads[0]), Size(5, 10));
    EXPECT_EQ(sizeOf(quads[1]).width, 0);
    EXPECT_EQ(sizeOf(quads[2]), Size(5, 10));
}

TEST_F(Scale9SpriteTest, StartsAtTheFrameSizeAndWithoutSlicingStretchesWhole) {
    auto sprite = Scale9Sprite::createWithSpriteFrame(frame);
    EXPECT_EQ(sprite->getContentSize(), Size(30, 30));
    sprite->setScale9Enabled(false);
    sprite->setPreferredSize({90, 15});
    const auto& quads = drawnQuads(sprite);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(sizeOf(quads[0]), Size(90, 15));
    // The single quad spans the whole frame, whose right edge lies at 60 / 60 = 1.
    EXPECT_NEAR(quads[0].topRight.texCoords.x, 1.0f, kTolerance);
}

TEST_F(Scale9SpriteTest, MissingFrameGivesNoSprite) {
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("missing_s9.png"), nullptr);
}

}  // namespace
}  // namespace engine
