// Partial redraws: after a change, the GL renderer redraws only the damaged
// part of the frame it keeps. The frame it shows must be the very frame a
// full redraw of the same scene gives, pixel for pixel, both where it redrew
// and where it kept the old pixels.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GLRenderTest.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

namespace engine {
namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

// The scene every case starts from: a grey backdrop strip, a red and a
// green square overlapping, a label, and a blue square clipped by a
// rectangle stencil.
struct Stage {
    RefPtr<Sprite> red;
    RefPtr<Sprite> green;
    RefPtr<Label> label;
    RefPtr<ClippingNode> clip;
    RefPtr<LayerColor> stencil;
    RefPtr<Sprite> clipped;
    RefPtr<Texture2D> redTexture;
    RefPtr<Sprite> away;    // right of the frame, culled
    RefPtr<Sprite> hidden;  // clipped, outside the stencil, culled
};

struct DamageCase {
    const char* name;
    std::function<void(Stage&)> change;
    // A point (design) that must show `expected` after the change.
    Vec2 probe;
    Color4B expected;
};

void PrintTo(const DamageCase& damage, std::ostream* out) {
    *out << damage.name;
}

class PartialRedraw : public GLRenderTest, public testing::WithParamInterface<DamageCase> {
  protected:
    void build() {
        auto strip = LayerColor::create({60, 60, 60, 255}, 800, 100);
        strip->setPosition(0, 800);
        scene->addChild(strip);
        stage.redTexture = makeSolidTexture(80, 80, kRed);
        stage.red = Sprite::createWithTexture(stage.redTexture.get());
        stage.red->setPosition(200, 200);
        scene->addChild(stage.red);
        stage.green = Sprite::createWithTexture(makeSolidTexture(80, 80, kGreen).get());
        stage.green->setPosition(240, 240);
        scene->addChild(stage.green);
        stage.label = Label::createWithTTF("Score 10", COMBWORK_TEST_FONT, 32);
        stage.label->setPosition(500, 600);
        scene->addChild(stage.label);
        stage.stencil = LayerColor::create(kWhite, 100, 100);
        stage.stencil->setPosition(500, 100);
        stage.clip = ClippingNode::create(stage.stencil.get());
        stage.clipped = Sprite::createWithTexture(makeSolidTexture(300, 300, kBlue).get());
        stage.clipped->setPosition(550, 150);
        stage.clip->addChild(stage.clipped);
        stage.hidden = Sprite::createWithTexture(makeSolidTexture(40, 40, kWhite).get());
        stage.hidden->setPosition(300, 150);
        stage.clip->addChild(stage.hidden);
        scene->addChild(stage.clip);
        stage.away = Sprite::createWithTexture(makeSolidTexture(40, 40, kWhite).get());
        stage.away->setPosition(1000, 500);
        scene->addChild(stage.away);
    }

    Stage stage;
};

TEST_P(PartialRedraw, KeptAndRedrawnPixelsMatchAFullRedraw) {
    build();
    draw();
    ASSERT_EQ(renderer->getLastFrameStats().damagedShare, 1.0) << "the first frame is whole";
    const uint32_t quadsBefore = renderer->getLastFrameStats().quads;
    GetParam().change(stage);
    const Image partial = draw();
    const double share = renderer->getLastFrameStats().damagedShare;
    EXPECT_GT(share, 0.0);
    EXPECT_LT(share, 0.5) << "only the change is redrawn";
    EXPECT_TRUE(
        colorNear(at(partial, GetParam().probe.x, GetParam().probe.y), GetParam().expected));

    if (std::string(GetParam().name).find("Comes") != std::string::npos) {
        EXPECT_EQ(renderer->getLastFrameStats().quads, quadsBefore + 1) << "was culled";
    }

    renderer->invalidateFrame();
    const Image full = draw();
    ASSERT_EQ(renderer->getLastFrameStats().damagedShare, 1.0);
    ASSERT_EQ(partial.getWidth(), full.getWidth());
    int differing = 0;
    for (int y = 0; y < full.getHeight(); ++y) {
        for (int x = 0; x < full.getWidth(); ++x) {
            differing += partial.getPixel(x, y) == full.getPixel(x, y) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0);
}

const DamageCase kDamageCases[] = {
    // Where it was is background again; where it went shows it.
    {"SpriteMoves", [](Stage& s) { s.red->setPosition(120, 420); }, {200 - 30, 200 - 30}, kBlack},
    {"SpriteMovesOnto", [](Stage& s) { s.red->setPosition(120, 420); }, {120, 420}, kRed},
    {"SpriteTinted",
     [](Stage& s) {
         s.green->setColor({0, 128, 0});
     },
     {270, 270},
     {0, 128, 0, 255}},
    {"SpriteRemoved", [](Stage& s) { s.green->removeFromParent(); }, {270, 270}, kBlack},
    {"SpriteHidden", [](Stage& s) { s.red->setVisible(false); }, {170, 170}, kBlack},
    // The same quads in another order: the overlap changes colour.
    {"DrawingOrderSwapped", [](Stage& s) { s.red->setLocalZOrder(5); }, {220, 220}, kRed},
    {"TextChanged", [](Stage& s) { s.label->setString("Score 1000"); }, {400, 400}, kBlack},
    // The stencil moves; the clipped content stays, and shows where it goes.
    {"StencilMoves", [](Stage& s) { s.stencil->setPosition(400, 150); }, {450, 180}, kBlue},
    {"StencilMovesOff", [](Stage& s) { s.stencil->setPosition(400, 150); }, {590, 110}, kBlack},
    // The pixels of a texture change under a sprite that stays.
    {"TextureRepainted",
     [](Stage& s) {
         Image image;
         image.initWithColor(80, 80, kWhite);
         s.redTexture->updateWithImage(image, {0, 0, 80, 80});
     },
     {170, 170},
     kWhite},
    // Culled while outside the frame, drawn again once it comes back.
    {"CulledSpriteComesIntoView",
     [](Stage& s) { s.away->setPosition(700, 500); },
     {700, 500},
     kWhite},
    // Clipped content culled outside its stencil shows once inside it.
    {"ClippedSpriteComesIntoTheStencil",
     [](Stage& s) { s.hidden->setPosition(560, 160); },
     {560, 160},
     kWhite},
    {"SpriteAdded",
     [](Stage& s) {
         auto sprite =
             Sprite::createWithTexture(GLRenderTest::makeSolidTexture(40, 40, kWhite).get());
         sprite->setPosition(700, 300);
         s.red->getParent()->addChild(sprite);
     },
     {700, 300},
     kWhite},
};

INSTANTIATE_TEST_SUITE_P(GLRenderer, PartialRedraw, testing::ValuesIn(kDamageCases), CaseName());

class Damage : public PartialRedraw {};

TEST_F(Damage, AFrameWithNothingChangedRedrawsNothing) {
    build();
    const Image before = draw();
    const uint32_t calls = renderer->getIssuedDrawCalls();
    ASSERT_GT(calls, 0u);
    const Image after = draw();
    EXPECT_EQ(renderer->getLastFrameStats().damagedShare, 0.0);
    EXPECT_EQ(renderer->getIssuedDrawCalls(), 0u);
    EXPECT_TRUE(colorNear(at(after, 200, 200), at(before, 200, 200), 0));
}

TEST_F(Damage, ABackgroundChangeRedrawsTheWholeFrame) {
    build();
    draw();
    renderer->setClearColor({0, 0, 90, 255});
    const Image frame = draw();
    EXPECT_EQ(renderer->getLastFrameStats().damagedShare, 1.0);
    EXPECT_TRUE(colorNear(at(frame, 20, 20), {0, 0, 90, 255}, 0));
}

// Changes far apart are redrawn as separate rectangles, not their bounding
// box: two small squares in opposite corners damage a small share.
TEST_F(Damage, ChangesFarApartStaySeparate) {
    build();
    auto corner = Sprite::createWithTexture(makeSolidTexture(20, 20, kWhite).get());
    corner->setPosition(780, 980);
    scene->addChild(corner);
    draw();
    corner->setColor({255, 0, 255});
    stage.green->setColor({0, 128, 0});
    const Image frame = draw();
    EXPECT_LT(renderer->getLastFrameStats().damagedShare, 0.05);
    EXPECT_TRUE(colorNear(at(frame, 780, 980), {255, 0, 255, 255}));
    EXPECT_TRUE(colorNear(at(frame, 270, 270), {0, 128, 0, 255}));
    EXPECT_TRUE(colorNear(at(frame, 170, 170), kRed)) << "kept";
}

// Several small changes under layers that each cover the whole frame: one
// pass per change would draw every layer again in each, more calls than
// redrawing the frame once. The passes are joined until they are not, and
// the pixels are still those of a full redraw.
TEST_F(Damage, SeveralPassesNeverIssueMoreCallsThanOneWholeRedraw) {
    build();
    std::vector<RefPtr<Sprite>> corners;
    for (const Vec2 place : {Vec2{20, 20}, Vec2{780, 20}, Vec2{20, 980}, Vec2{780, 980}}) {
        auto corner = Sprite::createWithTexture(makeSolidTexture(20, 20, kWhite).get());
        corner->setPosition(place);
        scene->addChild(corner);
        corners.push_back(corner);
    }
    for (int i = 0; i < 6; ++i) {
        auto veil = LayerColor::create({40, 90, 160, 24}, 800, 1000);
        veil->setBlendMode(i % 2 == 0 ? BlendMode::Additive : BlendMode::Normal);
        scene->addChild(veil);
    }
    draw();
    for (auto& corner : corners) {
        corner->setColor({255, 0, 255});
    }
    const Image partial = draw();
    const FrameStats stats = renderer->getLastFrameStats();
    EXPECT_LT(stats.damagedShare, 0.05) << "four small changes";
    EXPECT_LE(renderer->getIssuedDrawCalls(), stats.drawCalls);
    EXPECT_GT(renderer->getIssuedDrawCalls(), 0u);

    renderer->invalidateFrame();
    const Image full = draw();
    int differing = 0;
    for (int y = 0; y < full.getHeight(); ++y) {
        for (int x = 0; x < full.getWidth(); ++x) {
            differing += partial.getPixel(x, y) == full.getPixel(x, y) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace engine
