// A pass of a partial frame leaves out what an opaque quad hides: its clear
// and the steps before the quad's, where the quad covers every pixel with
// texels of alpha 255 drawn with the normal blend outside every clipping
// group. The pixels stay those of a whole redraw byte for byte, and of the
// same partial frame drawn without leaving anything out.
#include <gtest/gtest.h>

#include <algorithm>

#include "GLRenderTest.h"
#include "engine/render/OpaqueGrid.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {
namespace {

// A solid layer whose top-right corner has alpha 254.
class OneCornerSeeThrough : public LayerColor {
  public:
    static RefPtr<OneCornerSeeThrough> create(const Color4B& color, float width, float height) {
        auto layer = RefPtr<OneCornerSeeThrough>::adopt(new OneCornerSeeThrough());
        return layer->initWithColor(color, width, height) ? layer : nullptr;
    }

  protected:
    void cornerColors(Color4B corners[4]) const override {
        LayerColor::cornerColors(corners);
        corners[3].a = 254;
    }
};

enum class Cover : uint8_t {
    Opaque,            // the sprite: texels all 255
    SeeThroughBottom,  // its lowest texel row alpha 0
    Texel254InReach,   // a texel of alpha 254 just beside the part shown, at mid height
    Solid,
    CornerAlpha254,
    Additive,
    InClippingGroup,
    Rotated,
};

struct HiddenCase {
    const char* name;
    Cover cover;
    float markerWidth;     // 118: the pass is the cover exactly; 121: a texel wider
    uint32_t hiddenQuads;  // what the partial frame leaves out
};

void PrintTo(const HiddenCase& c, std::ostream* out) {
    *out << c.name;
}

// A 40 × 40 texel picture shown at 3 × (so every pixel is filtered) over
// x 240–360, y 440–560; under it a patterned backdrop over the whole frame,
// a see-through gradient and a clipping group (each within the cover's upper
// left part); over it an additive square and another clipping group; on top
// a see-through marker whose colour changes, so that the pass it damages is
// the cover's own rectangle (its bounds, a pixel of margin each way).
class HiddenQuads : public GLRenderTest, public testing::WithParamInterface<HiddenCase> {
  protected:
    static constexpr float kLeft = 240;
    static constexpr float kBottom = 440;
    static constexpr float kScale = 3;

    // Texel (x, y) of the cover's picture: 42 × 42, the part shown from (1, 1).
    static Color4B coverTexel(Cover cover, int x, int y) {
        const Color4B colour{uint8_t(x * 6), uint8_t(200 - y * 4), uint8_t((x * y * 13) % 256),
                             255};
        if (cover == Cover::SeeThroughBottom && y >= 40) {
            return {colour.r, colour.g, colour.b, 0};
        }
        if (cover == Cover::Texel254InReach && x == 41 && y == 20) {
            return {colour.r, colour.g, colour.b, 254};
        }
        return colour;
    }

    RefPtr<Node> makeCover(Cover cover) {
        if (cover == Cover::Solid) {
            return LayerColor::create({90, 160, 220, 255}, 120, 120);
        }
        if (cover == Cover::CornerAlpha254) {
            return OneCornerSeeThrough::create({90, 160, 220, 255}, 120, 120);
        }
        Image image;
        image.initWithColor(42, 42, {0, 0, 0, 0});
        for (int y = 0; y < 42; ++y) {
            for (int x = 0; x < 42; ++x) {
                image.setPixel(x, y, coverTexel(cover, x, y));
            }
        }
        coverTexture = Texture2D::createWithImage(image);
        coverTexture->setOpaqueGrid(OpaqueGrid::measure(image));
        auto sprite = Sprite::createWithSpriteFrame(
            SpriteFrame::createWithTexture(coverTexture.get(), {1, 1, 40, 40}).get());
        sprite->setAnchorPoint({0, 0});
        sprite->setScale(kScale);
        if (cover == Cover::Additive) {
            sprite->setBlendMode(BlendMode::Additive);
        }
        if (cover == Cover::Rotated) {
            sprite->setAnchorPoint({0.5f, 0.5f});
            sprite->setRotation(90);
            sprite->setPosition(kLeft + 60, kBottom + 60);
        }
        return sprite;
    }

    // A clipping group at (x, y): a round stencil (its alpha tested), a solid square in it.
    RefPtr<ClippingNode> makeClip(float x, float y, Color4B colour) {
        auto stencil = Sprite::createWithTexture(disc.get());
        stencil->setPosition(x, y);
        auto clip = ClippingNode::create(stencil.get());
        clip->setAlphaThreshold(0.5f);
        auto content = LayerColor::create(colour, 40, 40);
        content->setPosition(x - 20, y - 20);
        clip->addChild(content);
        return clip;
    }

    void build(const HiddenCase& c) {
        disc = makeTexture(32, 32, [](int x, int y) {
            const int dx = x - 16;
            const int dy = y - 16;
            return Color4B{255, 255, 255, uint8_t(dx * dx + dy * dy < 200 ? 255 : 0)};
        });
        backdrop = Texture2D::createWithImage(patternedBackdrop());
        auto ground = Sprite::createWithTexture(backdrop.get());
        ground->setAnchorPoint({0, 0});
        scene->addChild(ground);
        auto gradient = LayerGradient::create({255, 40, 40, 150}, {40, 40, 255, 90});
        gradient->setContentSize({50, 50});
        gradient->setPosition(250, 500);
        scene->addChild(gradient);
        scene->addChild(makeClip(290, 520, {30, 220, 60, 255}));

        RefPtr<Node> cover = makeCover(c.cover);
        if (c.cover != Cover::Rotated) {
            cover->setPosition(kLeft, kBottom);
        }
        if (c.cover == Cover::InClippingGroup) {
            auto clip = ClippingNode::create(LayerColor::create({0, 0, 0, 255}, 800, 1000).get());
            clip->addChild(cover);
            scene->addChild(clip);
        } else {
            scene->addChild(cover);
        }

        auto glow = LayerColor::create({60, 30, 10, 255}, 20, 20);
        glow->setBlendMode(BlendMode::Additive);
        glow->setPosition(320, 450);
        scene->addChild(glow);
        scene->addChild(makeClip(330, 530, {240, 200, 20, 255}));
        marker = LayerColor::create({255, 255, 255, 100}, c.markerWidth, 118);
        marker->setPosition(kLeft + 1, kBottom + 1);
        scene->addChild(marker);
    }

    // One partial frame: the marker tinted, from a frame with it white.
    Image tintMarker() {
        marker->setColor({255, 255, 255});
        draw();
        marker->setColor({250, 120, 30});
        return draw();
    }

    RefPtr<Texture2D> disc;
    RefPtr<Texture2D> backdrop;
    RefPtr<Texture2D> coverTexture;
    RefPtr<LayerColor> marker;
};

TEST_P(HiddenQuads, LeavesOutWhatTheCoverHidesWithTheSamePixels) {
    const HiddenCase& c = GetParam();
    build(c);
    draw();
    marker->setColor({10, 10, 10});
    draw();

    const Image culled = tintMarker();
    ASSERT_LT(renderer->getLastFrameStats().damagedShare, 0.05);
    const uint32_t culledQuads = renderer->getIssuedQuads();

    renderer->setCullsHiddenQuads(false);
    const Image drawn = tintMarker();
    const uint32_t drawnQuads = renderer->getIssuedQuads();
    EXPECT_EQ(drawnQuads - culledQuads, c.hiddenQuads);

    renderer->invalidateFrame();
    const Image whole = draw();
    ASSERT_EQ(renderer->getLastFrameStats().damagedShare, 1.0);
    const size_t bytes = size_t(kWidth) * kHeight * 4;
    for (const Image* frame : {&culled, &drawn}) {
        ASSERT_EQ(frame->getWidth() * frame->getHeight(), kWidth * kHeight);
        EXPECT_TRUE(std::equal(frame->getData(), frame->getData() + bytes, whole.getData()))
            << (frame == &culled ? "culled" : "drawn") << " partial frame differs from the whole";
    }
}

// Hidden, when the cover hides the pass: the backdrop, the gradient, the
// group's stencil and content (4); where a band of it still shows, the
// backdrop there (3); over the cover the additive square and the later
// group always draw.
INSTANTIATE_TEST_SUITE_P(
    GLRenderer, HiddenQuads,
    testing::Values(HiddenCase{"ExactlyThePass", Cover::Opaque, 118, 4},
                    HiddenCase{"OneTexelShortOfThePass", Cover::Opaque, 121, 0},
                    HiddenCase{"SeeThroughBottomRowLeavesABand", Cover::SeeThroughBottom, 118, 3},
                    HiddenCase{"Texel254InTheFilterReach", Cover::Texel254InReach, 118, 3},
                    HiddenCase{"Solid", Cover::Solid, 118, 4},
                    HiddenCase{"Alpha254InOneCorner", Cover::CornerAlpha254, 118, 0},
                    HiddenCase{"Additive", Cover::Additive, 118, 0},
                    HiddenCase{"InAClippingGroup", Cover::InClippingGroup, 118, 0},
                    HiddenCase{"Rotated", Cover::Rotated, 118, 0}),
    CaseName());

}  // namespace
}  // namespace engine
