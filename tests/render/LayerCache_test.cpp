// The kept layer: where a frame is drawn whole while its first steps (the
// ground) stay as they were, the GL renderer keeps those steps drawn and
// copies them in instead of drawing them again. A frame drawn with the layer
// must be, byte for byte, the frame a whole redraw without it gives — when
// the layer is made, reused in whole and partial frames, and dropped because
// something under the changes changed or the scene was replaced.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GLRenderTest.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

namespace engine {
namespace {

constexpr Color4B kGround{40, 70, 30, 255};

// A ground of three steps (a colour, a half-transparent tiled sprite, a
// clipping group with an alpha-tested stencil), a big half-transparent
// burst that turns, and things over it (a label, a badge).
struct Ground {
    RefPtr<LayerColor> colour;
    RefPtr<Sprite> tiles;
    RefPtr<Texture2D> tilesTexture;
    RefPtr<Sprite> clipped;
    RefPtr<Sprite> burst;
    RefPtr<Sprite> badge;
};

RefPtr<Texture2D> discTexture(int size) {
    return GLRenderTest::makeTexture(size, size, [size](int x, int y) {
        const int dx = x - size / 2;
        const int dy = y - size / 2;
        return Color4B{255, 255, 255, uint8_t(dx * dx + dy * dy < size * size / 4 ? 255 : 0)};
    });
}

void buildGround(Scene& scene, Ground& g, bool burstClipped) {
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

    g.burst = Sprite::createWithTexture(GLRenderTest::makeTexture(760, 760, [](int x, int y) {
                                            const bool ray = ((x + 3 * y) / 50) % 2 == 0;
                                            return Color4B{255, 230, 120, uint8_t(ray ? 170 : 20)};
                                        }).get());
    g.burst->setPosition(400, 500);
    if (burstClipped) {
        auto box = ClippingNode::create(Sprite::createWithTexture(discTexture(900).get()).get());
        box->setAlphaThreshold(0.5f);
        box->setPosition(400, 500);
        g.burst->setPosition(0, 0);
        box->addChild(g.burst);
        scene.addChild(box);
    } else {
        scene.addChild(g.burst);
    }
    auto label = Label::createWithTTF("Stage complete", COMBWORK_TEST_FONT, 48);
    label->setPosition(400, 800);
    scene.addChild(label);
    g.badge = Sprite::createWithTexture(
        GLRenderTest::makeSolidTexture(40, 40, {255, 255, 255, 200}).get());
    g.badge->setPosition(700, 100);
    scene.addChild(g.badge);
}

void turn(Ground& g) {
    g.burst->setRotation(g.burst->getRotation() + 1);
}

struct LayerCase {
    const char* name;
    bool burstClipped;
    bool layerMadeBefore;  // a turn drawn before the change, which makes the layer
    std::function<void(Ground&, GLRenderer&)> change;
    bool partial;    // the changed frame redraws part of the frame
    bool layerUsed;  // and copies the ground from a layer
    bool layerMade;  // made in that frame
};

void PrintTo(const LayerCase& layer, std::ostream* out) {
    *out << layer.name;
}

class LayerCache : public GLRenderTest, public testing::WithParamInterface<LayerCase> {
  protected:
    // The scene drawn whole again with no layer kept (the renderer's kept
    // frame and layer forgotten), as a fresh renderer draws it.
    Image redrawnWhole() {
        renderer->invalidateFrame();
        Image whole = draw();
        EXPECT_EQ(renderer->getLastFrameStats().damagedShare, 1.0);
        EXPECT_EQ(renderer->getLastLayerUse().underSteps, 0u);
        return whole;
    }

    Ground ground;
};

TEST_P(LayerCache, AFrameDrawnWithTheLayerIsTheWholeRedraw) {
    const LayerCase& c = GetParam();
    buildGround(*scene, ground, c.burstClipped);
    draw();
    EXPECT_FALSE(renderer->keepsLayers()) << "the first frame has nothing still";
    if (c.layerMadeBefore) {
        turn(ground);
        draw();
        ASSERT_TRUE(renderer->getLastLayerUse().underMade);
    }
    c.change(ground, *renderer);
    const Image frame = draw();
    const double share = renderer->getLastFrameStats().damagedShare;
    EXPECT_EQ(share < 1.0, c.partial) << "damaged share " << share;
    const GLRenderer::LayerUse use = renderer->getLastLayerUse();
    EXPECT_EQ(use.underSteps > 0, c.layerUsed);
    EXPECT_EQ(use.underMade, c.layerMade);
    EXPECT_EQ(renderer->keepsLayers(), c.layerUsed) << "a layer not used is given back";

    const Image whole = redrawnWhole();
    ASSERT_EQ(frame.getWidth(), whole.getWidth());
    int differing = 0;
    for (int y = 0; y < whole.getHeight(); ++y) {
        for (int x = 0; x < whole.getWidth(); ++x) {
            differing += frame.getPixel(x, y) == whole.getPixel(x, y) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0);
}

const LayerCase kLayerCases[] = {
    {"MadeWhenTheGroundStaysAndTheFrameIsWhole", false, false,
     [](Ground& g, GLRenderer&) { turn(g); }, false, true, true},
    {"ReusedInTheNextWholeFrame", false, true, [](Ground& g, GLRenderer&) { turn(g); }, false, true,
     false},
    {"ReusedInAPartialFrame", false, true,
     [](Ground& g, GLRenderer&) { g.badge->setPositionX(g.badge->getPositionX() - 30); }, true,
     true, false},
    // The group around the burst stays, but the layer must end before it.
    {"MadeBeforeAClipGroupThatTurns", true, false, [](Ground& g, GLRenderer&) { turn(g); }, false,
     true, true},
    {"ReusedBeforeAClipGroupThatTurns", true, true, [](Ground& g, GLRenderer&) { turn(g); }, false,
     true, false},
    {"TheFirstGroundStepChanges", false, true,
     [](Ground& g, GLRenderer&) {
         g.colour->setColor({60, 70, 30});
         turn(g);
     },
     false, false, false},
    // Only the colour under it stays: a shorter layer is made.
    {"AGroundStepChanges", false, true,
     [](Ground& g, GLRenderer&) {
         g.tiles->setColor({200, 255, 255});
         turn(g);
     },
     false, true, true},
    {"AGroundTextureIsRepainted", false, true,
     [](Ground& g, GLRenderer&) {
         Image image;
         image.initWithColor(800, 1000, {90, 10, 10, 100});
         g.tilesTexture->updateWithImage(image, {0, 0, 800, 1000});
         turn(g);
     },
     false, true, true},
    // A small change in the ground: drawn in part, the layer given back.
    {"TheGroundChangesInPart", false, true,
     [](Ground& g, GLRenderer&) { g.clipped->setPositionX(g.clipped->getPositionX() + 5); }, true,
     false, false},
    {"TheBackgroundChanges", false, true,
     [](Ground& g, GLRenderer& renderer) {
         renderer.setClearColor({0, 0, 90, 255});
         turn(g);
     },
     false, false, false},
    {"TheSceneIsReplaced", false, true,
     [](Ground& g, GLRenderer&) {
         auto next = Scene::create();
         buildGround(*next, g, false);
         Director::getInstance()->replaceScene(next);
     },
     false, false, false},
};

INSTANTIATE_TEST_SUITE_P(GLRenderer, LayerCache, testing::ValuesIn(kLayerCases), CaseName());

}  // namespace
}  // namespace engine
