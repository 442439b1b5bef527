#pragma once

#include <vector>

#include "Puzzle.h"

// Every distinct set of cells a piece can be dropped on in the empty board: the game's drop
// rule (translateTile, no rotation), tried with each of its tiles as the grabbed one and
// every board cell as the target; a drop counts when all tiles land on cells to be covered.
std::vector<CellSet> piecePlacements(const Puzzle& puzzle, const PieceTiles& piece);

// The cells that piece covers in the puzzle's own solution.
CellSet solutionCells(const PieceTiles& piece);
