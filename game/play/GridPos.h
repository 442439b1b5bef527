#pragma once

#include <cstddef>
#include <cstdint>

// A board position: `first` is the row (0 at the top, growing downwards), `second` the
// column (0 at the left). Plain value type, shared by the game and the puzzle tools.
struct GridPos {
    int32_t first = 0;
    int32_t second = 0;

    friend bool operator==(const GridPos&, const GridPos&) = default;
};

// Hash for the scene's cell table: (row XOR (column << 1)) >> 1 on unsigned 32-bit words.
struct GridPosHash {
    std::size_t operator()(const GridPos& pos) const noexcept;
};
