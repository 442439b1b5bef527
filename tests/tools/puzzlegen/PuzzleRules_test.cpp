/*
 * Runs puzzleFaults on small boards written as text, each aimed at one rule, and looks for the
 * matching message. Two further tests cover how the grid type decides which diagonal cells touch,
 * and how piece types are renumbered so that colours do not matter.
 */
#include "PuzzleRules.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "PuzzleFixture.h"

namespace {

struct RuleCase {
    const char* text;
    const char* fault;  // empty: the puzzle keeps every rule
};

void PrintTo(const RuleCase& c, std::ostream* out) {
    *out << c.text;
}

class PuzzleRulesTest : public testing::TestWithParam<RuleCase> {};

TEST_P(PuzzleRulesTest, ReportsTheBrokenRule) {
    const std::vector<std::string> faults = puzzleFaults(puzzleFrom(GetParam().text));
    if (std::string(GetParam().fault).empty()) {
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(faults.empty()) << faults.front();
    } else {
        // A board may break further rules as well; one matching message is enough.
        EXPECT_TRUE(std::any_of(faults.begin(), faults.end(),
                                [](const std::string& fault) {
                                    return fault.find(GetParam().fault) != std::string::npos;
                                }))
            << faults.size() << " faults, none saying: " << GetParam().fault;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PuzzleRulesTest,
    testing::Values(RuleCase{"[[-1, 0, 0, -1], [1, 1, 0, 2], [1, 22, 2, 2], 0]", ""},
                    RuleCase{"[[0, 0, 20, 20], 0]", "no piece type below 20"},
                    RuleCase{"[[0, 0, 1, 1], 0]", ""},
                    RuleCase{"[[0, 0, 0, 0], 0]", "fewer than two pieces"},
                    RuleCase{"[[0, 1, 1, 0], 0]", "piece 0 is not one cluster"},
                    RuleCase{"[[0, 0, 0, 1], 0]", "piece 1 has a single tile"},
                    RuleCase{"[[0, 0, 1, 1], [-1, -1, -1, -1], 0]", "outer row"}));

TEST(PuzzleRulesTest, DiagonalNeighboursFollowTheGridType) {
    // The two diagonals of a 2 x 2 board: which one touches depends on the shifted row.
    const auto faults = [](int gridType) {
        // In grid type 0 row 1 is shifted half a cell to the right, so (0, 1) touches (1, 0) and
        // piece 1 holds together while piece 0 falls apart. Type 1 shifts row 0 instead and
        // reverses this.
        return puzzleFaults(puzzleFrom("[[0, 1], [1, 0], " + std::to_string(gridType) + "]"));
    };
    EXPECT_EQ(faults(0), std::vector<std::string>{"piece 0 is not one cluster"});
    EXPECT_EQ(faults(1), std::vector<std::string>{"piece 1 is not one cluster"});
}

TEST(PuzzleRulesTest, CanonicalTypesIgnoreColours) {
    // The left piece has the higher number in one board and the lower in the other, so renumbering
    // by the order of the values would not make them equal.
    EXPECT_EQ(withCanonicalTypes(puzzleFrom("[[7, 7, 3, 3], 0]")),
              withCanonicalTypes(puzzleFrom("[[1, 1, 12, 12], 0]")));
}

}  // namespace
