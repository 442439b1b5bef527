#pragma once

#include <utility>
#include <vector>

#include "game/play/GridPos.h"

// A piece's shape up to translation: its tiles as sorted (row, half-cell x) offsets from its
// top-left tile. Two pieces with equal shapes fit each other's places.
std::vector<std::pair<int, int>> normalisedShape(const std::vector<GridPos>& tiles, int gridType);

// The tiles form one cluster under hex adjacency.
bool isConnected(const std::vector<GridPos>& tiles, int gridType);
