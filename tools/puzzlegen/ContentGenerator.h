#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Puzzle.h"

// Everything under puzzleFiles/: the campaign's levels, the weekly lists and the puzzles.
struct ContentSet {
    std::vector<int> stageCounts;         // levels.json, one entry per level
    std::vector<std::vector<int>> weeks;  // weekly_challenges.json, puzzle numbers per week
    std::vector<Puzzle> puzzles;          // puzzle number n is puzzles[n - 1]
};

// Generates the whole set. Each puzzle is drawn from its own stream derived from `seed`, so
// the result does not depend on `threads`. The campaign takes puzzle numbers 1 … total
// stages in level order, the weeks the numbers after it; inside a level or week the stages
// are sorted by search effort, the tutorial's puzzle staying first.
std::optional<ContentSet> generateContent(uint64_t seed, int threads, std::string& error);
