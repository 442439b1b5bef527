// Clipping groups in a pass of a partial frame: a group none of whose draws
// reaches into the pass is left out whole (its stencil is neither cleared nor
// drawn), a group that does clears its stencil bit only where its draws
// reach in the pass; and the pass always gives the pixels that redrawing the
// whole frame gives, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "GLRenderTest.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

// The scene: a patterned ground; group A, a disc stencil alpha-tested at 0
// with a see-through gradient "shine" over it; group B inverted, its stencil
// the disc's whole quad, its content a larger gradient, and inside it group C,
// a small disc clipping a see-through solid; a square far from all of them;
// and a bar (hidden until a case shows it) over all three groups.
struct Clips {
    RefPtr<Sprite> stencilA;
    RefPtr<Sprite> shineA;
    RefPtr<Sprite> stencilB;
    RefPtr<Sprite> contentB;
    RefPtr<Sprite> stencilC;
    RefPtr<LayerColor> contentC;
    RefPtr<LayerColor> cutter;  // over the left part of group A
    RefPtr<LayerColor> far;
    RefPtr<LayerColor> bar;
};

struct ClipCase {
    const char* name;
    std::function<void(Clips&)> change;
    // The groups whose draws reach into the change (their nodes: stencil,
    // then content), and what the change damages, both as the scene has them
    // after it.
    std::function<std::vector<std::vector<Node*>>(Clips&)> reached;
    std::function<std::vector<Node*>(Clips&)> changed;
};

void PrintTo(const ClipCase& c, std::ostream* out) {
    *out << c.name;
}

// A rectangle in design points (one a pixel) grown by `pixels` on each side,
// as pixel bounds.
int64_t overlapArea(Rect a, Rect b, float pixels) {
    const auto grow = [pixels](Rect r) {
        return Rect(r.getMinX() - pixels, r.getMinY() - pixels, r.size.width + 2 * pixels,
                    r.size.height + 2 * pixels);
    };
    a = grow(a);
    b = grow(b);
    const float wide = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    const float high = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return wide > 0 && high > 0 ? int64_t(std::ceil(wide)) * int64_t(std::ceil(high)) : 0;
}

Rect boundsOf(const std::vector<Node*>& nodes) {
    Rect bounds = nodes.front()->getBoundingBox();
    for (const Node* node : nodes) {
        bounds = bounds.unionWithRect(node->getBoundingBox());
    }
    return bounds;
}

class ClipPass : public GLRenderTest, public testing::WithParamInterface<ClipCase> {
  protected:
    void build() {
        const Image pattern = patternedBackdrop();
        ground = Sprite::createWithTexture(Texture2D::createWithImage(pattern).get());
        ground->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        scene->addChild(ground);
        // Opaque inside radius 27, a ring of partial alpha, clear outside.
        disc = makeTexture(64, 64, [](int x, int y) {
            const float d = std::hypot(float(x) - 31.5f, float(y) - 31.5f);
            const auto alpha = uint8_t(d < 27 ? 255 : d < 31 ? 255 - int((d - 27) * 60) : 0);
            return Color4B{255, 255, 255, alpha};
        });
        gradient = makeTexture(96, 96, [](int x, int y) {
            return Color4B{uint8_t(x * 2), uint8_t(250 - y * 2), uint8_t((x * y) % 256), 190};
        });

        auto groupA = ClippingNode::create();
        clips.stencilA = Sprite::createWithTexture(disc.get());
        clips.stencilA->setPosition(200, 300);
        groupA->setStencil(clips.stencilA.get());
        groupA->setAlphaThreshold(0);
        clips.shineA = Sprite::createWithTexture(gradient.get());
        clips.shineA->setPosition(210, 290);
        groupA->addChild(clips.shineA);
        scene->addChild(groupA);

        auto groupB = ClippingNode::create();
        clips.stencilB = Sprite::createWithTexture(disc.get());
        clips.stencilB->setPosition(500, 300);
        groupB->setStencil(clips.stencilB.get());
        groupB->setInverted(true);
        clips.contentB = Sprite::createWithTexture(gradient.get());
        clips.contentB->setPosition(500, 300);
        clips.contentB->setScale(1.2f);
        groupB->addChild(clips.contentB);
        auto groupC = ClippingNode::create();
        clips.stencilC = Sprite::createWithTexture(disc.get());
        clips.stencilC->setPosition(530, 330);
        clips.stencilC->setScale(0.5f);
        groupC->setStencil(clips.stencilC.get());
        groupC->setAlphaThreshold(0);
        clips.contentC = LayerColor::create({40, 90, 250, 170}, 40, 40);
        clips.contentC->setPosition(510, 310);
        groupC->addChild(clips.contentC);
        groupB->addChild(groupC);
        scene->addChild(groupB);

        clips.cutter = LayerColor::create({250, 250, 250, 100}, 40, 100);
        clips.cutter->setPosition(170, 250);
        scene->addChild(clips.cutter);
        clips.far = LayerColor::create({20, 200, 90, 255}, 20, 20);
        clips.far->setPosition(700, 800);
        scene->addChild(clips.far);
        clips.bar = LayerColor::create({250, 220, 40, 120}, 500, 20);
        clips.bar->setPosition(150, 290);
        clips.bar->setVisible(false);
        scene->addChild(clips.bar);
    }

    RefPtr<Sprite> ground;
    RefPtr<Texture2D> disc;
    RefPtr<Texture2D> gradient;
    Clips clips;
};

TEST_P(ClipPass, ClearsTheStencilOnlyWhereItsGroupsReachAndDrawsAsAWholeFrameWould) {
    const ClipCase& c = GetParam();
    build();
    draw();
    ASSERT_EQ(renderer->getLastFrameStats().damagedShare, 1.0);
    ASSERT_GT(renderer->getStencilClearedPixels(), 0u) << "a whole frame clears every group's bit";

    c.change(clips);
    const Image partial = draw();
    ASSERT_LT(renderer->getLastFrameStats().damagedShare, 0.05);
    // Each pixel a group may draw in the pass (a pixel of rounding and one of
    // margin around each bounds), at most once per group.
    const Rect change = boundsOf(c.changed(clips));
    int64_t reachable = 0;
    for (const std::vector<Node*>& group : c.reached(clips)) {
        reachable += overlapArea(boundsOf(group), change, 2);
    }
    const uint64_t cleared = renderer->getStencilClearedPixels();
    EXPECT_LE(cleared, uint64_t(reachable));
    if (reachable > 0) {
        EXPECT_GT(cleared, 0u);
    }

    expectTheWholeRedrawEquals(partial);
}

const ClipCase kClipCases[] = {
    {"NoGroupReachesThePass",
     [](Clips& s) {
         s.far->setColor({200, 40, 40});
     },
     [](Clips&) { return std::vector<std::vector<Node*>>{}; },
     [](Clips& s) { return std::vector<Node*>{s.far.get()}; }},
    {"APassCutsAGroup",
     [](Clips& s) {
         s.cutter->setColor({40, 40, 250});
     },
     [](Clips& s) {
         return std::vector<std::vector<Node*>>{{s.stencilA.get(), s.shineA.get()}};
     },
     [](Clips& s) { return std::vector<Node*>{s.cutter.get()}; }},
    {"TheShineMovesInsideItsGroup", [](Clips& s) { s.shineA->setPosition(213, 285); },
     [](Clips& s) {
         return std::vector<std::vector<Node*>>{{s.stencilA.get(), s.shineA.get()}};
     },
     [](Clips& s) {
         return std::vector<Node*>{s.stencilA.get(), s.shineA.get()};
     }},
    {"ThreeGroupsInOnePass", [](Clips& s) { s.bar->setVisible(true); },
     [](Clips& s) {
         return std::vector<std::vector<Node*>>{
             {s.stencilA.get(), s.shineA.get()},
             {s.stencilB.get(), s.contentB.get(), s.stencilC.get(), s.contentC.get()},
             {s.stencilC.get(), s.contentC.get()}};
     },
     [](Clips& s) { return std::vector<Node*>{s.bar.get()}; }},
    {"AGroupInsideAnInvertedOne",
     [](Clips& s) {
         s.contentC->setColor({250, 90, 40});
     },
     [](Clips& s) {
         return std::vector<std::vector<Node*>>{
             {s.stencilB.get(), s.contentB.get(), s.stencilC.get(), s.contentC.get()},
             {s.stencilC.get(), s.contentC.get()}};
     },
     [](Clips& s) { return std::vector<Node*>{s.contentC.get()}; }},
};

INSTANTIATE_TEST_SUITE_P(GLRenderer, ClipPass, testing::ValuesIn(kClipCases), CaseName());

}  // namespace
}  // namespace engine
