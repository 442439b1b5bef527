#include "engine/render/FrameDamage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../HeadlessDirectorTest.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

constexpr Rect kFrame{0, 0, 800, 1000};
constexpr Color4B kBackground{0, 0, 0, 255};

// One submission of a hand-made frame: a square of `side` at (x, y) by
// `node` (an index into the test's nodes).
struct Square {
    int node;
    float x;
    float y;
    float side = 10;
    Color4B color{255, 255, 255, 255};
    bool textured = false;
    // Inside a clipping group whose stencil is `clipSquare` (stencil node 9).
    bool clipped = false;
};

struct DamageCase {
    const char* name;
    std::vector<Square> before;
    std::vector<Square> after;
    // The damage must cover exactly these (merged) rectangles.
    std::vector<Rect> damage;
    // Submissions from the start, and from the end, that stayed as they were
    // in their places (what a renderer may keep drawn in layers).
    uint32_t stillLead;
    uint32_t stillTail;
};

void PrintTo(const DamageCase& damage, std::ostream* out) {
    *out << damage.name;
}

class FrameDamageTest : public HeadlessDirectorTest {
  protected:
    void SetUp() override {
        HeadlessDirectorTest::SetUp();
        for (auto& node : nodes) {
            node = Node::create();
        }
        texture = makeTexture(4, 4);
        // As the Director does: what lies outside the view, or outside the
        // stencil clipping it, does not show.
        queue.setCullRect(kFrame);
    }

    void submit(const std::vector<Square>& squares, const Rect& clipSquare = {300, 300, 50, 50}) {
        queue.clear();
        bool inClip = false;
        for (const Square& square : squares) {
            if (square.clipped && !inClip) {
                queue.beginClip({}, nodes[9].get());
                addSquare(nodes[9].get(), clipSquare, {255, 255, 255, 255}, false);
                queue.beginClipContent();
                inClip = true;
            } else if (!square.clipped && inClip) {
                queue.endClip();
                inClip = false;
            }
            addSquare(nodes[size_t(square.node)].get(),
                      {square.x, square.y, square.side, square.side}, square.color,
                      square.textured);
        }
        if (inClip) {
            queue.endClip();
        }
        queue.finish();
        damage.update(queue, kFrame, kBackground);
    }

    void addSquare(const Node* node, const Rect& rect, Color4B color, bool textured) {
        Quad quad;
        quad.bottomLeft.position = {rect.getMinX(), rect.getMinY()};
        quad.bottomRight.position = {rect.getMaxX(), rect.getMinY()};
        quad.topLeft.position = {rect.getMinX(), rect.getMaxY()};
        quad.topRight.position = {rect.getMaxX(), rect.getMaxY()};
        quad.bottomLeft.color = quad.bottomRight.color = quad.topLeft.color = quad.topRight.color =
            color;
        queue.addQuad({textured ? texture.get() : nullptr, BlendMode::Normal}, quad, node);
    }

    RefPtr<Node> nodes[10];
    RefPtr<Texture2D> texture;
    RenderQueue queue;
    FrameDamage damage;
};

TEST_F(FrameDamageTest, TheFirstFrameAndAResizeAreWhole) {
    submit({{0, 10, 10}});
    EXPECT_TRUE(damage.isWholeFrame());
    EXPECT_EQ(damage.getDamagedShare(), 1.0);
    submit({{0, 10, 10}});
    EXPECT_TRUE(damage.getRects().empty());
    EXPECT_EQ(damage.getDamagedShare(), 0.0);
    queue.clear();
    queue.finish();
    damage.update(queue, {0, 0, 800, 900}, kBackground);
    EXPECT_TRUE(damage.isWholeFrame());
    damage.update(queue, {0, 0, 800, 900}, {1, 2, 3, 255});
    EXPECT_TRUE(damage.isWholeFrame()) << "a new background";
    damage.invalidate();
    damage.update(queue, {0, 0, 800, 900}, {1, 2, 3, 255});
    EXPECT_TRUE(damage.isWholeFrame()) << "after invalidate()";
}

class FrameDamageCases : public FrameDamageTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(FrameDamageCases, DamageIsTheOldAndNewRectanglesOfWhatChanged) {
    submit(GetParam().before);
    submit(GetParam().after);
    EXPECT_FALSE(damage.isWholeFrame());
    std::vector<Rect> got = damage.getRects();
    std::vector<Rect> want = GetParam().damage;
    const auto byPlace = [](const Rect& a, const Rect& b) {
        return a.getMinX() != b.getMinX() ? a.getMinX() < b.getMinX() : a.getMinY() < b.getMinY();
    };
    std::sort(got.begin(), got.end(), byPlace);
    std::sort(want.begin(), want.end(), byPlace);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i], want[i]) << "rectangle " << i;
    }
    EXPECT_EQ(damage.getStillLead(), GetParam().stillLead);
    EXPECT_EQ(damage.getStillTail(), GetParam().stillTail);
}

const DamageCase kDamageCases[] = {
    {"NothingChanged", {{0, 10, 10}, {1, 100, 100}}, {{0, 10, 10}, {1, 100, 100}}, {}, 2, 2},
    {"MovedFarDamagesBothPlaces",
     {{0, 10, 10}, {1, 100, 100}},
     {{0, 10, 10}, {1, 500, 700}},
     {{100, 100, 10, 10}, {500, 700, 10, 10}},
     1,
     0},
    {"MovedALittleIsOneRectangle", {{1, 100, 100}}, {{1, 105, 100}}, {{100, 100, 15, 10}}, 0, 0},
    {"RecolouredDamagesItsPlace",
     {{0, 10, 10}, {1, 100, 100}},
     {{0, 10, 10}, {1, 100, 100, 10, {255, 0, 0, 255}}},
     {{100, 100, 10, 10}},
     1,
     0},
    {"TexturedInsteadOfSolid",
     {{1, 100, 100}},
     {{1, 100, 100, 10, {255, 255, 255, 255}, true}},
     {{100, 100, 10, 10}},
     0,
     0},
    {"Removed", {{0, 10, 10}, {1, 100, 100}}, {{0, 10, 10}}, {{100, 100, 10, 10}}, 1, 0},
    {"Added", {{0, 10, 10}}, {{0, 10, 10}, {2, 600, 50}}, {{600, 50, 10, 10}}, 1, 0},
    // Two unchanged squares swap places in the drawing order: one of them
    // counts as moved (the kept ones are those still in order).
    {"SwappedOrder",
     {{0, 10, 10}, {1, 100, 100}},
     {{1, 100, 100}, {0, 10, 10}},
     {{100, 100, 10, 10}},
     0,
     0},
    // Blocks swapped around unchanged neighbours: each square keeps the
    // neighbour before it, but the order of 1 and 3 changed.
    {"BlocksSwapped",
     {{0, 10, 10}, {1, 100, 100}, {2, 200, 200}, {3, 300, 300}},
     {{2, 200, 200}, {3, 300, 300}, {0, 10, 10}, {1, 100, 100}},
     {{200, 200, 10, 10}, {300, 300, 10, 10}},
     0,
     0},
    // Into a clipping group: drawn the same but clipped now.
    {"MovedIntoAClip",
     {{0, 10, 10}, {1, 310, 310}},
     {{0, 10, 10}, {1, 310, 310, 10, {255, 255, 255, 255}, false, true}},
     {{300, 300, 50, 50}},
     1,
     0},
    // Sweeping across the stencil's edge (300..350): only the part inside shows.
    {"ASweepThroughAClipDamagesWhatShows",
     {{1, 290, 320, 40, {255, 255, 255, 255}, false, true}},
     {{1, 330, 320, 40, {255, 255, 255, 255}, false, true}},
     {{300, 320, 50, 30}},
     1,
     0},
    // A node that submits twice: the second submission changes only.
    {"SecondSubmissionOfANode",
     {{4, 10, 10}, {4, 400, 400}},
     {{4, 10, 10}, {4, 405, 400}},
     {{400, 400, 15, 10}},
     1,
     0},
    // Outside the frame nothing counts; across its edge, the part inside.
    {"ClippedToTheFrame",
     {{1, 795, 100}, {2, -50, -50}},
     {{1, 795, 105}, {2, -60, -50}},
     {{795, 100, 5, 15}},
     0,
     0},
    // A change in the middle: what lies before and after it stays.
    {"AChangeInTheMiddle",
     {{0, 10, 10}, {1, 100, 100}, {2, 200, 200}},
     {{0, 10, 10}, {1, 100, 105}, {2, 200, 200}},
     {{100, 100, 10, 15}},
     1,
     1},
};

INSTANTIATE_TEST_SUITE_P(FrameDamage, FrameDamageCases, testing::ValuesIn(kDamageCases),
                         testing::PrintToStringParamName());

TEST_F(FrameDamageTest, ATextureRepaintDamagesWhatShowsIt) {
    submit({{0, 10, 10, 10, {255, 255, 255, 255}, true}, {1, 100, 100}});
    Image image;
    image.initWithColor(4, 4, {9, 9, 9, 255});
    texture->updateWithImage(image, {0, 0, 4, 4});
    submit({{0, 10, 10, 10, {255, 255, 255, 255}, true}, {1, 100, 100}});
    ASSERT_EQ(damage.getRects().size(), 1u);
    EXPECT_EQ(damage.getRects()[0], Rect(10, 10, 10, 10));
}

TEST_F(FrameDamageTest, AMovedStencilDamagesBothPlacesOfIt) {
    // Content under both places, so that the group shows in each.
    const std::vector<Square> frame = {{1, 310, 310, 400, {255, 255, 255, 255}, false, true}};
    submit(frame, {300, 300, 50, 50});
    submit(frame, {600, 600, 50, 50});
    std::vector<Rect> rects = damage.getRects();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_TRUE((rects[0] == Rect(300, 300, 50, 50) && rects[1] == Rect(600, 600, 50, 50)) ||
                (rects[1] == Rect(300, 300, 50, 50) && rects[0] == Rect(600, 600, 50, 50)));
}

// What a renderer that keeps the first or last submissions drawn may draw
// again in part: the same submitters in the same places, some looking
// different, give where those were and are; others, nothing to go by.
TEST_F(FrameDamageTest, ARunOfTheSameSubmittersGivesWhereItChanged) {
    struct RunCase {
        const char* name;
        std::vector<Square> after;
        uint32_t count;
        bool fromEnd;
        bool same;
        std::vector<Rect> changed;
    };
    const std::vector<Square> before = {{0, 10, 10}, {1, 100, 100}, {2, 200, 200}};
    const RunCase cases[] = {
        {"Unchanged", before, 3, false, true, {}},
        {"MovedInTheLead",
         {{0, 10, 10}, {1, 100, 300}, {2, 200, 200}},
         2,
         false,
         true,
         {{100, 300, 10, 10}, {100, 100, 10, 10}}},
        {"MovedAfterTheLead", {{0, 10, 10}, {1, 100, 100}, {2, 205, 200}}, 2, false, true, {}},
        {"RecolouredInTheTail",
         {{0, 10, 10}, {1, 100, 100, 10, {255, 0, 0, 255}}, {2, 200, 200}},
         2,
         true,
         true,
         {{100, 100, 10, 10}, {100, 100, 10, 10}}},
        {"RemovedFromTheTail", {{0, 10, 10}, {2, 200, 200}}, 2, true, false, {}},
        {"AddedInTheTail",
         {{0, 10, 10}, {1, 100, 100}, {3, 50, 50}, {2, 200, 200}},
         2,
         true,
         false,
         {}},
        {"LongerThanTheFrame", before, 4, false, false, {}},
    };
    std::vector<Rect> changed;
    for (const RunCase& c : cases) {
        submit(before);
        submit(c.after);
        EXPECT_EQ(damage.getRunChanges(c.count, c.fromEnd, changed), c.same) << c.name;
        EXPECT_EQ(changed, c.changed) << c.name;
    }
    damage.update(queue, {0, 0, 800, 900}, kBackground);
    EXPECT_FALSE(damage.getRunChanges(1, false, changed)) << "a new area";
}

// Many scattered changes merge into at most kMaxRects rectangles that still
// cover every change; most of the frame damaged is drawn whole.
TEST_F(FrameDamageTest, ManyChangesMergeAndCoverEveryOne) {
    std::vector<Square> before;
    std::vector<Square> after;
    for (int i = 0; i < 9; ++i) {
        before.push_back({i, float(i * 80), float(i * 100)});
        after.push_back({i, float(i * 80), float(i * 100), 10, {1, 2, 3, 255}});
    }
    submit(before);
    submit(after);
    ASSERT_FALSE(damage.isWholeFrame());
    ASSERT_LE(damage.getRects().size(), FrameDamage::kMaxRects);
    for (const Square& square : after) {
        bool covered = false;
        for (const Rect& rect : damage.getRects()) {
            covered = covered || (rect.containsPoint({square.x, square.y}) &&
                                  rect.containsPoint({square.x + 10, square.y + 10}));
        }
        EXPECT_TRUE(covered) << square.x << ", " << square.y;
    }
    submit({{0, 0, 0, 900}});
    EXPECT_TRUE(damage.isWholeFrame());
}

}  // namespace
}  // namespace engine
