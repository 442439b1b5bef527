#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Puzzle.h"

// The three kinds of content files, as text: a puzzle ("set/N.json": rows then grid type),
// the level list ("levels.json") and the weekly lists ("weekly_challenges.json").

std::string puzzleText(const Puzzle& puzzle);
std::string levelsText(const std::vector<int>& stageCounts);
std::string weeksText(const std::vector<std::vector<int>>& weeks);

// The parsers check shape and types strictly and put a reason into `error` on failure.
std::optional<Puzzle> parsePuzzle(const std::string& text, std::string& error);
std::optional<std::vector<int>> parseLevels(const std::string& text, std::string& error);
std::optional<std::vector<std::vector<int>>> parseWeeks(const std::string& text,
                                                        std::string& error);
