#include "engine/render/RenderQueue.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "../HeadlessDirectorTest.h"
#include "engine/render/QuadGeometry.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

enum class Look { TextureA, TextureB, TextureC, TextureAAdditive, Solid };

struct BatchCase {
    const char* name;
    std::vector<Look> draws;
    uint32_t drawCalls;
    uint32_t maxStepTextures = kMaxStepTextures;
};

void PrintTo(const BatchCase& batch, std::ostream* out) {
    *out << batch.name;
}

const BatchCase kBatches[] = {
    {"SameTextureAndBlendIsOneCall", {Look::TextureA, Look::TextureA, Look::TextureA}, 1},
    {"TextureChangeJoins", {Look::TextureA, Look::TextureB, Look::TextureA, Look::TextureC}, 1},
    {"BlendChangeSplits", {Look::TextureA, Look::TextureAAdditive, Look::TextureA}, 3},
    {"SolidBetweenTexturedJoins", {Look::TextureA, Look::Solid, Look::TextureB}, 1},
    {"ConsecutiveSolidsJoin", {Look::Solid, Look::Solid, Look::TextureB, Look::TextureB}, 1},
    // A B A | solid C | B
    {"MoreTexturesThanAStepTakesSplit",
     {Look::TextureA, Look::TextureB, Look::TextureA, Look::Solid, Look::TextureC, Look::TextureB},
     3,
     2},
    {"OneTexturePerStepSplitsOnEveryChange",
     {Look::TextureA, Look::TextureA, Look::Solid, Look::TextureB, Look::TextureA},
     4,
     1},
};

class RenderQueueTest : public HeadlessDirectorTest {
  protected:
    void SetUp() override {
        HeadlessDirectorTest::SetUp();
        textureA = makeTexture(4, 4);
        textureB = makeTexture(4, 4);
        textureC = makeTexture(4, 4);
    }

    Material materialOf(Look look) const {
        switch (look) {
            case Look::TextureA:
                return {textureA, BlendMode::Normal};
            case Look::TextureB:
                return {textureB, BlendMode::Normal};
            case Look::TextureC:
                return {textureC, BlendMode::Normal};
            case Look::TextureAAdditive:
                return {textureA, BlendMode::Additive};
            case Look::Solid:
                break;
        }
        return {};
    }

    // Two quads per command; the first corner's x tells the command apart.
    void add(Look look, float globalZ, float id) {
        queue.setGlobalZ(globalZ);
        Quad* quads = queue.addQuads(materialOf(look), 2, nullptr);
        quads[0].bottomLeft.position.x = id;
        quads[1].bottomLeft.position.x = id;
    }

    std::vector<float> drawnIds() const {
        std::vector<float> ids;
        for (const RenderStep& step : queue.getSteps()) {
            for (uint32_t q = 0; q < step.quadCount; q += 2) {
                ids.push_back(queue.getQuads()[step.firstQuad + q].bottomLeft.position.x);
            }
        }
        return ids;
    }

    RefPtr<Texture2D> textureA;
    RefPtr<Texture2D> textureB;
    RefPtr<Texture2D> textureC;
    RenderQueue queue;
};

class RenderQueueBatchTest : public RenderQueueTest,
                             public testing::WithParamInterface<BatchCase> {};

TEST_P(RenderQueueBatchTest, ConsecutiveQuadsOfOneBlendShareADrawCall) {
    const BatchCase& batch = GetParam();
    queue.setMaxStepTextures(batch.maxStepTextures);
    for (size_t i = 0; i < batch.draws.size(); ++i) {
        add(batch.draws[i], 0, float(i));
    }
    queue.finish();
    const FrameStats stats = queue.getStats();
    EXPECT_EQ(stats.drawCalls, batch.drawCalls);
    EXPECT_EQ(stats.quads, 2 * batch.draws.size());
    EXPECT_EQ(stats.vertices, 8 * batch.draws.size());
    // Every quad's slot names the texture (and its step the blend) it was submitted with.
    ASSERT_EQ(queue.getQuadSlots().size(), queue.getQuads().size());
    for (const RenderStep& step : queue.getSteps()) {
        ASSERT_LE(step.textureCount, batch.maxStepTextures);
        for (uint32_t q = step.firstQuad; q < step.firstQuad + step.quadCount; ++q) {
            const auto id = size_t(queue.getQuads()[q].bottomLeft.position.x);
            const Material wanted = materialOf(batch.draws.at(id));
            ASSERT_LT(queue.getQuadSlots()[q], step.textureCount);
            EXPECT_EQ(step.textures[queue.getQuadSlots()[q]], wanted.texture) << "quad " << q;
            EXPECT_EQ(step.blend, wanted.blend) << "quad " << q;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Batches, RenderQueueBatchTest, testing::ValuesIn(kBatches),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(RenderQueueTest, GlobalZSortsStablyAndRejoinsBatches) {
    add(Look::TextureA, 1, 1);
    add(Look::TextureAAdditive, 0, 2);
    add(Look::TextureA, 1, 3);
    add(Look::TextureAAdditive, -1, 4);
    add(Look::TextureAAdditive, 0, 5);
    queue.finish();
    EXPECT_EQ(queue.getDrawOrder(), (std::vector<uint32_t>{3, 1, 4, 0, 2}));
    EXPECT_EQ(drawnIds(), (std::vector<float>{4, 2, 5, 1, 3}));
    // Additive thrice, then normal twice: two calls where submission order needed five.
    EXPECT_EQ(queue.getStats().drawCalls, 2u);
}

TEST_F(RenderQueueTest, ManyDistinctGlobalZValuesSortTheSameWay) {
    for (int i = 0; i < 12; ++i) {
        add(Look::TextureA, float((i * 5) % 12), float(i));
    }
    add(Look::TextureA, 0, 12);
    queue.finish();
    EXPECT_EQ(drawnIds(), (std::vector<float>{0, 12, 5, 10, 3, 8, 1, 6, 11, 4, 9, 2, 7}));
}

TEST_F(RenderQueueTest, ClippingGroupSortsAsOnePieceAtItsOwnGlobalZ) {
    add(Look::TextureA, 0, 1);
    queue.setGlobalZ(-1);
    queue.beginClip({0.5f, false}, nullptr);
    add(Look::Solid, -1, 2);
    queue.beginClipContent();
    add(Look::TextureB, 3, 3);
    add(Look::TextureB, -1, 4);
    queue.setGlobalZ(-1);
    queue.endClip();
    add(Look::TextureA, 0, 5);
    queue.finish();

    using Step = RenderStep::Type;
    std::vector<Step> types;
    for (const RenderStep& step : queue.getSteps()) {
        types.push_back(step.type);
    }
    EXPECT_EQ(types, (std::vector<Step>{Step::BeginStencil, Step::Draw, Step::BeginContent,
                                        Step::Draw, Step::EndClip, Step::Draw}));
    // Inside the group the content is sorted too; outside, ties keep their order.
    EXPECT_EQ(drawnIds(), (std::vector<float>{2, 4, 3, 1, 5}));
    EXPECT_EQ(queue.getSteps()[0].clip.alphaThreshold, 0.5f);
}

TEST_F(RenderQueueTest, ClearKeepsNothingOfThePreviousFrame) {
    add(Look::TextureA, 2, 1);
    queue.finish();
    queue.clear();
    add(Look::TextureB, 0, 7);
    queue.finish();
    EXPECT_EQ(queue.getCommands().size(), 1u);
    EXPECT_EQ(drawnIds(), std::vector<float>{7});
    EXPECT_EQ(queue.getGlobalZ(), 0);
}

// Culling: quads of rectangles against a 100 x 100 view.
class RenderQueueCullTest : public RenderQueueTest {
  protected:
    void SetUp() override {
        RenderQueueTest::SetUp();
        queue.setCullRect({0, 0, 100, 100});
    }

    void addAt(Look look, const Rect& rect) {
        Quad quad = rectQuad(AffineTransform::identity(), rect);
        quad.bottomRight.texCoords.x = rect.getMinX();  // tells the quads apart
        queue.addQuad(materialOf(look), quad, nullptr);
    }

    std::vector<float> drawnLefts() const {
        std::vector<float> lefts;
        for (const RenderStep& step : queue.getSteps()) {
            for (uint32_t q = 0; q < step.quadCount; ++q) {
                lefts.push_back(queue.getQuads()[step.firstQuad + q].bottomRight.texCoords.x);
            }
        }
        return lefts;
    }
};

TEST_F(RenderQueueCullTest, QuadsOutsideTheViewAreLeftOutAndTheirNeighboursJoin) {
    addAt(Look::TextureA, {10, 10, 10, 10});
    addAt(Look::TextureAAdditive, {150, 10, 10, 10});  // right of the view
    addAt(Look::TextureA, {-30, 50, 10, 10});          // left of it
    addAt(Look::TextureA, {95, 95, 10, 10});           // across the corner
    addAt(Look::TextureA, {100, 40, 5, 5});            // touching the edge
    queue.finish();
    EXPECT_EQ(drawnLefts(), (std::vector<float>{10, 95, 100}));
    EXPECT_EQ(queue.getStats().drawCalls, 1u) << "the culled additive quad no longer splits";
    EXPECT_EQ(queue.getStats().quads, 3u);
}

// The view is 10,000 points², so a step of k textures may cover 2,500 / (k - 1).
TEST_F(RenderQueueCullTest, AStepOfSeveralTexturesCoversOnlyAShareOfTheView) {
    struct Case {
        const char* name;
        std::vector<std::pair<Look, Rect>> draws;
        uint32_t drawCalls;
    };
    const Case cases[] = {
        {"small quads of three textures join",
         {{Look::TextureA, {0, 0, 20, 20}},
          {Look::TextureB, {20, 0, 20, 20}},
          {Look::Solid, {40, 0, 20, 20}}},
         1},
        {"one texture joins whatever the area",
         {{Look::TextureA, {0, 0, 100, 100}}, {Look::TextureA, {0, 0, 100, 100}}},
         1},
        {"a large quad of another texture starts a step",
         {{Look::TextureA, {0, 0, 20, 20}}, {Look::TextureB, {0, 0, 50, 50}}},
         2},
        {"after a large quad another texture starts a step",
         {{Look::TextureA, {0, 0, 50, 50}}, {Look::TextureB, {0, 0, 5, 5}}},
         2},
        {"the third texture halves what the step may cover",
         {{Look::TextureA, {0, 0, 30, 30}},
          {Look::TextureB, {0, 0, 30, 30}},
          {Look::TextureC, {0, 0, 5, 5}}},
         2},
    };
    for (const Case& c : cases) {
        queue.clear();
        for (const auto& [look, rect] : c.draws) {
            addAt(look, rect);
        }
        queue.finish();
        EXPECT_EQ(queue.getStats().drawCalls, c.drawCalls) << c.name;
    }
}

TEST_F(RenderQueueCullTest, ContentOutsideItsStencilIsLeftOutUnlessInverted) {
    for (const bool inverted : {false, true}) {
        queue.clear();
        queue.beginClip({1.0f, inverted}, nullptr);
        addAt(Look::Solid, {40, 40, 20, 20});
        queue.beginClipContent();
        addAt(Look::TextureA, {45, 45, 5, 5});  // inside the stencil
        addAt(Look::TextureA, {5, 5, 5, 5});    // outside it
        queue.beginClip({1.0f, false}, nullptr);
        addAt(Look::Solid, {0, 0, 50, 50});  // a nested stencil overlapping
        queue.beginClipContent();
        addAt(Look::TextureB, {55, 45, 2, 2});  // inside the outer, outside the inner
        addAt(Look::TextureB, {42, 42, 2, 2});  // inside both
        queue.endClip();
        queue.endClip();
        queue.finish();
        if (inverted) {
            EXPECT_EQ(drawnLefts(), (std::vector<float>{40, 45, 5, 0, 42})) << "inverted";
        } else {
            EXPECT_EQ(drawnLefts(), (std::vector<float>{40, 45, 0, 42}));
        }
    }
}

// Which stencils a renderer may replace by a scissor rectangle: one quad on
// the axes, drawn whole, not inverted. Its stencil step then costs no call.
struct RectangleStencilCase {
    const char* name;
    ClipOptions options;
    std::vector<Quad> stencil;
    bool rectangular;
};

void PrintTo(const RectangleStencilCase& c, std::ostream* out) {
    *out << c.name;
}

Quad turned(Quad quad) {
    quad.topLeft.position.x += 0.01f;
    return quad;
}

const Quad kStencilQuad = rectQuad(AffineTransform::identity(), {10.5f, 20.25f, 30, 40});

const RectangleStencilCase kRectangleStencils[] = {
    {"OneQuadOnTheAxes", {}, {kStencilQuad}, true},
    {"ItsAlphaCountsBelowTheThreshold", {0.5f, false}, {kStencilQuad}, false},
    {"Inverted", {1.0f, true}, {kStencilQuad}, false},
    {"TwoQuads", {}, {kStencilQuad, kStencilQuad}, false},
    {"NotOnTheAxes", {}, {turned(kStencilQuad)}, false},
    {"NoArea", {}, {rectQuad(AffineTransform::identity(), {10, 20, 0, 40})}, false},
};

class RectangleStencilTest : public RenderQueueTest,
                             public testing::WithParamInterface<RectangleStencilCase> {};

TEST_P(RectangleStencilTest, OnlyOneQuadOnTheAxesDrawnWholeIsARectangle) {
    for (const bool marking : {true, false}) {
        queue.clear();
        queue.setRectangleClips(marking);
        queue.beginClip(GetParam().options, nullptr);
        for (const Quad& quad : GetParam().stencil) {
            queue.addQuad(materialOf(Look::TextureA), quad, nullptr);
        }
        queue.beginClipContent();
        queue.addQuad(materialOf(Look::TextureB), kStencilQuad, nullptr);
        queue.endClip();
        queue.finish();
        const bool rectangular = marking && GetParam().rectangular;
        const RenderStep& begin = queue.getSteps().front();
        ASSERT_EQ(begin.type, RenderStep::Type::BeginStencil);
        EXPECT_EQ(begin.rectangular, rectangular) << "marking " << marking;
        EXPECT_EQ(queue.getStats().drawCalls, rectangular ? 1u : 2u) << "marking " << marking;
        if (rectangular) {
            EXPECT_EQ(begin.rectangle, Rect(10.5f, 20.25f, 30, 40));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RenderQueue, RectangleStencilTest, testing::ValuesIn(kRectangleStencils),
                         [](const testing::TestParamInfo<RectangleStencilCase>& param) {
                             return std::string(param.param.name);
                         });

// A group that can show nothing is left out whole, stencil and all, so the
// draws around it join: its content all culled, or a stencil with no area
// (a reveal circle at scale 0). An inverted group shows its content wherever
// the stencil is not, so a stencil with no area hides nothing there.
TEST_F(RenderQueueCullTest, AGroupThatShowsNothingIsLeftOutAndItsNeighboursJoin) {
    struct Case {
        const char* name;
        bool inverted;
        Rect stencil;
        Rect content;
        std::vector<float> drawn;
    };
    const Case cases[] = {
        {"StencilWithoutArea", false, {40, 40, 0, 0}, {30, 30, 20, 20}, {10, 80}},
        {"StencilOfNoHeight", false, {40, 40, 20, 0}, {30, 30, 20, 20}, {10, 80}},
        {"ContentCulled", false, {40, 40, 20, 20}, {5, 70, 5, 5}, {10, 80}},
        {"ContentOutsideTheView", false, {40, 40, 20, 20}, {150, 40, 5, 5}, {10, 80}},
        {"InvertedWithoutArea", true, {40, 40, 0, 0}, {30, 30, 20, 20}, {10, 40, 30, 80}},
        {"Shows", false, {40, 40, 20, 20}, {30, 30, 20, 20}, {10, 40, 30, 80}},
    };
    for (const Case& c : cases) {
        queue.clear();
        addAt(Look::TextureA, {10, 10, 10, 10});
        queue.beginClip({1.0f, c.inverted}, nullptr);
        addAt(Look::Solid, c.stencil);
        queue.beginClipContent();
        addAt(Look::TextureB, c.content);
        queue.endClip();
        addAt(Look::TextureA, {80, 80, 10, 10});
        queue.finish();
        EXPECT_EQ(drawnLefts(), c.drawn) << c.name;
        const bool shows = c.drawn.size() > 2;
        EXPECT_EQ(queue.getSteps().size(), shows ? 7u : 1u) << c.name;
    }
}

// Two pixels a point: pixel centres at 0.25, 0.75, … points. A quad that
// holds none (with 1/32 point, 1/16 pixel, to spare) draws nothing.
TEST_F(RenderQueueCullTest, QuadsBetweenPixelCentresAreLeftOut) {
    queue.setCullRect({0, 0, 100, 100}, {2, 2});
    addAt(Look::TextureA, {10.05f, 10.05f, 0.15f, 0.15f});  // pixels 20.1 to 20.4
    addAt(Look::TextureA, {20.2f, 20.2f, 0.1f, 0.1f});      // holds the centre 40.5, 40.5
    addAt(Look::TextureA, {30.26f, 30.2f, 0, 0.2f});        // no width, but near a centre
    addAt(Look::TextureA, {40.3f, 40.05f, 0.15f, 0.15f});   // a centre in x, none in y
    // A stencil of no pixels hides its whole group.
    queue.beginClip({0.0f, false}, nullptr);
    addAt(Look::TextureB, {50.05f, 50.05f, 0.1f, 0.1f});
    queue.beginClipContent();
    addAt(Look::TextureB, {45, 45, 10, 10});
    queue.endClip();
    queue.finish();
    EXPECT_EQ(drawnLefts(), (std::vector<float>{20.2f, 30.26f}));
    EXPECT_EQ(queue.getSteps().size(), 1u);
}

// A frame whose first draw is one opaque solid colour over the whole view
// starts from that colour: the renderer clears to it and it is no step.
// Anything else draws as before. The view is 0..100 both ways.
TEST_F(RenderQueueCullTest, AnOpaqueGroundOverTheWholeViewBecomesTheBackdrop) {
    constexpr Color4B kGround{102, 65, 32, 255};
    struct Case {
        const char* name;
        Rect rect;
        Look look;
        Color4B color;
        bool secondDraw;  // something else is drawn first
        bool backdrop;
    };
    const Case cases[] = {
        {"CoversTheView", {0, 0, 100, 100}, Look::Solid, kGround, false, true},
        {"ReachesBeyondIt", {-20, -5, 300, 130}, Look::Solid, kGround, false, true},
        {"OnePointShort", {0, 0, 99, 100}, Look::Solid, kGround, false, false},
        {"Translucent", {0, 0, 100, 100}, Look::Solid, {102, 65, 32, 254}, false, false},
        {"Textured", {0, 0, 100, 100}, Look::TextureA, kGround, false, false},
        {"Additive", {0, 0, 100, 100}, Look::TextureAAdditive, kGround, false, false},
        {"NotTheFirstDraw", {0, 0, 100, 100}, Look::Solid, kGround, true, false},
    };
    for (const Case& c : cases) {
        queue.clear();
        if (c.secondDraw) {
            addAt(Look::TextureB, {10, 10, 10, 10});
        }
        Quad quad = rectQuad(AffineTransform::identity(), c.rect);
        setQuadColor(quad, c.color);
        Material material = materialOf(c.look);
        if (c.look == Look::TextureAAdditive) {
            material.texture = nullptr;
        }
        queue.addQuad(material, quad, nullptr);
        addAt(Look::TextureB, {40, 40, 10, 10});
        queue.finish();
        const uint32_t steps = (c.secondDraw ? 1 : 0) + (c.backdrop ? 0 : 1) + 1;
        EXPECT_EQ(queue.getBackdrop().has_value(), c.backdrop) << c.name;
        EXPECT_EQ(queue.getStats().drawCalls, c.look == Look::Solid ? steps : 2u) << c.name;
        if (c.backdrop) {
            EXPECT_EQ(*queue.getBackdrop(), kGround) << c.name;
            EXPECT_EQ(drawnLefts(), (std::vector<float>{40})) << c.name;
        }
    }
    // A frame with several corner colours is a gradient, not one colour.
    queue.clear();
    Quad gradient = rectQuad(AffineTransform::identity(), {0, 0, 100, 100});
    setQuadColor(gradient, kGround);
    gradient.topRight.color = {0, 0, 0, 255};
    queue.addQuad({}, gradient, nullptr);
    queue.finish();
    EXPECT_FALSE(queue.getBackdrop().has_value());
    EXPECT_EQ(queue.getStats().drawCalls, 1u);
}

// A layer whose every corner is transparent changes no pixel (under either
// blend): it is left out, and the draws around it join. In a stencil its
// quads still count, whatever their colour.
TEST_F(RenderQueueCullTest, TransparentQuadsAreLeftOutExceptInAStencil) {
    struct Case {
        const char* name;
        Look look;
        std::array<uint8_t, 4> alphas;
        bool drawn;
    };
    const Case cases[] = {
        {"SolidClear", Look::Solid, {0, 0, 0, 0}, false},
        {"TexturedClear", Look::TextureB, {0, 0, 0, 0}, false},
        {"AdditiveClear", Look::TextureAAdditive, {0, 0, 0, 0}, false},
        {"OneCornerShows", Look::Solid, {0, 0, 0, 1}, true},
        {"Opaque", Look::Solid, {255, 255, 255, 255}, true},
    };
    for (const Case& c : cases) {
        queue.clear();
        addAt(Look::TextureA, {10, 10, 10, 10});
        Quad quad = rectQuad(AffineTransform::identity(), {20, 20, 50, 50});
        quad.bottomRight.texCoords.x = 20;
        quad.bottomLeft.color.a = c.alphas[0];
        quad.bottomRight.color.a = c.alphas[1];
        quad.topLeft.color.a = c.alphas[2];
        quad.topRight.color.a = c.alphas[3];
        queue.addQuad(materialOf(c.look), quad, nullptr);
        addAt(Look::TextureA, {80, 80, 10, 10});
        queue.finish();
        EXPECT_EQ(drawnLefts(),
                  c.drawn ? (std::vector<float>{10, 20, 80}) : (std::vector<float>{10, 80}))
            << c.name;
        EXPECT_EQ(queue.getStats().drawCalls, c.drawn && c.look != Look::TextureB ? 3u : 1u)
            << c.name;
    }
    queue.clear();
    queue.beginClip({1.0f, false}, nullptr);
    Quad stencil = rectQuad(AffineTransform::identity(), {20, 20, 50, 50});
    setQuadColor(stencil, {255, 255, 255, 0});
    queue.addQuad({}, stencil, nullptr);
    queue.beginClipContent();
    addAt(Look::TextureB, {30, 30, 10, 10});
    queue.endClip();
    queue.finish();
    EXPECT_EQ(queue.getStats().quads, 2u) << "the transparent stencil and its content";
}

// The budget (2,500 points² for two textures here) splits a run of rows and
// their labels; where the next step samples the same textures again, in any
// order, it reads nothing the first did not, so the two are one step. Other
// textures, a blend change or a clipping group between keep them apart.
TEST_F(RenderQueueCullTest, StepsOfTheSameTexturesJoinWhereTheBudgetSplitThem) {
    struct Draw {
        Look look;
        float width;  // × 50 points high; 10 × 10 for a label
    };
    constexpr Draw kRow{Look::TextureA, 30};  // 1,500 points²
    constexpr Draw kLabel{Look::TextureB, 0};
    struct Case {
        const char* name;
        std::vector<Draw> draws;
        int clipAfter;  // a clipping group after this draw, -1 for none
        uint32_t drawCalls;
    };
    const Case cases[] = {
        {"RowsAndLabels", {kRow, kLabel, kRow, kLabel, kRow, kLabel, kRow, kLabel}, -1, 1},
        {"TheSameTexturesInAnotherOrder",
         {kRow, kLabel, {Look::TextureB, 20}, {Look::TextureA, 28}},
         -1,
         1},
        {"AnotherTexture", {kRow, kLabel, kRow, {Look::TextureC, 0}}, -1, 2},
        {"LargeQuadsOfOneTextureEach", {{Look::TextureA, 60}, {Look::TextureB, 60}}, -1, 2},
        {"ABlendChangeBetween", {kRow, kLabel, {Look::TextureAAdditive, 0}, kRow, kLabel}, -1, 3},
        {"AClippingGroupBetween", {kRow, kLabel, kRow, kLabel}, 1, 4},
        {"JoinedBeforeAClippingGroup", {kRow, kLabel, kRow, kLabel}, 3, 3},
    };
    for (const Case& c : cases) {
        queue.clear();
        std::map<float, Look> lookAt;  // by the quad's left
        const auto draw = [&](Look look, const Rect& rect) {
            addAt(look, rect);
            lookAt[rect.getMinX()] = look;
        };
        for (size_t i = 0; i < c.draws.size(); ++i) {
            const float left = float(i) + 0.5f;
            const float width = c.draws[i].width;
            draw(c.draws[i].look, width > 0 ? Rect(left, 0, width, 50) : Rect(left, 60, 10, 10));
            if (int(i) == c.clipAfter) {
                queue.beginClip({0.5f, false}, nullptr);
                draw(Look::TextureA, {90.5f, 90, 5, 5});
                queue.beginClipContent();
                draw(Look::TextureB, {91.5f, 90, 5, 5});
                queue.endClip();
            }
        }
        queue.finish();
        EXPECT_EQ(queue.getStats().drawCalls, c.drawCalls) << c.name;
        // Every quad's slot still names its own texture and blend, a group's
        // steps still name where it begins, and the steps count every draw.
        const std::vector<RenderStep>& steps = queue.getSteps();
        uint32_t submissions = 0;
        for (const RenderStep& step : steps) {
            submissions += step.submissions;
            if (step.type == RenderStep::Type::BeginContent ||
                step.type == RenderStep::Type::EndClip) {
                ASSERT_LT(step.matchingStep, steps.size()) << c.name;
                EXPECT_EQ(steps[step.matchingStep].type, RenderStep::Type::BeginStencil) << c.name;
            }
            for (uint32_t q = step.firstQuad; q < step.firstQuad + step.quadCount; ++q) {
                const float left = queue.getQuads()[q].bottomRight.texCoords.x;
                const Material wanted = materialOf(lookAt.at(left));
                EXPECT_EQ(step.textures[queue.getQuadSlots()[q]], wanted.texture)
                    << c.name << " " << left;
                EXPECT_EQ(step.blend, wanted.blend) << c.name;
            }
        }
        EXPECT_EQ(submissions, lookAt.size()) << c.name;
    }
}

// Large quads of three sheets in turn: each would start a step of its own,
// which the budget allows up to kMostDrawCalls steps; past that the budget
// is widened, as little as makes the frame fit. (Neighbouring steps of two
// sheets each never sample the same pair, so they stay apart.) A blend
// change still splits, whatever the count.
TEST_F(RenderQueueCullTest, TheBudgetWidensOnlyForAFrameOfTooManySteps) {
    struct Case {
        int quads;
        bool blendsInTurn;
        uint32_t drawCalls;
    };
    const Case cases[] = {
        {int(RenderQueue::kMostDrawCalls), false, RenderQueue::kMostDrawCalls},
        {int(RenderQueue::kMostDrawCalls) + 1, false, 11},  // 4 times: two quads a step
        {40, false, 20},
        {80, false, 1},   // 16 times: five a step, each of all three sheets, so one
        {600, false, 1},  // no budget
        {40, true, 40},
    };
    const Look sheets[] = {Look::TextureA, Look::TextureB, Look::TextureC};
    for (const Case& c : cases) {
        queue.clear();
        for (int i = 0; i < c.quads; ++i) {
            const Look look = c.blendsInTurn
                                  ? (i % 2 == 0 ? Look::TextureA : Look::TextureAAdditive)
                                  : sheets[i % 3];
            addAt(look, {10, 10, 60, 60});  // 3,600 points²
        }
        queue.finish();
        EXPECT_EQ(queue.getStats().drawCalls, c.drawCalls) << c.quads << " quads";
        EXPECT_EQ(queue.getStats().quads, uint32_t(c.quads));
        EXPECT_EQ(drawnLefts().size(), size_t(c.quads));
    }
}

TEST_F(RenderQueueTest, WithoutACullRectNothingIsCulled) {
    Quad* quads = queue.addQuads(materialOf(Look::TextureA), 1, nullptr);
    *quads = rectQuad(AffineTransform::identity(), {5000, 5000, 10, 10});
    queue.finish();
    EXPECT_EQ(queue.getStats().quads, 1u);
}

class SceneDrawingOrderTest : public HeadlessDirectorTest {
  protected:
    void SetUp() override {
        HeadlessDirectorTest::SetUp();
        texture = makeTexture(4, 4);
    }

    Sprite* addSprite(Node* parent, const std::string& name, float globalZ = 0, int localZ = 0) {
        auto sprite = Sprite::createWithTexture(texture);
        sprite->setName(name);
        sprite->setGlobalZOrder(globalZ);
        parent->addChild(sprite, localZ);
        return sprite;
    }

    std::vector<std::string> drawnNames() const {
        const RenderQueue& queue = director()->getRenderQueue();
        std::vector<std::string> names;
        for (uint32_t index : queue.getDrawOrder()) {
            names.push_back(queue.getCommands()[index].node->getName());
        }
        return names;
    }

    RefPtr<Texture2D> texture;
};

TEST_F(SceneDrawingOrderTest, GlobalZDrawsASubtreeAfterEverythingLower) {
    Scene* scene = startScene();
    addSprite(scene, "a");
    Sprite* b = addSprite(scene, "b", 1);
    addSprite(b, "b-child");
    addSprite(b, "b-under", 0, -1);
    addSprite(scene, "c");
    addSprite(scene, "behind", -1);
    runFrames(1);
    EXPECT_EQ(drawnNames(),
              (std::vector<std::string>{"behind", "a", "c", "b-under", "b", "b-child"}));
}

TEST_F(SceneDrawingOrderTest, HeadlessRendererCountsEveryFrame) {
    Scene* scene = startScene();
    for (int i = 0; i < 5; ++i) {
        addSprite(scene, "s");
    }
    renderer->resetTotals();
    runFrames(3);
    EXPECT_EQ(renderer->getTotals().frames, 3u);
    EXPECT_EQ(renderer->getTotals().drawCalls, 3u);
    EXPECT_EQ(renderer->getTotals().quads, 15u);
    EXPECT_EQ(renderer->getTotals().vertices, 60u);
    EXPECT_EQ(renderer->getLastFrameStats().quads, 5u);
}

}  // namespace
}  // namespace engine
