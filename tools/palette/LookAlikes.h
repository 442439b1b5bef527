#pragma once

#include <utility>
#include <vector>

namespace tilepalette {

// Tile colours close enough to be taken for one another: under 30 apart
// (CIE76) to normal vision, or under 12 to a viewer with protanopia or
// deuteranopia. Puzzles never put two of them on one board; the tiles'
// symbols tell the rest apart.
inline constexpr double kLookAlikeNormal = 30;
inline constexpr double kLookAlikeColourBlind = 12;

bool tileColoursLookAlike(int first, int second);

// Every such pair (lower colour first), in ascending order.
std::vector<std::pair<int, int>> lookAlikeTileColours();

}  // namespace tilepalette
