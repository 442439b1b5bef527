/*
 * Checks that a sprite whose texture has an ink grid is drawn as wedges that leave out empty areas
 * yet show the same picture as one plain quad. Each case paints an image, draws the sprite with
 * the grid, updates the texture so that the grid is dropped, and draws the same sprite again as
 * the reference. The wedges are then compared with that quad's mapping, and the inked cells are
 * tested for cover in texture space. Cases not meant to be cut must give the reference quad
 * unchanged.
 */
#include "engine/scene/InkCover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../HeadlessDirectorTest.h"
#include "engine/render/InkGrid.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {
namespace {

constexpr int kSide = 512;
constexpr float kPi = 3.14159265f;

enum class Picture { Rays, Disk, RaysTouchingTheEdge, Nothing };

// Eight hard-edged rays out to radius 240; a filled disk of radius 250; the
// rays reaching the picture's edge; nothing at all.
Image paint(Picture picture) {
    Image image;
    image.initWithColor(kSide, kSide, {255, 255, 255, 0});
    for (int y = 0; y < kSide && picture != Picture::Nothing; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Measured from pixel centres, so the picture is symmetric about its middle: columns
            // 255 and 256 give -0.5 and 0.5.
            const float dx = float(x) + 0.5f - kSide / 2.0f;
            const float dy = float(y) + 0.5f - kSide / 2.0f;
            const float radius = std::hypot(dx, dy);
            const float sector = 2 * kPi / 8;
            // Adding a full turn makes the angle positive before fmod, which would otherwise keep
            // the minus sign of atan2's result.
            const float angle = std::fmod(std::atan2(dy, dx) + 2 * kPi, sector);
            // The smaller value is the distance to the nearest ray axis. A sector is 45 degrees
            // and a ray reaches 9 degrees to either side of its axis, so rays fill 18 of every 45
            // degrees.
            const bool onRay = std::min(angle, sector - angle) < sector / 5;
            const bool inked = picture == Picture::Disk                  ? radius < 250
                               : picture == Picture::RaysTouchingTheEdge ? onRay
                                                                         : onRay && radius < 240;
            if (inked) {
                image.setPixel(x, y, {255, 255, 255, 200});
            }
        }
    }
    return image;
}

// One way of storing and showing the picture. The field rotated says how the frame lies in the
// texture, while rotation turns the sprite itself, in degrees.
struct CoverCase {
    std::string name;
    Picture picture;
    Rect frameInPixels;
    bool rotated;
    bool flippedX;
    bool flippedY;
    float rotation;
    TextureWrap wrap;
    bool cut;  // false: the sprite stays one quad
};

class SpriteInkCover : public HeadlessDirectorTest, public testing::WithParamInterface<CoverCase> {
  protected:
    // Uses a fresh queue for each call and returns the quads by value, so the first result stays
    // intact while the second drawing is made.
    static std::vector<Quad> drawn(Sprite* sprite) {
        RenderQueue queue;
        sprite->visit(queue, AffineTransform::identity(), true);
        queue.finish();
        return queue.getQuads();
    }
};

// Twice the signed area of the triangle o, a, b; its sign tells on which side of the line from o
// to a the point b lies.
float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Inside or on the edge of a triangle, either winding, in texture space.
bool inTriangle(Vec2 p, const Vertex& a, const Vertex& b, const Vertex& c) {
    const float area = cross(a.texCoords, b.texCoords, c.texCoords);
    // A triangle with no area must be refused here: if its three corners coincide, all the
    // products below are zero and every point would count as inside.
    if (std::abs(area) < 1e-12f) {
        return false;
    }
    const float sign = area > 0 ? 1.0f : -1.0f;
    // Allows for rounding on shared edges. The products scale with edge length, so on an edge of
    // 0.5 the slack is a distance of 2e-6, about 0.001 pixels of a 512 pixel side.
    constexpr float kSlack = 1e-6f;
    return sign * cross(a.texCoords, b.texCoords, p) >= -kSlack &&
           sign * cross(b.texCoords, c.texCoords, p) >= -kSlack &&
           sign * cross(c.texCoords, a.texCoords, p) >= -kSlack;
}

// Every corner, edge middle and centre of every inked cell lies in a drawn
// triangle; every corner lies inside the picture, where the whole quad's map
// puts its texture coordinates.
TEST_P(SpriteInkCover, WedgesCoverEveryInkedCellWhereTheWholeQuadShowsIt) {
    const CoverCase& c = GetParam();
    // At this scale pixels and points differ, so the frame's pixel size and the sprite's size in
    // points cannot be mixed up unnoticed.
    director()->setContentScaleFactor(2);
    const Image image = paint(c.picture);
    RefPtr<Texture2D> texture = Texture2D::createWithImage(image);
    // The grid has to be in place before the first drawing, which is the one expected to be cut.
    texture->setInkGrid(InkGrid::measure(image));
    texture->setTexParameters({TextureFilter::Linear, TextureFilter::Linear, c.wrap, c.wrap});
    auto frame =
        SpriteFrame::create(texture, c.frameInPixels, c.rotated, {0, 0}, c.frameInPixels.size);
    auto sprite = Sprite::createWithSpriteFrame(frame);
    sprite->setFlippedX(c.flippedX);
    sprite->setFlippedY(c.flippedY);
    sprite->setRotation(c.rotation);
    sprite->setScale(1.7f);
    sprite->setPosition(300, 200);
    const std::vector<Quad> wedges = drawn(sprite);
    // New pixels drop the grid: one quad again.
    texture->updateWithImage(image, {0, 0, kSide, kSide});
    // Nothing about the sprite changes between the two drawings, so a difference between them
    // comes from the grid alone.
    const std::vector<Quad> whole = drawn(sprite);
    ASSERT_EQ(whole.size(), 1u);
    if (!c.cut) {
        ASSERT_EQ(wedges.size(), 1u);
        // Compared byte by byte: an uncut sprite must match exactly in position, colour and
        // texture coordinates, not just within a tolerance.
        EXPECT_EQ(std::memcmp(&wedges[0], &whole[0], sizeof(Quad)), 0);
        return;
    }
    // A blank picture counts as cut, but into no quads at all, so it has to leave before the lower
    // limit below.
    if (c.picture == Picture::Nothing) {
        EXPECT_TRUE(wedges.empty());
        return;
    }
    EXPECT_GE(wedges.size(), 8u);
    EXPECT_LE(wedges.size(), 64u);
    const Quad& w = whole[0];
    // position = bl + a (br - bl) + b (tl - bl), with the texture coordinates alike.
    const auto placed = [&](Vec2 tex) {
        const Vec2 ta = w.bottomRight.texCoords - w.bottomLeft.texCoords;
        const Vec2 tb = w.topLeft.texCoords - w.bottomLeft.texCoords;
        const Vec2 d = tex - w.bottomLeft.texCoords;
        const float det = ta.x * tb.y - ta.y * tb.x;
        const float a = (d.x * tb.y - d.y * tb.x) / det;
        const float b = (ta.x * d.y - ta.y * d.x) / det;
        return w.bottomLeft.position + (w.bottomRight.position - w.bottomLeft.position) * a +
               (w.topLeft.position - w.bottomLeft.position) * b;
    };
    for (const Quad& quad : wedges) {
        for (const Vertex* v :
             {&quad.bottomLeft, &quad.bottomRight, &quad.topLeft, &quad.topRight}) {
            const Vec2 expected = placed(v->texCoords);
            EXPECT_NEAR(v->position.x, expected.x, 2e-3f);
            EXPECT_NEAR(v->position.y, expected.y, 2e-3f);
            EXPECT_EQ(v->color, w.bottomLeft.color);
            // Inside the picture, as the whole quad is.
            EXPECT_GE(std::min(v->texCoords.x, v->texCoords.y), 0.0f);
            EXPECT_LE(std::max(v->texCoords.x, v->texCoords.y), 1.0f);
        }
    }
    // Measured afresh from the image, since the texture's own grid went with the update.
    const InkGrid grid = InkGrid::measure(image);
    const float cell = InkGrid::kCellTexels;
    int uncovered = 0;
    for (int row = 0; row < grid.getRows(); ++row) {
        for (int column = 0; column < grid.getColumns(); ++column) {
            if (!grid.isInked(column, row)) {
                continue;
            }
            for (const float fx : {0.0f, 0.5f, 1.0f}) {
                for (const float fy : {0.0f, 0.5f, 1.0f}) {
                    // Turns a cell position into texture coordinates: the middle of column 3 is
                    // 3.5 cells from the left, divided by the picture's side.
                    const Vec2 p((float(column) + fx) * cell / kSide,
                                 (float(row) + fy) * cell / kSide);
                    const bool covered =
                        std::any_of(wedges.begin(), wedges.end(), [&](const Quad& q) {
                            // The quad is split along the diagonal from bottom right to top left,
                            // and a point on that diagonal counts for both halves.
                            return inTriangle(p, q.bottomLeft, q.bottomRight, q.topLeft) ||
                                   inTriangle(p, q.bottomRight, q.topRight, q.topLeft);
                        });
                    // Misses are counted rather than expected one by one, so a failure gives one
                    // total instead of a message for each point.
                    uncovered += covered ? 0 : 1;
                }
            }
        }
    }
    EXPECT_EQ(uncovered, 0);
}

constexpr Rect kWhole{0, 0, kSide, kSide};
constexpr auto kClamp = TextureWrap::ClampToEdge;

// The rays ink a little over a quarter of the picture and the disk about three quarters, which is
// why one is cut and the other is not. The last function turns the case name into part of the test
// name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Sprite, SpriteInkCover,
    testing::Values(CoverCase{"Rays", Picture::Rays, kWhole, false, false, false, 0, kClamp, true},
                    CoverCase{"RaysTurnedAndMirrored", Picture::Rays, kWhole, false, true, true, 33,
                              kClamp, true},
                    CoverCase{"RaysStoredTurned", Picture::Rays, kWhole, true, false, false, 0,
                              kClamp, true},
                    CoverCase{"RaysStoredTurnedAndMirrored", Picture::Rays, kWhole, true, true,
                              false, 71, kClamp, true},
                    CoverCase{"NothingDrawsNothing", Picture::Nothing, kWhole, false, false, false,
                              0, kClamp, true},
                    // Wedges reaching past the picture are cut at its edge.
                    CoverCase{"InkOnTheEdge", Picture::RaysTouchingTheEdge, kWhole, false, false,
                              false, 0, kClamp, true},
                    CoverCase{"InkOnTheEdgeTurnedAndStoredTurned", Picture::RaysTouchingTheEdge,
                              kWhole, true, true, false, 152, kClamp, true},
                    // What the fan cannot leave out, or where it could draw what the quad does not.
                    CoverCase{"ADiskLeavesTooLittleOut", Picture::Disk, kWhole, false, false, false,
                              0, kClamp, false},
                    CoverCase{"PartOfTheTexture",
                              Picture::Rays,
                              {0, 0, 500, kSide},
                              false,
                              false,
                              false,
                              0,
                              kClamp,
                              false},
                    CoverCase{"ARepeatingTexture", Picture::Rays, kWhole, false, false, false, 0,
                              TextureWrap::Repeat, false}),
    [](const testing::TestParamInfo<CoverCase>& test) { return test.param.name; });

}  // namespace
}  // namespace engine
