// Known scenes drawn by the GL renderer and probed at single pixels and
// regions: colours with tolerances, never whole golden images.
#include "engine/backend/sdl/GLRenderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GLRenderTest.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/text/Label.h"

namespace engine {
namespace {

// Builds small scenes whose right pixels can be worked out by hand, then checks the frame read
// back from the GL context. A test adds nodes to the fixture's scene, calls draw() and probes the
// picture with at() or countIn(), in design points with y up, while texture art is painted with y
// down. Sprites are placed by their centre and colour layers by their lower-left corner unless a
// test sets the anchor, and the probe points rest on that. The frame is cleared to black, so black
// at a probe means that nothing was drawn there. Tests that draw twice depend on the state the
// first frame left.
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

using GLRendererTest = GLRenderTest;

// The position is the square's centre: side 40 at (200, 300) covers x 180..220 and y 280..320.
// White art makes the sprite's colour equal to its tint.
RefPtr<Sprite> whiteSquare(float x, float y, float side) {
    auto sprite = Sprite::createWithTexture(
        GLRenderTest::makeSolidTexture(int(side), int(side), kWhite).get());
    sprite->setPosition(x, y);
    return sprite;
}

// With no child in the scene only the clear reaches the pixels, so the colour must match exactly.
TEST_F(GLRendererTest, ClearColourFillsAnEmptyFrame) {
    renderer->setClearColor({10, 20, 30, 255});
    const Image frame = draw();
    EXPECT_EQ(frame.getWidth(), kWidth);
    EXPECT_EQ(frame.getHeight(), kHeight);
    EXPECT_TRUE(colorNear(at(frame, 400, 500), {10, 20, 30, 255}, 0));
}

TEST_F(GLRendererTest, TintMultipliesTheSpritesColour) {
    auto sprite = whiteSquare(200, 300, 40);
    sprite->setColor({255, 128, 0});
    scene->addChild(sprite);
    const Image frame = draw();
    EXPECT_TRUE(colorNear(at(frame, 200, 300), {255, 128, 0, 255}));
    // The square ends at y = 320, so this probe is 10 points above it.
    EXPECT_TRUE(colorNear(at(frame, 200, 330), kBlack, 0)) << "outside the sprite";
}

struct OpacityCase {
    const char* name;
    bool cascade;
    // The white child's grey on black: 255 × 128 / 255 = 128 when the parent's opacity is passed
    // down, the full 255 when it is not.
    uint8_t expectedGrey;
};

class CascadedOpacity : public GLRenderTest, public testing::WithParamInterface<OpacityCase> {};

// The parent is a plain node that draws nothing itself, so the grey at the probe comes from the
// child alone.
TEST_P(CascadedOpacity, ParentOpacityReachesTheChildOnlyWhenCascading) {
    auto parent = Node::create();
    parent->setOpacity(128);
    parent->setCascadeOpacityEnabled(GetParam().cascade);
    parent->addChild(whiteSquare(300, 400, 40));
    scene->addChild(parent);
    const Image frame = draw();
    const uint8_t grey = GetParam().expectedGrey;
    EXPECT_TRUE(colorNear(at(frame, 300, 400), {grey, grey, grey, 255}, 2));
}

INSTANTIATE_TEST_SUITE_P(GLRenderer, CascadedOpacity,
                         testing::Values(OpacityCase{"Cascading", true, 128},
                                         OpacityCase{"NotCascading", false, 255}),
                         CaseName());

// A 40 × 20 picture with quadrants red (top left), blue (top right), green
// (bottom left) and white (bottom right), stored turned 90° clockwise in a
// 64 × 64 sheet at (10, 5): the stored region is 20 wide and 40 high.
TEST_F(GLRendererTest, RotatedAtlasFrameIsTurnedBack) {
    constexpr int kPicW = 40;
    constexpr int kPicH = 20;
    // (u, v) counts from the picture's top-left corner with v down, so v < 10 is the upper half.
    const auto picture = [](int u, int v) {
        if (v < kPicH / 2) {
            return u < kPicW / 2 ? kRed : kBlue;
        }
        return u < kPicW / 2 ? kGreen : kWhite;
    };
    // Stored pixel (x, y) of the region holds picture pixel (u, v) = (y, H - 1 - x).
    auto sheet = makeTexture(64, 64, [&](int x, int y) {
        // Moves sheet coordinates to the region's own origin; pixels outside the region stay
        // transparent, so sampling the wrong place shows up as missing colour.
        const int rx = x - 10;
        const int ry = y - 5;
        if (rx < 0 || ry < 0 || rx >= kPicH || ry >= kPicW) {
            return Color4B{0, 0, 0, 0};
        }
        // Region pixel (19, 0), its top right, gives picture (0, 0), which is red; region pixel
        // (0, 0) gives picture (0, 19), which is green. The red corner has thus moved from top
        // left to top right, a clockwise turn.
        return picture(ry, kPicH - 1 - rx);
    });
    // The rectangle takes the picture's upright size, 40 × 20, although the stored region is 20 ×
    // 40; the `true` marks the frame as rotated.
    auto frameOfSheet =
        SpriteFrame::create(sheet.get(), {10, 5, kPicW, kPicH}, true, {0, 0}, {kPicW, kPicH});
    auto sprite = Sprite::createWithSpriteFrame(frameOfSheet.get());
    sprite->setScale(4);  // 160 × 80 on screen, centred at (400, 500)
    sprite->setPosition(400, 500);
    scene->addChild(sprite);
    const Image frame = draw();
    // The sprite covers x 320..480 and y 460..540. Design y runs up, so the probes at 530 fall in
    // the picture's top half and those at 470 in its bottom half.
    EXPECT_TRUE(colorNear(at(frame, 350, 530), kRed));
    EXPECT_TRUE(colorNear(at(frame, 450, 530), kBlue));
    EXPECT_TRUE(colorNear(at(frame, 350, 470), kGreen));
    EXPECT_TRUE(colorNear(at(frame, 450, 470), kWhite));
}

// A 20 × 20 trimmed picture from a 60 × 60 source, its centre 15 pixels
// right of and 10 above the source's centre.
TEST_F(GLRendererTest, TrimmedFrameSitsAtItsOffset) {
    auto sheet = makeSolidTexture(20, 20, kRed);
    // The sprite is placed by the centre of the 60 × 60 source, so the offset puts the picture's
    // centre at (415, 510) and its area at x 405..425, y 500..520.
    auto trimmed = SpriteFrame::create(sheet.get(), {0, 0, 20, 20}, false, {15, 10}, {60, 60});
    auto sprite = Sprite::createWithSpriteFrame(trimmed.get());
    sprite->setPosition(400, 500);
    scene->addChild(sprite);
    const Image frame = draw();
    EXPECT_TRUE(colorNear(at(frame, 415, 510), kRed));
    // The last pixel inside the upper-right corner: an offset one pixel too small in either
    // direction would leave it black.
    EXPECT_TRUE(colorNear(at(frame, 424, 519), kRed));
    EXPECT_TRUE(colorNear(at(frame, 400, 500), kBlack, 0)) << "the source's centre is empty";
}

// 30 × 30 art: 10-pixel red corners, green edges, a blue centre, stretched to
// 300 × 200; the corners keep their 10 points.
TEST_F(GLRendererTest, Scale9CornersStayUnstretched) {
    // The art has the same 10-pixel border on all four sides, matching the insets passed below, so
    // each of the nine parts has a single colour.
    auto art = makeTexture(30, 30, [](int x, int y) {
        const bool edgeX = x < 10 || x >= 20;
        const bool edgeY = y < 10 || y >= 20;
        if (edgeX && edgeY) {
            return kRed;
        }
        return edgeX || edgeY ? kGreen : kBlue;
    });
    auto frameOfArt = SpriteFrame::createWithTexture(art.get(), {0, 0, 30, 30});
    auto panel = Scale9Sprite::createWithSpriteFrame(frameOfArt.get(), {10, 10, 10, 10});
    panel->setPreferredSize({300, 200});
    // Anchored at its lower-left corner, the panel covers x 100..400 and y 100..300.
    panel->setAnchorPoint({0, 0});
    panel->setPosition(100, 100);
    scene->addChild(panel);
    const Image frame = draw();
    // Lower-left corner: (100..110, 100..110), exactly 10 × 10 red pixels.
    EXPECT_TRUE(colorNear(at(frame, 101, 101), kRed));
    EXPECT_TRUE(colorNear(at(frame, 108, 108), kRed));
    // The window is larger than the corner, so a stretched corner would raise the count above 10 ×
    // 10 and a shrunken one would lower it.
    const auto isRed = [](Color4B c) { return c.r > 200 && c.g < 60 && c.b < 60; };
    EXPECT_EQ(countIn(frame, {100, 100, 40, 40}, isRed), 100);
    EXPECT_TRUE(colorNear(at(frame, 150, 105), kGreen)) << "the bottom edge";
    EXPECT_TRUE(colorNear(at(frame, 105, 150), kGreen)) << "the left edge";
    // Upper-right corner: (390..400, 290..300).
    EXPECT_TRUE(colorNear(at(frame, 398, 298), kRed));
    EXPECT_TRUE(colorNear(at(frame, 391, 291), kRed));
    // This window ends exactly at the panel's upper-right corner, x 360..400 and y 260..300.
    EXPECT_EQ(countIn(frame, {360, 260, 40, 40}, isRed), 100);
    EXPECT_TRUE(colorNear(at(frame, 350, 295), kGreen)) << "the top edge";
    EXPECT_TRUE(colorNear(at(frame, 250, 200), kBlue)) << "the centre";
}

// Two equal layers with different vectors show that the vector, not the layer's shape, sets the
// direction in which the colours run.
TEST_F(GLRendererTest, GradientRunsFromStartToEndAlongItsVector) {
    auto downwards = LayerGradient::create(kRed, kBlue);  // default vector (0, -1)
    downwards->setContentSize({200, 400});
    downwards->setPosition(100, 100);
    auto rightwards = LayerGradient::create(kRed, kBlue, {1, 0});
    rightwards->setContentSize({200, 400});
    rightwards->setPosition(500, 100);
    scene->addChild(downwards);
    scene->addChild(rightwards);
    const Image frame = draw();
    // The probes lie just inside the edges, so the colour is slightly mixed already: pixel 498 has
    // its centre 1.5 points below the top at 500, and 1.5 / 400 of the way changes a channel by
    // about 1. Across the 200-point width the same distance gives about 2. The tolerance of 6
    // leaves room for both.
    EXPECT_TRUE(colorNear(at(frame, 200, 498), kRed, 6)) << "top";
    EXPECT_TRUE(colorNear(at(frame, 200, 101), kBlue, 6)) << "bottom";
    EXPECT_TRUE(colorNear(at(frame, 200, 300), {128, 0, 128, 255}, 6)) << "middle";
    EXPECT_TRUE(colorNear(at(frame, 501, 300), kRed, 6)) << "left";
    EXPECT_TRUE(colorNear(at(frame, 698, 300), kBlue, 6)) << "right";
}

TEST_F(GLRendererTest, RepeatingNearestTextureTilesAsACheckerboard) {
    auto checker =
        makeTexture(2, 2, [](int x, int y) { return (x + y) % 2 == 0 ? kWhite : kBlack; });
    // Nearest filtering keeps each texel a hard-edged block, which the zero tolerance below needs;
    // Repeat lets the texture rectangle run past the 2 × 2 image.
    checker->setTexParameters(
        {TextureFilter::Nearest, TextureFilter::Nearest, TextureWrap::Repeat, TextureWrap::Repeat});
    auto tiled = Sprite::createWithTexture(checker.get());
    // 64 texels out of a 2-texel image means 32 repeats each way.
    tiled->setTextureRect({0, 0, 64, 64});
    tiled->setAnchorPoint({0, 0});
    tiled->setPosition(0, 0);
    tiled->setScale(4);  // one texel is 4 × 4 pixels
    scene->addChild(tiled);
    const Image frame = draw();
    // Texel rows count from the sprite's top edge at y = 256.
    for (int column = 0; column < 64; column += 5) {
        // Both steps, 5 and 7, are odd, so the probes meet white and black texels alike in either
        // direction.
        for (int rowFromBottom = 0; rowFromBottom < 64; rowFromBottom += 7) {
            // The art's rows run down from the top while probes count up from the bottom: bottom
            // row 0 is row 63 from the top, so column 0 there is (0 + 63) % 2 = 1, black. Adding 2
            // to the scaled coordinates puts the probe in the middle of its 4 × 4 block.
            const int rowFromTop = 63 - rowFromBottom;
            const bool white = (column + rowFromTop) % 2 == 0;
            EXPECT_TRUE(colorNear(at(frame, float(column * 4 + 2), float(rowFromBottom * 4 + 2)),
                                  white ? kWhite : kBlack, 0))
                << "texel column " << column << ", row " << rowFromTop;
        }
    }
}

TEST_F(GLRendererTest, AdditiveBlendAddsToWhatIsBehind) {
    auto green = LayerColor::create(kGreen, 200, 200);
    green->setPosition(100, 100);
    scene->addChild(green);
    auto red = Sprite::createWithTexture(makeSolidTexture(40, 40, kRed).get());
    red->setPosition(200, 200);
    // Red (255, 0, 0) added to green (0, 255, 0) gives yellow; ordinary blending of the opaque
    // square would leave plain red. The second probe lies outside the square, which covers
    // 180..220.
    red->setBlendMode(BlendMode::Additive);
    scene->addChild(red);
    const Image frame = draw();
    EXPECT_TRUE(colorNear(at(frame, 200, 200), {255, 255, 0, 255}));
    EXPECT_TRUE(colorNear(at(frame, 120, 120), kGreen));
}

// Both squares cover the same pixels and `front` is added first, so by child order alone the blue
// one would end on top.
TEST_F(GLRendererTest, GlobalZOrderDrawsOverLaterSiblings) {
    auto front = whiteSquare(300, 300, 60);
    front->setColor({255, 0, 0});
    front->setGlobalZOrder(1);
    auto behind = whiteSquare(300, 300, 60);
    behind->setColor({0, 0, 255});
    scene->addChild(front);
    scene->addChild(behind);
    EXPECT_TRUE(colorNear(at(draw(), 300, 300), kRed));
}

TEST_F(GLRendererTest, UpdatedTextureShowsItsNewPixels) {
    Image image;
    image.initWithColor(32, 32, kRed);
    auto texture = Texture2D::createWithImage(image);
    auto sprite = Sprite::createWithTexture(texture.get());
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    // Drawing once before the change makes the update below act on a texture that has already been
    // shown, rather than on a new one.
    EXPECT_TRUE(colorNear(at(draw(), 100, 100), kRed));

    // Only the lower half changes (rows 16..31, y down) and is uploaded.
    for (int y = 16; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            image.setPixel(x, y, kBlue);
        }
    }
    // The whole image is passed and the rectangle picks the part to upload, in image pixels with y
    // down. The sprite covers y 84..116, so rows 16..31 appear below y = 100.
    texture->updateWithImage(image, {0, 16, 32, 16});
    const Image frame = draw();
    EXPECT_TRUE(colorNear(at(frame, 100, 110), kRed)) << "upper half kept";
    EXPECT_TRUE(colorNear(at(frame, 100, 90), kBlue)) << "lower half new";
}

// One pixel a point here: a square between pixel centres is culled and
// its pixels stay as they were; one as small around a centre draws it.
TEST_F(GLRendererTest, ASquareBetweenPixelCentresIsCulledAndOneAroundACentreDraws) {
    // Covers 100.1..100.4 on both axes and so misses the pixel centre at 100.5; the layer below
    // covers 200.35..200.65 and contains the centre at 200.5.
    auto between = LayerColor::create(kWhite, 0.3f, 0.3f);
    between->setPosition(100.1f, 100.1f);
    scene->addChild(between);
    auto around = LayerColor::create(kWhite, 0.3f, 0.3f);
    around->setPosition(200.35f, 200.35f);
    scene->addChild(around);
    const Image frame = draw();
    EXPECT_EQ(renderer->getLastFrameStats().quads, 1u);
    EXPECT_TRUE(colorNear(at(frame, 200, 200), kWhite, 0));
    // Counting over the whole frame also proves that the culled square left no pixel anywhere.
    EXPECT_EQ(
        countIn(frame, {0, 0, float(kWidth), float(kHeight)}, [](Color4B c) { return c.r > 0; }),
        1);
}

// The sizes are compared first, so memcmp never reads past the end of the shorter image.
bool sameBytes(const Image& a, const Image& b) {
    return a.getDataSize() == b.getDataSize() &&
           std::memcmp(a.getData(), b.getData(), a.getDataSize()) == 0;
}

// A screen's ground, one opaque colour over the whole view, is what every
// pass clears to instead of a draw. Drawn as two halves (no quad covers the
// view) it is an ordinary step: the frames must be the same byte for byte,
// whole and after a partial redraw, at one pixel a point and at a scale
// that puts the view's edges between pixels; the clear saves its call. A
// transparent layer over everything is left out of both.
TEST_F(GLRendererTest, AGroundOverTheWholeViewIsClearedToAndDrawsWhatItsQuadDraws) {
    // Alpha runs from 120 to 244, so the ground shows through every texel of the sprite, and a
    // wrong ground colour would change the sprite's pixels too.
    const auto texture = makeTexture(32, 32, [](int x, int y) {
        return Color4B{uint8_t(x * 8), uint8_t(y * 8), 90, uint8_t(120 + x * 4)};
    });
    for (const float designWidth : {800.0f, 711.0f}) {
        view->setDesignResolutionSize(designWidth, 1000, ResolutionPolicy::FixedWidth);
        // The size is read back after the policy has been applied, since the layers must cover the
        // view as it really is and not as it was asked for.
        const Size design = view->getDesignResolutionSize();
        struct Drawn {
            Image whole;
            Image partial;
            uint32_t calls = 0;
        };
        // Builds the same scene each time except for the ground, then draws it twice: once whole,
        // and once after the sprite has moved and the ground has changed colour.
        const auto drawWithGround = [&](bool oneQuad) {
            scene->removeAllChildren();
            std::vector<RefPtr<LayerColor>> ground;
            if (oneQuad) {
                ground.push_back(
                    LayerColor::create({102, 65, 32, 255}, design.width, design.height));
            } else {
                const float half = design.width / 2;
                ground.push_back(LayerColor::create({102, 65, 32, 255}, half, design.height));
                ground.push_back(LayerColor::create({102, 65, 32, 255}, half, design.height));
                // The second half starts where the first ends, so together they cover what the
                // single quad covers.
                ground.back()->setPosition(half, 0);
            }
            for (const auto& layer : ground) {
                // The ground goes in before the sprite and therefore lies beneath it.
                scene->addChild(layer);
            }
            auto sprite = Sprite::createWithTexture(texture.get());
            sprite->setScale(3.3f);
            sprite->setPosition(200.4f, 300.7f);
            scene->addChild(sprite);
            scene->addChild(LayerColor::create({255, 255, 255, 0}, design.width, design.height));
            // The frame before this one came from another scene or ground; invalidating makes the
            // first picture a full redraw that owes nothing to it.
            renderer->invalidateFrame();
            Drawn drawn;
            drawn.whole = draw();
            // Read between the two draws, so the count belongs to the whole redraw.
            drawn.calls = renderer->getIssuedDrawCalls();
            sprite->setPosition(420.2f, 610.9f);
            for (const auto& layer : ground) {
                layer->setColor({110, 70, 30});
            }
            drawn.partial = draw();
            return drawn;
        };
        const Drawn cleared = drawWithGround(true);
        // The queue must be asked before the next drawWithGround() call, which fills it from the
        // other scene.
        EXPECT_TRUE(director()->getRenderQueue().getBackdrop().has_value()) << designWidth;
        const Drawn stepped = drawWithGround(false);
        EXPECT_FALSE(director()->getRenderQueue().getBackdrop().has_value()) << designWidth;
        EXPECT_TRUE(sameBytes(cleared.whole, stepped.whole)) << designWidth;
        EXPECT_TRUE(sameBytes(cleared.partial, stepped.partial)) << designWidth;
        EXPECT_EQ(cleared.calls, 1u) << designWidth;
        EXPECT_EQ(stepped.calls, 2u) << designWidth;
        // Away from the sprite, the clear must have followed the ground's new colour exactly.
        EXPECT_TRUE(colorNear(at(cleared.partial, 5, 5), {110, 70, 30, 255}, 0)) << designWidth;
    }
}

// --- clipping ---------------------------------------------------------------------

RefPtr<LayerColor> fullScreen(Color4B color) {
    return LayerColor::create(color, float(GLRenderTest::kWidth), float(GLRenderTest::kHeight));
}

// More quads than one call's 16-bit indices reach: the frame's one step (the
// solids and two sheets) goes in two calls, the second from quad 16384 on, so
// its vertices and each quad's sheet are found from another start.
TEST_F(GLRendererTest, AFrameOfMoreQuadsThanOneCallReachesDrawsEachWhereItBelongs) {
    // Six quads past the limit, so the solids themselves cross from the first call into the
    // second.
    constexpr int kSolids = int(GLRenderer::kMaxQuadsPerCall) + 6;
    constexpr int kColumns = 200;
    for (int i = 0; i < kSolids; ++i) {
        auto dot = LayerColor::create({0, 200, 0, 255}, 1, 1);
        // Dots one pixel wide, two apart, 200 to a row: index 16384 lands in column 184 of row 81,
        // at (368, 162). The grid ends well below the sprites at y = 600.
        dot->setPosition(float(2 * (i % kColumns)), float(2 * (i / kColumns)));
        scene->addChild(dot);
    }
    const RefPtr<Texture2D> sheets[] = {makeSolidTexture(4, 4, kRed),
                                        makeSolidTexture(4, 4, kBlue)};
    constexpr int kSprites = 60;
    for (int i = 0; i < kSprites; ++i) {
        // The sheets alternate from sprite to sprite, so a quad matched with its neighbour's sheet
        // shows the wrong colour. The sprites follow all the solids and so fall in the second
        // call.
        auto sprite = Sprite::createWithTexture(sheets[i % 2].get());
        sprite->setPosition(float(20 + 10 * i), 600);
        scene->addChild(sprite);
    }
    const Image frame = draw();
    EXPECT_EQ(renderer->getIssuedDrawCalls(), 2u);
    // The first solid, the last one of the first call, the first one of the second call, and the
    // last of all.
    for (const int i : {0, int(GLRenderer::kMaxQuadsPerCall) - 1, int(GLRenderer::kMaxQuadsPerCall),
                        kSolids - 1}) {
        EXPECT_TRUE(
            colorNear(at(frame, float(2 * (i % kColumns)) + 0.5f, float(2 * (i / kColumns)) + 0.5f),
                      {0, 200, 0, 255}))
            << "solid " << i;
    }
    EXPECT_TRUE(colorNear(at(frame, 1.5f, 0.5f), kBlack)) << "between the solids";
    for (int i = 0; i < kSprites; ++i) {
        EXPECT_TRUE(colorNear(at(frame, float(20 + 10 * i), 600), i % 2 == 0 ? kRed : kBlue))
            << "sprite " << i;
        // Sprites are 4 wide and 10 apart, so 5 to the right of a centre is the middle of the gap.
        EXPECT_TRUE(colorNear(at(frame, float(20 + 10 * i) + 5, 600), kBlack)) << "beside " << i;
    }
}

// The white stencil only shapes the red content and is not itself seen: probes inside it must be
// red.
TEST_F(GLRendererTest, ClippingNodeCutsItsContentAtTheStencil) {
    auto stencil = LayerColor::create(kWhite, 200, 100);
    stencil->setPosition(100, 100);
    auto clip = ClippingNode::create(stencil.get());
    clip->addChild(fullScreen(kRed));
    scene->addChild(clip);
    const Image frame = draw();
    EXPECT_TRUE(colorNear(at(frame, 101, 101), kRed));
    EXPECT_TRUE(colorNear(at(frame, 298, 198), kRed));
    EXPECT_TRUE(colorNear(at(frame, 98, 150), kBlack, 0));
    EXPECT_TRUE(colorNear(at(frame, 200, 202), kBlack, 0));
    // The exact area, 20000 pixels, catches an edge that is off by a single row or column, which
    // the four probes could miss.
    EXPECT_EQ(
        countIn(frame, {0, 0, float(kWidth), float(kHeight)}, [](Color4B c) { return c.r > 128; }),
        200 * 100);
}

// The same stencil as above with the test reversed: its inside stays black, showing that neither
// the content nor the white stencil is drawn there.
TEST_F(GLRendererTest, InvertedClippingDrawsOutsideTheStencil) {
    auto stencil = LayerColor::create(kWhite, 200, 100);
    stencil->setPosition(100, 100);
    auto clip = ClippingNode::create(stencil.get());
    clip->setInverted(true);
    clip->addChild(fullScreen(kRed));
    scene->addChild(clip);
    const Image frame = draw();
    EXPECT_TRUE(colorNear(at(frame, 150, 150), kBlack, 0));
    EXPECT_TRUE(colorNear(at(frame, 50, 50), kRed));
    EXPECT_TRUE(colorNear(at(frame, 700, 900), kRed));
}

struct ThresholdCase {
    const char* name;
    // At 1 the stencil's alpha is ignored and its whole quad lets content through. Below 1 a pixel
    // must have more alpha than the threshold: at 0 an alpha of 0 is still not enough, so the
    // transparent half clips out.
    float alphaThreshold;
    bool rightHalfClipsIn;
};

class StencilAlphaThreshold : public GLRenderTest,
                              public testing::WithParamInterface<ThresholdCase> {};

// The stencil is a 100 × 100 sprite, opaque on its left half and fully
// transparent on its right half.
TEST_P(StencilAlphaThreshold, TransparentStencilPixelsClipOnlyBelowTheThreshold) {
    auto art = makeTexture(100, 100, [](int x, int) {
        return x < 50 ? kWhite : Color4B{255, 255, 255, 0};
    });
    auto stencil = Sprite::createWithTexture(art.get());
    // Centred here, the stencil covers x 350..450 and y 450..550, with the change from opaque to
    // transparent at x = 400.
    stencil->setPosition(400, 500);
    auto clip = ClippingNode::create(stencil.get());
    clip->setAlphaThreshold(GetParam().alphaThreshold);
    clip->addChild(fullScreen(kGreen));
    scene->addChild(clip);
    const Image frame = draw();
    EXPECT_TRUE(colorNear(at(frame, 360, 500), kGreen)) << "opaque half";
    EXPECT_TRUE(colorNear(at(frame, 440, 500), GetParam().rightHalfClipsIn ? kGreen : kBlack, 0))
        << "transparent half";
    EXPECT_TRUE(colorNear(at(frame, 300, 500), kBlack, 0)) << "outside the stencil";
}

INSTANTIATE_TEST_SUITE_P(GLRenderer, StencilAlphaThreshold,
                         testing::Values(ThresholdCase{"WholeQuads", 1.0f, true},
                                         ThresholdCase{"Half", 0.5f, false},
                                         ThresholdCase{"Zero", 0.0f, false}),
                         CaseName());

// Outer stencil x 100..400, inner stencil x 300..600: the content shows only
// where both are, and a sibling after the groups is not clipped at all.
TEST_F(GLRendererTest, NestedClippingShowsOnlyTheOverlap) {
    auto outerStencil = LayerColor::create(kWhite, 300, 200);
    outerStencil->setPosition(100, 100);
    auto outer = ClippingNode::create(outerStencil.get());
    auto innerStencil = LayerColor::create(kWhite, 300, 200);
    innerStencil->setPosition(300, 100);
    auto inner = ClippingNode::create(innerStencil.get());
    // The red content has to pass both stencils, and they share only x 300..400; the three probes
    // at 350, 250 and 450 fall in both, the outer only and the inner only.
    inner->addChild(fullScreen(kRed));
    outer->addChild(inner);
    scene->addChild(outer);
    // Added after the outer group and outside both stencils, so it would vanish if the clipping
    // state were not put back.
    auto after = LayerColor::create(kBlue, 50, 50);
    after->setPosition(700, 900);
    scene->addChild(after);
    const Image frame = draw();
    EXPECT_TRUE(colorNear(at(frame, 350, 200), kRed));
    EXPECT_TRUE(colorNear(at(frame, 250, 200), kBlack, 0)) << "only in the outer";
    EXPECT_TRUE(colorNear(at(frame, 450, 200), kBlack, 0)) << "only in the inner";
    EXPECT_TRUE(colorNear(at(frame, 720, 920), kBlue)) << "after the groups";
}

// --- text -------------------------------------------------------------------------

bool isWhite(Color4B c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}
bool isRed(Color4B c) {
    return c.r > 200 && c.g < 60 && c.b < 60;
}
bool isBlue(Color4B c) {
    return c.b > 200 && c.r < 60 && c.g < 60;
}

// Each layer is visible only where the ones above leave it uncovered, so finding all three colours
// shows the drawing order. Were the shadow on top, it would hide fill and outline instead.
TEST_F(GLRendererTest, LabelDrawsFillOverOutlineOverShadow) {
    auto label = Label::createWithTTF("HO", COMBWORK_TEST_FONT, 120);
    ASSERT_TRUE(label);
    label->setTextColor(kWhite);
    label->enableOutline(kRed, 6);
    label->enableShadow(kBlue, {12, -12});
    label->setPosition(400, 500);
    scene->addChild(label);
    const Image frame = draw();
    const Rect around{150, 300, 500, 400};
    // The counts are low bounds rather than exact areas, because the number of pixels depends on
    // the shapes of the font's letters.
    EXPECT_GT(countIn(frame, around, isWhite), 2000) << "fill";
    EXPECT_GT(countIn(frame, around, isRed), 1000) << "outline";
    EXPECT_GT(countIn(frame, around, isBlue), 200) << "shadow";
    // The shadow only shows down and to the right of the letters.
    const Rect box = label->getBoundingBox();
    // A strip 30 wide that ends 10 points left of the label's box. The shadow is shifted by +12 in
    // x, so no blue may appear on this side.
    EXPECT_EQ(countIn(frame, {box.getMinX() - 40, box.getMinY(), 30, box.size.height}, isBlue), 0);
}

// Repeats the text, size and window of the test above without the effects. Here the red and blue
// counts must be exactly zero, so a default outline or shadow in those colours would be caught.
TEST_F(GLRendererTest, LabelWithoutOutlineOrShadowDrawsOnlyItsFill) {
    auto label = Label::createWithTTF("HO", COMBWORK_TEST_FONT, 120);
    ASSERT_TRUE(label);
    label->setTextColor(kWhite);
    label->setPosition(400, 500);
    scene->addChild(label);
    const Image frame = draw();
    const Rect around{150, 300, 500, 400};
    EXPECT_GT(countIn(frame, around, isWhite), 2000);
    EXPECT_EQ(countIn(frame, around, isRed), 0);
    EXPECT_EQ(countIn(frame, around, isBlue), 0);
}

// "ñ" is one code point: its tilde is ink above the height of an "n".
TEST_F(GLRendererTest, SpanishLettersRenderFromUtf8) {
    auto plain = Label::createWithTTF("n", COMBWORK_TEST_FONT, 120);
    auto tilde = Label::createWithTTF("\xC3\xB1", COMBWORK_TEST_FONT, 120);
    ASSERT_TRUE(plain && tilde);
    // The string holds two bytes; a length of 1 shows that they were decoded as one character.
    EXPECT_EQ(tilde->getStringLength(), 1);
    // Both labels hang from their lower-left corners at the same y, so the heights of their ink
    // can be compared directly.
    plain->setAnchorPoint({0, 0});
    tilde->setAnchorPoint({0, 0});
    plain->setPosition(100, 400);
    tilde->setPosition(500, 400);
    scene->addChild(plain);
    scene->addChild(tilde);
    const Image frame = draw();
    // Returns the highest row with white in a strip 150 wide: y grows upwards, so the last row
    // that matches overwrites the earlier ones. A strip without ink gives 0.
    const auto inkRows = [&](float left) {
        int top = 0;
        for (int y = 400; y < 700; ++y) {
            if (countIn(frame, {left, float(y), 150, 1}, isWhite) > 0) {
                top = y;
            }
        }
        return top;
    };
    // The margin of 10 rows keeps a small difference at the letters' edges from passing for a
    // tilde.
    EXPECT_GT(inkRows(500), inkRows(100) + 10);
}

}  // namespace
}  // namespace engine
