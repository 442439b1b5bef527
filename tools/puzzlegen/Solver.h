#pragma once

#include <cstdint>
#include <vector>

#include "Puzzle.h"

// What the exact-cover search found for a puzzle: every piece placed once, every cell covered
// once. The search stops after `solutionLimit` solutions, so a count equal to the limit means
// "at least that many".
struct SolveResult {
    int solutions = 0;
    // Placements tried; with the most-constrained-first choice a puzzle of forced moves only
    // costs one node per piece.
    int64_t nodes = 0;
    // Placements looked at while choosing where to branch, summed over all nodes: the
    // solver's search effort. It grows with the options on the board and with the guessing.
    int64_t effort = 0;
    // The first solution found, as a board of piece types (blocked cells and gaps as given).
    Puzzle firstSolution;
};

// Covers the board's cells (every position holding a piece value) with the given pieces, each
// placed once by the game's drop rule. `firstSolution` holds the pieces' types.
SolveResult solveBoard(const Puzzle& board, const std::vector<PieceTiles>& pieces,
                       int solutionLimit = 2);

// A puzzle with its own pieces: the question every shipped puzzle must answer with 1.
SolveResult solvePuzzle(const Puzzle& puzzle, int solutionLimit = 2);
