#pragma once

#include <gtest/gtest.h>

#include <string>

#include "PuzzleFile.h"

// A puzzle from its file text; the test fails when the text does not parse.
inline Puzzle puzzleFrom(const std::string& text) {
    std::string error;
    std::optional<Puzzle> puzzle = parsePuzzle(text, error);
    EXPECT_TRUE(puzzle.has_value()) << error;
    return puzzle.value_or(Puzzle{});
}
