/*
 * Turns the rectangle of values into the two views the other code works on: tiles grouped by piece
 * type, and a bit set of the cells to cover.
 */
#include "Puzzle.h"

#include <map>

std::vector<PieceTiles> collectPieces(const Puzzle& puzzle) {
    // The ordered map yields ascending types; tutorialFaults relies on that order.
    std::map<int, PieceTiles> byType;
    for (int r = 0; r < puzzle.rows; ++r) {
        for (int c = 0; c < puzzle.columns; ++c) {
            const int value = puzzle.at({r, c});
            if (isPieceValue(value)) {
                PieceTiles& piece = byType[value];
                piece.type = value;
                piece.tiles.push_back({r, c});
            }
        }
    }
    std::vector<PieceTiles> pieces;
    for (auto& [type, piece] : byType) {
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

CellSet freeCells(const Puzzle& puzzle) {
    CellSet cells;
    for (int r = 0; r < puzzle.rows; ++r) {
        for (int c = 0; c < puzzle.columns; ++c) {
            if (isPieceValue(puzzle.at({r, c}))) {
                // The index uses kMaxColumns, not puzzle.columns: on a 5-column board (1, 0) is
                // bit 9 but entry 5 of `values`.
                cells.set(static_cast<std::size_t>(positionIndex({r, c})));
            }
        }
    }
    return cells;
}
