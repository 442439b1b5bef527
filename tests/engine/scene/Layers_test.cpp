/*
 * Draws colour and gradient layers and checks the corners of the single quad each produces. The
 * tests cover default size and placement, opacity, and how a gradient's direction vector spreads
 * its two colours over the corners. The fixture's queue is cleared before every drawing, so one
 * layer's quad cannot be taken for another's.
 */
#include <gtest/gtest.h>

#include "../HeadlessDirectorTest.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/LayerGradient.h"

namespace engine {
namespace {

class LayersTest : public HeadlessDirectorTest {
  protected:
    Quad drawnQuad(Node* layer) {
        queue.clear();
        layer->visit(queue, AffineTransform::identity(), true);
        queue.finish();
        EXPECT_EQ(queue.getStats().quads, 1u);
        // The count check above does not stop the test, so at() is used: with no quads it throws
        // instead of reading past the end.
        return queue.getQuads().at(0);
    }

    RenderQueue queue;
};

TEST_F(LayersTest, LayersFillTheVisibleAreaFromTheirLowerLeftCorner) {
    auto layer = LayerColor::create({1, 2, 3, 4});
    EXPECT_EQ(layer->getContentSize(), director()->getVisibleSize());
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    // With the anchor ignored, the position is the lower-left corner itself, whatever the layer's
    // size.
    layer->setPosition(5, 6);
    const Quad quad = drawnQuad(layer);
    EXPECT_EQ(quad.bottomLeft.position, Vec2(5, 6));
    EXPECT_EQ(quad.bottomLeft.color, Color4B(1, 2, 3, 4));
    EXPECT_EQ(layer->getOpacity(), 4);
}

TEST_F(LayersTest, ColourLayerTakesItsSizeAndFades) {
    auto layer = LayerColor::create({0, 0, 0, 163}, 300, 200);
    // Opacity replaces the colour's alpha and does not multiply it: 163 becomes 51, not 33.
    layer->setOpacity(51);
    const Quad quad = drawnQuad(layer);
    EXPECT_EQ(quad.topRight.position, Vec2(300, 200));
    EXPECT_EQ(quad.topRight.color, Color4B(0, 0, 0, 51));
}

struct GradientCase {
    const char* name;
    Vec2 vector;
    // Alpha at bottom-left, bottom-right, top-left, top-right.
    uint8_t alphas[4];
};

// GoogleTest finds this overload by the argument's type and prints the name instead of raw bytes.
void PrintTo(const GradientCase& gradient, std::ostream* out) {
    *out << gradient.name;
}

// On the diagonal the two side corners lie halfway, and half of 163 rounds to 82.
const GradientCase kGradients[] = {
    {"UpStartsAtTheLowerEdge", {0, 1}, {163, 163, 0, 0}},
    {"DownStartsAtTheUpperEdge", {0, -1}, {0, 0, 163, 163}},
    {"RightStartsAtTheLeftEdge", {1, 0}, {163, 0, 163, 0}},
    {"DiagonalReachesBothFarCorners", {1, 1}, {163, 82, 82, 0}},
};

class LayerGradientTest : public LayersTest, public testing::WithParamInterface<GradientCase> {};

TEST_P(LayerGradientTest, CornersRunFromStartToEndAlongTheVector) {
    const GradientCase& c = GetParam();
    auto layer = LayerGradient::create({0, 0, 0, 163}, {0, 0, 0, 0}, c.vector);
    const Quad quad = drawnQuad(layer);
    EXPECT_EQ(quad.bottomLeft.color.a, c.alphas[0]);
    EXPECT_EQ(quad.bottomRight.color.a, c.alphas[1]);
    EXPECT_EQ(quad.topLeft.color.a, c.alphas[2]);
    EXPECT_EQ(quad.topRight.color.a, c.alphas[3]);
}

INSTANTIATE_TEST_SUITE_P(Vectors, LayerGradientTest, testing::ValuesIn(kGradients),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(LayersTest, GradientMixesColoursAndTheNodeOpacityScalesBoth) {
    auto layer = LayerGradient::create({200, 0, 0, 255}, {0, 0, 100, 128}, {0, 1});
    // Only alpha is scaled: 255 * 128 / 255 gives 128 at the start and 128 * 128 / 255 gives 64 at
    // the end, while red and blue stay as they were.
    layer->setOpacity(128);
    const Quad quad = drawnQuad(layer);
    EXPECT_EQ(quad.bottomLeft.color, Color4B(200, 0, 0, 128));
    EXPECT_EQ(quad.topLeft.color, Color4B(0, 0, 100, 64));
}

}  // namespace
}  // namespace engine
