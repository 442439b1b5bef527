/*
 * Checks the quad a sprite submits for different frames, flips, colours and sizes. A test builds a
 * sprite on a 64 × 32 pixel texture, drawnQuad visits it into the fixture's queue, and the
 * positions and texture coordinates of the result are compared with values worked out by hand. The
 * content scale is 2, so frames are given in pixels while positions and content sizes come out in
 * points, at half the number. Texture coordinates are fractions of the sheet with v growing
 * downwards, whereas positions have y up.
 */
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include "../HeadlessDirectorTest.h"
#include "engine/render/RenderQueue.h"

namespace engine {
namespace {

constexpr float kTolerance = 1e-4f;

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

// Sprites placed by their lower-left corner at the origin, so world = node space.
class SpriteTest : public HeadlessDirectorTest {
  protected:
    void SetUp() override {
        HeadlessDirectorTest::SetUp();
        director()->setContentScaleFactor(2);
        sheet = makeTexture(64, 32);
    }

    // The one quad a sprite submits.
    Quad drawnQuad(Sprite* sprite) {
        sprite->setAnchorPoint({0, 0});
        queue.clear();
        sprite->visit(queue, AffineTransform::identity(), true);
        queue.finish();
        EXPECT_EQ(queue.getStats().quads, 1u);
        return queue.getQuads().at(0);
    }

    RefPtr<Texture2D> sheet;
    RenderQueue queue;
};

TEST_F(SpriteTest, FrameSizesAreInPointsOfTheContentScale) {
    auto frame = SpriteFrame::create(sheet, {0, 0, 36, 20}, false, {0, 0}, {36, 20});
    auto sprite = Sprite::createWithSpriteFrame(frame);
    EXPECT_EQ(sprite->getContentSize(), Size(18, 10));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(frame->getOriginalSize(), Size(18, 10));
    EXPECT_EQ(frame->getRect(), Rect(0, 0, 18, 10));
}

TEST_F(SpriteTest, UnrotatedFrameShowsItsRectWithRowZeroAtTheTop) {
    auto frame = SpriteFrame::create(sheet, {16, 8, 32, 16}, false, {0, 0}, {32, 16});
    const Quad quad = drawnQuad(Sprite::createWithSpriteFrame(frame));
    // In the 64 × 32 sheet, x runs from 16 / 64 to 48 / 64 and y from 8 / 32 to 24 / 32, the
    // larger v being the lower edge.
    expectNear(quad.bottomLeft.texCoords, {0.25f, 0.75f});
    expectNear(quad.bottomRight.texCoords, {0.75f, 0.75f});
    expectNear(quad.topLeft.texCoords, {0.25f, 0.25f});
    expectNear(quad.topRight.texCoords, {0.75f, 0.25f});
    expectNear(quad.topRight.position, {16, 8});
}

// Stored turned clockwise, a 20 × 8 frame at (10, 4) covers 8 × 20 pixels of the
// sheet; its displayed top-left corner is the stored region's top-right.
TEST_F(SpriteTest, RotatedFrameIsTurnedBackThroughItsTextureCoordinates) {
    auto frame = SpriteFrame::create(sheet, {10, 4, 20, 8}, true, {0, 0}, {20, 8});
    auto sprite = Sprite::createWithSpriteFrame(frame);
    EXPECT_EQ(sprite->getContentSize(), Size(10, 4));
    const Quad quad = drawnQuad(sprite);
    const float left = 10 / 64.0f, right = 18 / 64.0f, top = 4 / 32.0f, bottom = 24 / 32.0f;
    // Read from left to right, the displayed top edge runs down the right side of the stored
    // region and the bottom edge down its left side.
    expectNear(quad.topLeft.texCoords, {right, top});
    expectNear(quad.topRight.texCoords, {right, bottom});
    expectNear(quad.bottomLeft.texCoords, {left, top});
    expectNear(quad.bottomRight.texCoords, {left, bottom});
    expectNear(quad.bottomLeft.position, {0, 0});
    expectNear(quad.topRight.position, {10, 4});
}

// Trimmed 20 × 8 pixels of a 40 × 20 source, centre moved by (5, 2) pixels, y up.
TEST_F(SpriteTest, TrimmedFrameSitsAtItsOffsetInsideTheUntrimmedSize) {
    auto frame = SpriteFrame::create(sheet, {0, 0, 20, 8}, false, {5, 2}, {40, 20});
    auto sprite = Sprite::createWithSpriteFrame(frame);
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
    const Quad quad = drawnQuad(sprite);
    // In pixels the trimmed centre is (20 + 5, 10 + 2) = (25, 12). Half of 20 × 8 around it gives
    // (15, 8) to (35, 16), which is halved again for points.
    expectNear(quad.bottomLeft.position, {7.5f, 4});
    expectNear(quad.topRight.position, {17.5f, 8});

    sprite->setFlippedX(true);
    const Quad flipped = drawnQuad(sprite);
    // The flip mirrors the trimmed picture inside the untrimmed width of 20, so its old right edge
    // at 17.5 becomes a left edge at 20 - 17.5 = 2.5. The vertical place is unchanged.
    expectNear(flipped.bottomLeft.position, {2.5f, 4});
    expectNear(flipped.bottomLeft.texCoords, quad.bottomRight.texCoords);
}

TEST_F(SpriteTest, TintAndOpacityColourEveryCorner) {
    auto sprite = Sprite::createWithTexture(sheet);
    sprite->setColor({10, 20, 30});
    sprite->setOpacity(40);
    const Quad quad = drawnQuad(sprite);
    for (const Vertex& v : {quad.bottomLeft, quad.bottomRight, quad.topLeft, quad.topRight}) {
        EXPECT_EQ(v.color, Color4B(10, 20, 30, 40));
    }
}

TEST_F(SpriteTest, TextureRectLargerThanTheTextureRepeatsIt) {
    auto sprite = Sprite::createWithTexture(sheet);
    EXPECT_EQ(sprite->getContentSize(), Size(32, 16));
    // This rect is in points: 96 × 32 points are 192 × 64 pixels, which is 3 textures across and 2
    // down.
    sprite->setTextureRect({0, 0, 96, 32});
    EXPECT_EQ(sprite->getContentSize(), Size(96, 32));
    const Quad quad = drawnQuad(sprite);
    expectNear(quad.topRight.texCoords, {3, 0});
    expectNear(quad.bottomLeft.texCoords, {0, 2});
}

TEST_F(SpriteTest, ContentSizeStretchesThePicture) {
    auto sprite = Sprite::createWithTexture(sheet);
    // The size is changed without touching the texture rect, so the whole 32 × 16 point picture is
    // stretched to fit.
    sprite->setContentSize({64, 8});
    const Quad quad = drawnQuad(sprite);
    expectNear(quad.topRight.position, {64, 8});
    expectNear(quad.topRight.texCoords, {1, 0});
}

TEST_F(SpriteTest, MissingFramesAndFilesGiveNoSprite) {
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no_such_frame.png"), nullptr);
    EXPECT_EQ(Sprite::create("no/such/image.png"), nullptr);
    // A null frame is accepted as input and gives null, just like a name or file that cannot be
    // found.
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
}

TEST_F(SpriteTest, SpriteWithoutTextureDrawsNothing) {
    // Unlike the failed lookups above, this is a valid sprite that has no picture. The helper is
    // not used because it expects exactly one quad.
    auto sprite = Sprite::create();
    queue.clear();
    sprite->visit(queue, AffineTransform::identity(), true);
    queue.finish();
    EXPECT_EQ(queue.getStats().quads, 0u);
}

}  // namespace
}  // namespace engine
