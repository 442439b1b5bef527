// The kept layers: where a frame is drawn whole while its first steps (the
// ground) or its last ones (what lies over the changes) stay as they were,
// the GL renderer keeps those steps drawn and takes them from there instead
// of drawing them again. A frame drawn with the layer under must be, byte
// for byte, the frame a whole redraw without layers gives — when the layer
// is made, reused in whole and partial frames, drawn again where its steps
// changed in place, and dropped because other steps took their place or the
// scene was replaced; copied by the driver's blit and drawn (as where a
// context has no blit). The layer
// over is kept in 8 bits per channel of premultiplied colour, which rounds
// once more than drawing its steps in order onto the frame: there the frame
// may differ by at most 2 levels, and only where the layer has pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "GLRenderTest.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

namespace engine {
namespace {

constexpr Color4B kGround{40, 70, 30, 255};

struct Build {
    bool burstClipped = false;  // the burst turns inside a clipping group
    bool overToo = false;       // a label, a veil and a badge over it
    bool veilAdditive = false;  // the veil adds its colour
};

// A ground of three steps (a colour, a half-transparent tiled sprite, a
// clipping group with an alpha-tested stencil), a spark that moves and a
// big half-transparent burst that turns with it, and, with `overToo`,
// things over them.
struct Ground {
    RefPtr<LayerColor> colour;
    RefPtr<Sprite> tiles;
    RefPtr<Texture2D> tilesTexture;
    RefPtr<Sprite> clipped;
    RefPtr<Sprite> burst;
    RefPtr<Sprite> spark;
    RefPtr<Label> label;
    RefPtr<LayerColor> veil;
    RefPtr<Sprite> badge;
};

RefPtr<Texture2D> discTexture(int size) {
    return GLRenderTest::makeTexture(size, size, [size](int x, int y) {
        const int dx = x - size / 2;
        const int dy = y - size / 2;
        return Color4B{255, 255, 255, uint8_t(dx * dx + dy * dy < size * size / 4 ? 255 : 0)};
    });
}

void buildGround(Scene& scene, Ground& g, const Build& build) {
    g.colour = LayerColor::create(kGround);
    scene.addChild(g.colour);
    g.tilesTexture = GLRenderTest::makeTexture(800, 1000, [](int x, int y) {
        return Color4B{uint8_t(x % 256), uint8_t(y % 256), 160,
                       uint8_t((x / 40 + y / 40) % 2 == 0 ? 130 : 60)};
    });
    g.tiles = Sprite::createWithTexture(g.tilesTexture.get());
    g.tiles->setPosition(400, 500);
    scene.addChild(g.tiles);
    auto clip = ClippingNode::create(Sprite::createWithTexture(discTexture(200).get()).get());
    clip->setAlphaThreshold(0.5f);
    clip->setPosition(150, 850);
    g.clipped = Sprite::createWithTexture(
        GLRenderTest::makeTexture(260, 260, [](int x, int) {
            return (x / 12) % 2 == 0 ? Color4B{250, 200, 0, 255} : Color4B{0, 90, 200, 180};
        }).get());
    clip->addChild(g.clipped);
    scene.addChild(clip);

    // Under the burst: the burst's step, too big to share, parts it from
    // what lies over.
    g.spark = Sprite::createWithTexture(discTexture(30).get());
    g.spark->setPosition(100, 300);
    scene.addChild(g.spark);
    g.burst = Sprite::createWithTexture(GLRenderTest::makeTexture(760, 760, [](int x, int y) {
                                            const bool ray = ((x + 3 * y) / 50) % 2 == 0;
                                            return Color4B{255, 230, 120, uint8_t(ray ? 170 : 20)};
                                        }).get());
    g.burst->setPosition(400, 500);
    if (build.burstClipped) {
        auto box = ClippingNode::create(Sprite::createWithTexture(discTexture(900).get()).get());
        box->setAlphaThreshold(0.5f);
        box->setPosition(400, 500);
        g.burst->setPosition(0, 0);
        box->addChild(g.burst);
        scene.addChild(box);
    } else {
        scene.addChild(g.burst);
    }
    if (!build.overToo) {
        return;
    }
    g.label = Label::createWithTTF("Stage complete", COMBWORK_TEST_FONT, 48);
    g.label->setPosition(400, 800);
    scene.addChild(g.label);
    // Big enough for a draw step of its own (the batching budget for
    // several sheets), so that the label's step and the badge's are apart.
    g.veil = LayerColor::create({200, 180, 160, 150}, 600, 350);
    g.veil->setPosition(100, 50);
    g.veil->setBlendMode(build.veilAdditive ? BlendMode::Additive : BlendMode::Normal);
    scene.addChild(g.veil);
    g.badge =
        Sprite::createWithTexture(GLRenderTest::makeSolidTexture(80, 80, {20, 20, 20, 200}).get());
    g.badge->setPosition(650, 120);
    scene.addChild(g.badge);
}

// What changes on every frame of the animation.
void turn(Ground& g) {
    g.burst->setRotation(g.burst->getRotation() + 1);
    g.spark->setPositionX(g.spark->getPositionX() + 1);
}

// One more frame drawn, inside a case's change.
void drawAFrame() {
    Node::markSceneDirty();
    Director::getInstance()->mainLoop(1.0f / 60.0f);
}

// Where the things over the burst lie (image pixels, y down, with a margin).
std::vector<Rect> overBounds(const Ground& g) {
    std::vector<Rect> out;
    for (const Node* node :
         {static_cast<const Node*>(g.label.get()), static_cast<const Node*>(g.veil.get()),
          static_cast<const Node*>(g.badge.get())}) {
        if (node != nullptr) {
            const Rect box = node->getBoundingBox();
            out.emplace_back(box.getMinX() - 2, float(GLRenderTest::kHeight) - box.getMaxY() - 2,
                             box.size.width + 4, box.size.height + 4);
        }
    }
    return out;
}

// What a frame took from a layer.
enum class Took : uint8_t {
    Nothing,
    Made,      // drew it whole
    Kept,      // used it as it was
    Repaired,  // drew it again where its steps changed, then used it
};

struct LayerCase {
    const char* name;
    Build build;
    bool layersMadeBefore;  // a turn drawn before the change, which makes the layers
    std::function<void(Ground&, GLRenderer&)> change;
    bool partial;  // the changed frame redraws part of the frame
    Took under;
    Took over;
};

Took took(uint32_t steps, bool made, bool repaired) {
    if (steps == 0) {
        return Took::Nothing;
    }
    return made ? Took::Made : repaired ? Took::Repaired : Took::Kept;
}

void PrintTo(const LayerCase& layer, std::ostream* out) {
    *out << layer.name;
}

// Each case with the layer under copied by the driver's blit where there is
// one, and drawn (as where there is none).
using LayerCaseAndCopy = std::tuple<LayerCase, bool>;

std::string layerCaseName(const testing::TestParamInfo<LayerCaseAndCopy>& info) {
    return std::string(std::get<0>(info.param).name) +
           (std::get<1>(info.param) ? "" : "WithDrawnCopies");
}

class LayerCache : public GLRenderTest, public testing::WithParamInterface<LayerCaseAndCopy> {
  protected:
    // The scene drawn whole again with no layer kept (the renderer's kept
    // frame and layers forgotten), as a fresh renderer draws it.
    Image redrawnWhole() {
        renderer->invalidateFrame();
        Image whole = draw();
        EXPECT_EQ(renderer->getLastFrameStats().damagedShare, 1.0);
        EXPECT_EQ(renderer->getLastLayerUse().underSteps, 0u);
        EXPECT_EQ(renderer->getLastLayerUse().overSteps, 0u);
        return whole;
    }

    Ground ground;
};

TEST_P(LayerCache, AFrameDrawnWithLayersIsTheWholeRedraw) {
    const auto& [c, blits] = GetParam();
    renderer->allowBlits(blits);
    buildGround(*scene, ground, c.build);
    draw();
    EXPECT_FALSE(renderer->keepsLayers()) << "the first frame has nothing still";
    if (c.layersMadeBefore) {
        turn(ground);
        draw();
        ASSERT_TRUE(renderer->getLastLayerUse().underMade);
    }
    const bool overBefore = renderer->getLastLayerUse().overSteps > 0;
    c.change(ground, *renderer);
    const Image frame = draw();
    const double share = renderer->getLastFrameStats().damagedShare;
    EXPECT_EQ(share < 1.0, c.partial) << "damaged share " << share;
    const GLRenderer::LayerUse use = renderer->getLastLayerUse();
    EXPECT_EQ(took(use.underSteps, use.underMade, use.underRepaired), c.under);
    EXPECT_EQ(took(use.overSteps, use.overMade, use.overRepaired), c.over);
    EXPECT_EQ(use.underBlitted, use.underSteps > 0 && blits && renderer->hasBlits());
    EXPECT_EQ(renderer->keepsLayers(), c.under != Took::Nothing || c.over != Took::Nothing)
        << "a layer not used is given back";

    // A partial frame keeps the pixels of the frame before outside its damage.
    const bool overShows = use.overSteps > 0 || (c.partial && overBefore);
    const std::vector<Rect> over = overShows ? overBounds(ground) : std::vector<Rect>{};
    const Image whole = redrawnWhole();
    ASSERT_EQ(frame.getWidth(), whole.getWidth());
    int differingOutside = 0;
    int most = 0;
    for (int y = 0; y < whole.getHeight(); ++y) {
        for (int x = 0; x < whole.getWidth(); ++x) {
            const Color4B a = frame.getPixel(x, y);
            const Color4B b = whole.getPixel(x, y);
            if (a == b) {
                continue;
            }
            const bool inOver = std::any_of(over.begin(), over.end(), [x, y](const Rect& r) {
                return r.containsPoint({float(x) + 0.5f, float(y) + 0.5f});
            });
            differingOutside += inOver ? 0 : 1;
            most = std::max({most, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b),
                             std::abs(a.a - b.a)});
        }
    }
    EXPECT_EQ(differingOutside, 0) << "outside what the layer over has, the very pixels";
    EXPECT_LE(most, 2) << "the layer over's rounding, no more";
}

const Build kPlain{};
const Build kClipped{.burstClipped = true};
const Build kOver{.overToo = true};

const LayerCase kLayerCases[] = {
    {"MadeWhenTheGroundStaysAndTheFrameIsWhole", kPlain, false,
     [](Ground& g, GLRenderer&) { turn(g); }, false, Took::Made, Took::Nothing},
    {"ReusedInTheNextWholeFrame", kPlain, true, [](Ground& g, GLRenderer&) { turn(g); }, false,
     Took::Kept, Took::Nothing},
    {"ReusedInAPartialFrame", kPlain, true,
     [](Ground& g, GLRenderer&) { g.spark->setPositionX(g.spark->getPositionX() + 3); }, true,
     Took::Kept, Took::Nothing},
    // The group around the burst stays, but the layer must end before it.
    {"MadeBeforeAClipGroupThatTurns", kClipped, false, [](Ground& g, GLRenderer&) { turn(g); },
     false, Took::Made, Took::Nothing},
    {"ReusedBeforeAClipGroupThatTurns", kClipped, true, [](Ground& g, GLRenderer&) { turn(g); },
     false, Took::Kept, Took::Nothing},
    // It is the frame's backdrop, which the clear draws: the layer was drawn on another.
    {"TheFirstGroundStepChanges", kPlain, true,
     [](Ground& g, GLRenderer&) {
         g.colour->setColor({60, 70, 30});
         turn(g);
     },
     false, Took::Nothing, Took::Nothing},
    // A step over the whole frame changes: not worth drawing the layer again
    // there; only the backdrop colour under it stays, which the clear draws.
    {"AGroundStepChanges", kPlain, true,
     [](Ground& g, GLRenderer&) {
         g.tiles->setColor({200, 255, 255});
         turn(g);
     },
     false, Took::Nothing, Took::Nothing},
    {"AGroundTextureIsRepainted", kPlain, true,
     [](Ground& g, GLRenderer&) {
         Image image;
         image.initWithColor(800, 1000, {90, 10, 10, 100});
         g.tilesTexture->updateWithImage(image, {0, 0, 800, 1000});
         turn(g);
     },
     false, Took::Nothing, Took::Nothing},
    // A small step of the ground changes: drawn again where it was and is.
    {"ASmallGroundStepChanges", kPlain, true,
     [](Ground& g, GLRenderer&) {
         g.clipped->setColor({255, 120, 120});
         turn(g);
     },
     false, Took::Repaired, Took::Nothing},
    // A small change in the ground, inside a clipping group, drawn in part:
    // a partial frame does not repair a layer, it gives it back.
    {"TheGroundChangesInPart", kPlain, true,
     [](Ground& g, GLRenderer&) { g.clipped->setPositionX(g.clipped->getPositionX() + 5); }, true,
     Took::Nothing, Took::Nothing},
    // Its steps are not the same ones any more: the layer is given back.
    {"AGroundStepGoesInPart", kPlain, true,
     [](Ground& g, GLRenderer&) { g.clipped->removeFromParent(); }, true, Took::Nothing,
     Took::Nothing},
    {"TheBackgroundChanges", kOver, true,
     [](Ground& g, GLRenderer& renderer) {
         renderer.setClearColor({0, 0, 90, 255});
         turn(g);
     },
     false, Took::Nothing, Took::Nothing},
    {"TheSceneIsReplaced", kOver, true,
     [](Ground& g, GLRenderer&) {
         auto next = Scene::create();
         buildGround(*next, g, kOver);
         Director::getInstance()->replaceScene(next);
     },
     false, Took::Nothing, Took::Nothing},
    // The layer over: made with the one under, reused, in part too.
    {"OverMadeWithTheUnder", kOver, false, [](Ground& g, GLRenderer&) { turn(g); }, false,
     Took::Made, Took::Made},
    {"OverReusedInTheNextWholeFrame", kOver, true, [](Ground& g, GLRenderer&) { turn(g); }, false,
     Took::Kept, Took::Kept},
    {"OverReusedInAPartialFrame", kOver, true,
     [](Ground& g, GLRenderer&) { g.spark->setPositionY(g.spark->getPositionY() + 3); }, true,
     Took::Kept, Took::Kept},
    // The label (the first step over) changes: repaired where it was and is.
    {"AStepOverChanges", kOver, true,
     [](Ground& g, GLRenderer&) {
         g.label->setString("Stage done");
         turn(g);
     },
     false, Took::Kept, Took::Repaired},
    {"TheLastStepChanges", kOver, true,
     [](Ground& g, GLRenderer&) {
         g.badge->setColor({255, 0, 0});
         turn(g);
     },
     false, Took::Kept, Took::Repaired},
    {"TheLastStepChangesInPart", kOver, true,
     [](Ground& g, GLRenderer&) { g.badge->setPositionX(g.badge->getPositionX() - 20); }, true,
     Took::Kept, Took::Nothing},
    // Something new over everything: the layer's steps are not the last ones any more.
    {"AStepIsAddedOverInPart", kOver, true,
     [](Ground& g, GLRenderer&) {
         auto dot = Sprite::createWithTexture(discTexture(40).get());
         dot->setPosition(700, 900);
         g.badge->getParent()->addChild(dot);
     },
     true, Took::Kept, Took::Nothing},
    // What comes to rest next to a layer joins it in the next whole frame.
    {"TheLayerUnderGrowsWhenMoreComesToRest", kPlain, true,
     [](Ground& g, GLRenderer&) { g.burst->setRotation(g.burst->getRotation() + 1); }, false,
     Took::Made, Took::Nothing},
    // Made while the label changes, without it; it joins once at rest.
    {"TheLayerOverGrowsWhenMoreComesToRest", kOver, false,
     [](Ground& g, GLRenderer&) {
         g.label->setString("Stage done");
         turn(g);
         drawAFrame();
         turn(g);
     },
     false, Took::Kept, Took::Made},
    // Adding colour clamps in between; such a step and what lies under it
    // stay out of the layer over (only the badge goes in).
    {"AnAdditiveStepIsNotKeptOver",
     {.overToo = true, .veilAdditive = true},
     true,
     [](Ground& g, GLRenderer&) { turn(g); },
     false,
     Took::Kept,
     Took::Kept},
};

INSTANTIATE_TEST_SUITE_P(GLRenderer, LayerCache,
                         testing::Combine(testing::ValuesIn(kLayerCases), testing::Bool()),
                         layerCaseName);

}  // namespace
}  // namespace engine
