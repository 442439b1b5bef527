#pragma once

#include <bitset>
#include <vector>

#include "game/play/GridPos.h"

// Limits and cell values of a puzzle file, as the game reads them.
constexpr int kNoCell = -1;
constexpr int kBlockedCell = 22;
constexpr int kPieceTypeLimit = 20;  // piece types are 0 … 19, one colour each
constexpr int kMaxRows = 10;
constexpr int kMaxColumns = 9;
constexpr int kMaxPositions = kMaxRows * kMaxColumns;

// A set of board positions, indexed row * kMaxColumns + column.
using CellSet = std::bitset<kMaxPositions>;

inline int positionIndex(GridPos pos) {
    return pos.first * kMaxColumns + pos.second;
}
inline GridPos positionAt(int index) {
    return {index / kMaxColumns, index % kMaxColumns};
}

// One puzzle: a rectangle of values (row-major, top row first) and its grid type. In a
// finished puzzle every value that is neither kNoCell nor kBlockedCell is the tile of a piece
// in its solution position.
struct Puzzle {
    int rows = 0;
    int columns = 0;
    int gridType = 0;
    std::vector<int> values;

    Puzzle() = default;
    Puzzle(int rowCount, int columnCount, int type, int fill)
        : rows(rowCount),
          columns(columnCount),
          gridType(type),
          values(static_cast<std::size_t>(rowCount * columnCount), fill) {}

    [[nodiscard]] bool contains(GridPos pos) const {
        return pos.first >= 0 && pos.first < rows && pos.second >= 0 && pos.second < columns;
    }
    [[nodiscard]] int at(GridPos pos) const { return values[index(pos)]; }
    void set(GridPos pos, int value) { values[index(pos)] = value; }

    friend bool operator==(const Puzzle&, const Puzzle&) = default;

  private:
    [[nodiscard]] std::size_t index(GridPos pos) const {
        return static_cast<std::size_t>(pos.first) * static_cast<std::size_t>(columns) +
               static_cast<std::size_t>(pos.second);
    }
};

inline bool isPieceValue(int value) {
    return value != kNoCell && value != kBlockedCell;
}

// The pieces of a puzzle: their types in ascending order and each one's tiles.
struct PieceTiles {
    int type = 0;
    std::vector<GridPos> tiles;  // row-major, the order the game adds them in
};
std::vector<PieceTiles> collectPieces(const Puzzle& puzzle);

// Positions holding a piece tile (the cells a player has to cover).
CellSet freeCells(const Puzzle& puzzle);
