/*
 * Checks a board against the static rules and brings its piece types into a comparable form.
 * puzzleFaults gathers the broken rules instead of stopping at the first, so one run shows what
 * has to change. Neither function solves anything or changes its input.
 */
#include "PuzzleRules.h"

#include <map>
#include <sstream>

#include "PieceShape.h"

namespace {

std::string describeValueAt(int value, GridPos pos) {
    std::ostringstream text;
    text << "value " << value << " at (" << pos.first << ", " << pos.second
         << ") is no piece type below " << kPieceTypeLimit;
    return text.str();
}

// Blocked cells count as cells here; just gaps leave a row empty.
bool rowHasCell(const Puzzle& puzzle, int row) {
    for (int c = 0; c < puzzle.columns; ++c) {
        if (puzzle.at({row, c}) != kNoCell) {
            return true;
        }
    }
    return false;
}

bool columnHasCell(const Puzzle& puzzle, int column) {
    for (int r = 0; r < puzzle.rows; ++r) {
        if (puzzle.at({r, column}) != kNoCell) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<std::string> puzzleFaults(const Puzzle& puzzle) {
    std::vector<std::string> faults;
    for (int r = 0; r < puzzle.rows; ++r) {
        for (int c = 0; c < puzzle.columns; ++c) {
            const int value = puzzle.at({r, c});
            // isPieceValue merely excludes gaps and blocked cells, so values such as 21 or -2 get
            // this far. collectPieces below still groups them as pieces, and they can cause
            // further lines.
            if (isPieceValue(value) && (value < 0 || value >= kPieceTypeLimit)) {
                faults.push_back(describeValueAt(value, {r, c}));
            }
        }
    }
    const std::vector<PieceTiles> pieces = collectPieces(puzzle);
    if (pieces.size() < 2) {
        faults.emplace_back("fewer than two pieces");
    }
    for (const PieceTiles& piece : pieces) {
        const std::string name = "piece " + std::to_string(piece.type);
        if (piece.tiles.size() < 2) {
            faults.push_back(name + " has a single tile");
        } else if (!isConnected(piece.tiles, puzzle.gridType)) {
            // A single tile is reported above and skips this test, which it would pass.
            faults.push_back(name + " is not one cluster");
        }
    }
    if (!rowHasCell(puzzle, 0) || !rowHasCell(puzzle, puzzle.rows - 1) ||
        !columnHasCell(puzzle, 0) || !columnHasCell(puzzle, puzzle.columns - 1)) {
        faults.emplace_back("an outer row or column holds no cell");
    }
    return faults;
}

// The row 7 7 3 7 becomes 0 0 1 0, and so does 2 2 9 2.
Puzzle withCanonicalTypes(const Puzzle& puzzle) {
    Puzzle result = puzzle;
    std::map<int, int> renumbered;
    for (int& value : result.values) {
        if (isPieceValue(value)) {
            // The map's size is read before the insertion, so the first type seen gets 0; a known
            // type keeps its earlier number.
            value =
                renumbered.try_emplace(value, static_cast<int>(renumbered.size())).first->second;
        }
    }
    return result;
}
