#pragma once

#include <array>

#include "game/play/GridPos.h"

// The six neighbours of a cell of a non-negative row in the offset-row layout (some may lie
// outside the board): left, right, the two above and the two below.
std::array<GridPos, 6> hexNeighbours(GridPos pos, int gridType);
