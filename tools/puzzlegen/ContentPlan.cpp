#include "ContentPlan.h"

#include <algorithm>
#include <cmath>

#include "game/play/GridTranslation.h"

namespace {

constexpr int kFirstLevelStages = 12;
constexpr int kLastLevelStages = 30;
constexpr int kFewestWeekStages = 8;
constexpr int kMostWeekStages = 16;

// Weekly puzzles span this part of the curve: harder than the first levels throughout.
constexpr double kWeeklyEasiest = 0.40;
constexpr double kWeeklyHardest = 0.95;

int dithered(double value, Random& random) {
    return static_cast<int>(std::floor(value + random.unit()));
}

int shiftedRows(int rows, int gridType) {
    int count = 0;
    for (int r = 0; r < rows; ++r) {
        count += isShiftedRow(r, gridType) ? 1 : 0;
    }
    return count;
}

// Picks a rectangle that holds the wanted cells with a few gaps to spare, wide rather than
// tall (the board area is wider than high). Returns false when none fits.
bool chooseBoard(PuzzleRecipe& recipe, int cells, int maxRows, int maxColumns, Random& random) {
    std::vector<std::pair<int, int>> options;
    for (int rows = 3; rows <= maxRows; ++rows) {
        for (int columns = std::max(4, rows - 1); columns <= maxColumns; ++columns) {
            const int capacity =
                rows * columns - (recipe.mirrored ? shiftedRows(rows, recipe.gridType) : 0);
            const int gaps = capacity - recipe.blocked - cells;
            if (gaps >= 0 && gaps <= capacity / 5) {
                options.emplace_back(rows, columns);
            }
        }
    }
    if (options.empty()) {
        return false;
    }
    const auto [rows, columns] =
        options[static_cast<std::size_t>(random.below(static_cast<int>(options.size())))];
    recipe.rows = rows;
    recipe.columns = columns;
    recipe.gaps = rows * columns - (recipe.mirrored ? shiftedRows(rows, recipe.gridType) : 0) -
                  recipe.blocked - cells;
    return true;
}

}  // namespace

std::vector<int> levelStageCounts() {
    std::vector<int> counts;
    for (int level = 0; level < kLevelCount; ++level) {
        const double share = static_cast<double>(level) / (kLevelCount - 1);
        counts.push_back(static_cast<int>(
            std::lround(kFirstLevelStages + share * (kLastLevelStages - kFirstLevelStages))));
    }
    return counts;
}

std::vector<int> weekStageCounts() {
    std::vector<int> counts;
    for (int week = 0; week < kWeekCount; ++week) {
        // A fixed, uneven pattern so that neighbouring weeks differ in length.
        counts.push_back(kFewestWeekStages +
                         (week * 5) % (kMostWeekStages - kFewestWeekStages + 1));
    }
    return counts;
}

double campaignProgress(int level, int stage, int stageCount) {
    return (level + static_cast<double>(stage) / stageCount) / kLevelCount;
}

double weeklyProgress(int stage, int stageCount) {
    const double share = stageCount > 1 ? static_cast<double>(stage) / (stageCount - 1) : 0.0;
    return kWeeklyEasiest + share * (kWeeklyHardest - kWeeklyEasiest);
}

PuzzleRecipe recipeAt(double progress, bool firstLevel, Random& random) {
    const double t = std::clamp(progress, 0.0, 1.0);
    PuzzleRecipe recipe;
    recipe.gridType = random.below(2);
    recipe.mirrored = random.chance(0.5);
    recipe.pieces = std::min(12, 3 + dithered(9.0 * t, random));
    recipe.minPieceSize = t < 0.6 ? 3 : 2;
    recipe.maxPieceSize = 5 + (t >= 0.3 ? 1 : 0) + (t >= 0.65 ? 1 : 0);
    recipe.minFreeNeighbours = t < 0.3 ? 2 : 1;
    recipe.blocked = firstLevel ? 0 : 1 + dithered(5.0 * t, random);
    const int cells =
        std::clamp(dithered(recipe.pieces * (4.4 + 0.9 * t), random),
                   recipe.pieces * recipe.minPieceSize, recipe.pieces * recipe.maxPieceSize);
    const int maxColumns = t < 0.15 ? 6 : t < 0.45 ? 7 : t < 0.75 ? 8 : 9;
    const int maxRows = 4 + static_cast<int>(5.0 * t);
    // When nothing fits (a tall piece count on a narrow stretch of the curve), allow one
    // more row and column rather than a jump in board size.
    if (!chooseBoard(recipe, cells, maxRows, maxColumns, random)) {
        recipe.mirrored = false;
        chooseBoard(recipe, cells, std::min(kMaxRows, maxRows + 1),
                    std::min(kMaxColumns, maxColumns + 1), random);
    }
    return recipe;
}

double targetLog2Effort(double progress) {
    return 4.0 + 8.0 * std::clamp(progress, 0.0, 1.0);
}

PuzzleRecipe tutorialRecipe(Random& random) {
    PuzzleRecipe recipe;
    recipe.rows = 3;
    recipe.columns = 6;
    recipe.gridType = random.below(2);
    recipe.mirrored = random.chance(0.5);
    recipe.gaps = random.between(0, 2);
    recipe.pieces = 3;
    recipe.minPieceSize = 4;
    recipe.maxPieceSize = 6;
    return recipe;
}
