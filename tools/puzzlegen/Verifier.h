#pragma once

#include <filesystem>
#include <ostream>

// Re-checks a puzzleFiles folder from scratch: levels.json, weekly_challenges.json and every
// set/N.json (format, rules, a unique solution under the game's drop rule, the tutorial's
// needs for puzzle 1, no duplicates, grades rising over the levels, weeks harder than the
// first levels). Writes one line per puzzle, every fault and a summary to `out`; returns
// the number of faults.
int verifyContent(const std::filesystem::path& folder, std::ostream& out);
