#pragma once

#include "engine/base/Types.h"

// Geometry of the hex board in the board node's coordinates (origin at its
// lower-left corner, y up). Cells and tiles are pointy-topped, 90 x 104 points.
namespace BoardLayout {

inline constexpr float kPitchX = 90;
inline constexpr float kHalfShift = 45;
inline constexpr float kPitchY = 78;
inline constexpr float kHexWidth = 90;
inline constexpr float kHexHeight = 104;
// A tile sits this far above its cell's node position; the cell shadow this far below.
inline constexpr float kTileLift = 8;
inline constexpr float kCellShadowDrop = 16;
// The drop target rectangle is the central half of a cell in each direction.
inline constexpr float kDropRectWidth = 45;
inline constexpr float kDropRectHeight = 52;

inline float gridWidth(int columns) {
    return float(columns) * kPitchX + kHalfShift;
}
inline float gridHeight(int rows) {
    return float(rows - 1) * kPitchY + kHexHeight;
}

// Node position of the first cell of an unshifted top row, with the grid centred.
inline engine::Vec2 gridOrigin(engine::Size board, int rows, int columns) {
    return {(board.width - gridWidth(columns)) * 0.5f + kHalfShift,
            board.height - ((board.height - gridHeight(rows)) * 0.5f + kHexHeight * 0.5f)};
}

// Node position of cell (row, column); `parity` is 1 for a shifted row.
inline engine::Vec2 cellPosition(engine::Vec2 origin, int row, int column, int parity) {
    return {origin.x + kPitchX * float(column) + kHalfShift * float(parity),
            origin.y - kPitchY * float(row)};
}

// The 45 x 52 rectangle centred in a bounding box.
inline engine::Rect resizedHexRect(const engine::Rect& box) {
    return {box.origin.x + (box.size.width - kDropRectWidth) * 0.5f,
            box.origin.y + (box.size.height - kDropRectHeight) * 0.5f, kDropRectWidth,
            kDropRectHeight};
}

}  // namespace BoardLayout
