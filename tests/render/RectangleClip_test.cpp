// A clipping group whose stencil is one rectangle is clipped with the
// scissor instead of the stencil buffer: a draw call less, and the very
// pixels the stencil gives. Every case draws the same scene both ways (the
// queue told not to mark rectangles draws every group through its stencil)
// and compares the frames byte for byte: edges on whole pixels, between
// them, on pixel centres (where the stencil's tie rule decides and the
// renderer keeps the stencil), at a design scale that puts every edge
// between pixels, nested with other groups, rotated, and in a partial
// redraw.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GLRenderTest.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

struct ClipScene {
    RefPtr<Node> root;
    RefPtr<Sprite> moving;  // content that a partial redraw moves
};

struct RectangleClipCase {
    const char* name;
    float designWidth;    // the window is 800 pixels wide
    Rect clip;            // design points
    float rotation;       // of the rectangle's stencil, degrees
    uint32_t rectangles;  // groups the queue marks rectangular
    uint32_t callsSaved;  // against the stencil path (fewer where an edge is near a centre)
    Vec2 inside;          // a design point where the clipped content shows
    Vec2 outside;         // and one where it is clipped away
    // Adds more groups around or inside the rectangle's.
    std::function<void(ClippingNode& rectangle, ClipScene& scene)> arrange;
};

void PrintTo(const RectangleClipCase& c, std::ostream* out) {
    *out << c.name;
}

// Gradients, so that a pixel more or less on either side of an edge shows.
RefPtr<Texture2D> gradient(Color4B from, Color4B to) {
    return GLRenderTest::makeTexture(64, 64, [from, to](int x, int y) {
        const auto mix = [](uint8_t a, uint8_t b, int t) { return uint8_t(a + (b - a) * t / 63); };
        return Color4B{mix(from.r, to.r, x), mix(from.g, to.g, y), mix(from.b, to.b, (x + y) / 2),
                       mix(from.a, to.a, x)};
    });
}

RefPtr<Sprite> spriteOver(const RefPtr<Texture2D>& texture, const Rect& area) {
    auto sprite = Sprite::createWithTexture(texture.get());
    sprite->setScaleX(area.size.width / 64);
    sprite->setScaleY(area.size.height / 64);
    sprite->setPosition(area.getMidX(), area.getMidY());
    return sprite;
}

RefPtr<ClippingNode> rectangleGroup(const Rect& rect, float rotation = 0) {
    auto stencil = LayerColor::create({255, 255, 255, 255}, rect.size.width, rect.size.height);
    stencil->setIgnoreAnchorPointForPosition(false);
    stencil->setAnchorPoint({0.5f, 0.5f});
    stencil->setPosition(rect.getMidX(), rect.getMidY());
    stencil->setRotation(rotation);
    return ClippingNode::create(stencil.get());
}

// A round stencil drawn from its texture's alpha.
RefPtr<ClippingNode> roundGroup(Vec2 centre, float diameter) {
    auto disc = GLRenderTest::makeTexture(64, 64, [](int x, int y) {
        const int dx = x - 32;
        const int dy = y - 32;
        return dx * dx + dy * dy < 30 * 30 ? Color4B{255, 255, 255, 255} : Color4B{0, 0, 0, 0};
    });
    auto stencil = Sprite::createWithTexture(disc.get());
    stencil->setScale(diameter / 64);
    stencil->setPosition(centre);
    auto group = ClippingNode::create(stencil.get());
    group->setAlphaThreshold(0.5f);
    return group;
}

class RectangleClip : public GLRenderTest, public testing::WithParamInterface<RectangleClipCase> {
  protected:
    void build() {
        const RectangleClipCase& c = GetParam();
        view->setDesignResolutionSize(c.designWidth, 1280, ResolutionPolicy::FixedWidth);
        const Size design = view->getDesignResolutionSize();
        scene->addChild(
            spriteOver(gradient({0, 0, 120, 255}, {0, 90, 255, 255}), {{0, 0}, design}));
        auto group = rectangleGroup(c.clip, c.rotation);
        const Rect around(c.clip.getMinX() - 37.3f, c.clip.getMinY() - 41.7f,
                          c.clip.size.width + 80.1f, c.clip.size.height + 90.9f);
        group->addChild(spriteOver(gradient({255, 0, 0, 255}, {255, 200, 0, 140}), around));
        clipScene.moving = spriteOver(gradient({255, 255, 255, 200}, {0, 255, 0, 255}),
                                      {around.origin, {60.6f, 70.3f}});
        group->addChild(clipScene.moving);
        clipScene.root = group;
        if (c.arrange) {
            c.arrange(*group, clipScene);
        }
        scene->addChild(clipScene.root);
    }

    // The frame with rectangles scissored or through the stencil, and its
    // issued calls.
    Image drawWith(bool rectangles, uint32_t& issued) {
        director()->getRenderQueue().setRectangleClips(rectangles);
        renderer->invalidateFrame();
        Image frame = draw();
        issued = renderer->getIssuedDrawCalls();
        return frame;
    }

    static int differingPixels(const Image& a, const Image& b) {
        int differing = 0;
        for (int y = 0; y < a.getHeight(); ++y) {
            for (int x = 0; x < a.getWidth(); ++x) {
                differing += a.getPixel(x, y) == b.getPixel(x, y) ? 0 : 1;
            }
        }
        return differing;
    }

    // The pixel at a design point of the scaled design.
    Color4B atDesign(const Image& frame, Vec2 point) const {
        const float scale = view->getScale();
        return frame.getPixel(int(point.x * scale), kHeight - 1 - int(point.y * scale));
    }

    ClipScene clipScene;
};

TEST_P(RectangleClip, TheScissorDrawsWhatTheStencilDraws) {
    build();
    uint32_t stencilCalls = 0;
    uint32_t scissorCalls = 0;
    // The scissored frame first, so that no stencil bits of the other are left.
    const Image scissor = drawWith(true, scissorCalls);
    const FrameStats stats = renderer->getLastFrameStats();
    const Image stencil = drawWith(false, stencilCalls);
    ASSERT_EQ(scissor.getWidth(), stencil.getWidth());
    EXPECT_EQ(differingPixels(scissor, stencil), 0);
    EXPECT_EQ(stencilCalls - scissorCalls, GetParam().callsSaved);
    EXPECT_EQ(stencilCalls - stats.drawCalls, GetParam().rectangles)
        << "the queue counts no call for a rectangle's stencil";

    const Color4B inside = atDesign(scissor, GetParam().inside);
    const Color4B outside = atDesign(scissor, GetParam().outside);
    EXPECT_GT(inside.r, 150) << "the content shows inside";
    EXPECT_LT(outside.r, 60) << "and is clipped outside";
}

// A partial redraw inside and across the rectangle's edge: the kept and the
// redrawn pixels are the stencil path's full frame.
TEST_P(RectangleClip, APartialRedrawDrawsWhatTheStencilDraws) {
    build();
    director()->getRenderQueue().setRectangleClips(true);
    draw();
    clipScene.moving->setPosition(clipScene.moving->getPosition() + Vec2{23.4f, 31.9f});
    const Image partial = draw();
    ASSERT_LT(renderer->getLastFrameStats().damagedShare, 0.5);
    uint32_t calls = 0;
    const Image full = drawWith(false, calls);
    EXPECT_EQ(differingPixels(partial, full), 0);
}

void mirrorTheStencil(ClippingNode& rectangle, ClipScene& /*scene*/) {
    rectangle.getStencil()->setScaleX(-1);
}

void inAnotherRectangle(ClippingNode& /*rectangle*/, ClipScene& scene) {
    auto outer = rectangleGroup({80.6f, 150.2f, 400, 300.1f});
    outer->addChild(scene.root);
    scene.root = outer;
}

void aroundARoundStencil(ClippingNode& rectangle, ClipScene& /*scene*/) {
    auto round = roundGroup({110.2f, 300.6f}, 120.4f);
    round->addChild(
        spriteOver(gradient({255, 60, 60, 255}, {90, 255, 90, 255}), {40, 230, 150, 150}));
    rectangle.addChild(round);
}

void inARoundStencil(ClippingNode& /*rectangle*/, ClipScene& scene) {
    auto round = roundGroup({250.2f, 400.6f}, 330.4f);
    round->addChild(scene.root);
    scene.root = round;
}

constexpr Rect kBetween{100.3f, 200.7f, 300.45f, 400.2f};  // no edge near a pixel centre

const RectangleClipCase kRectangleClipCases[] = {
    {"WholePixels", 800, {100, 200, 300, 400}, 0, 1, 1, {103, 400}, {97, 400}, nullptr},
    {"EdgesBetweenPixels", 800, kBetween, 0, 1, 1, {103, 400}, {97, 400}, nullptr},
    // The stencil's own tie rule decides these pixels: the stencil it is.
    {"EdgesOnCentres", 800, {100.5f, 200.5f, 300, 400}, 0, 1, 0, {103, 400}, {97, 400}, nullptr},
    {"ScaledDesign", 711, {101, 199, 300, 305}, 0, 1, 1, {104, 350}, {98, 350}, nullptr},
    {"ScaledNearACentre", 711, {100, 199, 301, 305}, 0, 1, 0, {103, 350}, {97, 350}, nullptr},
    {"Mirrored", 800, kBetween, 0, 1, 1, {103, 400}, {97, 400}, mirrorTheStencil},
    // Not a rectangle on the axes: the stencil clips.
    {"Rotated", 800, {150, 250, 200, 300}, 30, 0, 0, {250, 400}, {152, 260}, nullptr},
    {"InsideAnotherRectangle", 800, kBetween, 0, 2, 2, {103, 400}, {97, 400}, inAnotherRectangle},
    {"AroundARoundStencil", 800, kBetween, 0, 1, 1, {103, 400}, {97, 400}, aroundARoundStencil},
    {"InsideARoundStencil", 800, kBetween, 0, 1, 1, {103, 400}, {97, 400}, inARoundStencil},
};

INSTANTIATE_TEST_SUITE_P(GLRenderer, RectangleClip, testing::ValuesIn(kRectangleClipCases),
                         CaseName());

}  // namespace
}  // namespace engine
