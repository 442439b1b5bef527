#pragma once

#include <optional>

#include "Puzzle.h"
#include "Random.h"

// What a puzzle is to look like; drawPuzzle makes a board and cuts it into pieces to fit.
struct PuzzleRecipe {
    int rows = 3;
    int columns = 5;
    int gridType = 0;
    bool mirrored = false;  // shifted rows one cell shorter, shape and blocks mirror-symmetric
    int gaps = 0;           // positions of the rectangle left without a cell (about)
    int blocked = 0;        // fixed blocked tiles (about, when mirrored)
    int pieces = 3;
    int minPieceSize = 3;
    int maxPieceSize = 5;
    int minFreeNeighbours = 2;  // every cell to cover touches at least this many others
};

// One random candidate: a board whose cells form one connected region, cut into connected
// pieces of distinct shapes and distinct types below 20. Whether the solution is unique is
// for the solver to tell. Returns nothing when the draw failed; the caller draws again.
std::optional<Puzzle> drawPuzzle(const PuzzleRecipe& recipe, Random& random);
