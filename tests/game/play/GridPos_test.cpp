#include "game/play/GridPos.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace {

struct HashCase {
    GridPos pos;
    std::size_t expected;
};

void PrintTo(const HashCase& c, std::ostream* out) {
    *out << "(" << c.pos.first << ", " << c.pos.second << ")";
}

class GridPosHashTest : public testing::TestWithParam<HashCase> {};

TEST_P(GridPosHashTest, XorsRowWithDoubledColumnThenHalves) {
    EXPECT_EQ(GridPosHash{}(GetParam().pos), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, GridPosHashTest,
                         testing::Values(HashCase{{0, 0}, 0u}, HashCase{{1, 0}, 0u},
                                         HashCase{{3, 2}, 3u}, HashCase{{2, 5}, 4u},
                                         HashCase{{7, 7}, 4u},
                                         // Negative values are taken as unsigned 32-bit words.
                                         HashCase{{-1, 0}, 0x7FFFFFFFu},
                                         HashCase{{0, -1}, 0x7FFFFFFFu},
                                         // The column's top bit is shifted out of the 32-bit word.
                                         HashCase{{0, INT32_MIN}, 0u}));

TEST(GridPosTest, EqualityComparesRowAndColumn) {
    EXPECT_EQ((GridPos{2, 3}), (GridPos{2, 3}));
    EXPECT_NE((GridPos{2, 3}), (GridPos{3, 2}));
    EXPECT_NE((GridPos{2, 3}), (GridPos{2, 4}));
}

TEST(GridPosTest, HashedSetKeepsPositionsThatCollide) {
    // (0, 0) and (1, 0) share a hash value; the set must still keep both.
    std::unordered_set<GridPos, GridPosHash> cells{{0, 0}, {1, 0}, {0, 0}};
    EXPECT_EQ(cells.size(), 2u);
    EXPECT_TRUE(cells.contains(GridPos{1, 0}));
}

}  // namespace
