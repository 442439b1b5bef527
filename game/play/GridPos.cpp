/*
 * Hashes a board position; rows 0 and 1 of one column share a hash, so equality separates them.
 */
#include "game/play/GridPos.h"

std::size_t GridPosHash::operator()(const GridPos& pos) const noexcept {
    const auto row = static_cast<uint32_t>(pos.first);
    const auto column = static_cast<uint32_t>(pos.second);
    return static_cast<std::size_t>((row ^ (column << 1)) >> 1);
}
