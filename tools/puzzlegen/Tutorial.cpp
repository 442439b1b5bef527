/*
 * Checks that the first puzzle leaves no room for a wrong drop while the tutorial leads the
 * player. The piece list is checked first, because the later steps pick pieces by position in it.
 * Then the solution places are tested, and finally each possible drop of piece 3 and piece 1 is
 * compared with them.
 */
#include "Tutorial.h"

#include "Placements.h"

namespace {

// The fault messages spell these numbers out, so a change here needs one there too.
constexpr int kFirstPiece = 3;
constexpr int kFirstPieceColumn = 5;
constexpr int kSecondPiece = 1;
constexpr int kSecondPieceRow = 0;

bool touchesColumn(const CellSet& cells, int column) {
    // Scanning the full 10 rows is fine on a smaller board: bits beyond its edge are not set.
    for (int r = 0; r < kMaxRows; ++r) {
        if (cells.test(static_cast<std::size_t>(positionIndex({r, column})))) {
            return true;
        }
    }
    return false;
}

bool touchesRow(const CellSet& cells, int row) {
    for (int c = 0; c < kMaxColumns; ++c) {
        if (cells.test(static_cast<std::size_t>(positionIndex({row, c})))) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<std::string> tutorialFaults(const Puzzle& puzzle) {
    const std::vector<PieceTiles> pieces = collectPieces(puzzle);
    std::vector<int> types;
    for (const PieceTiles& piece : pieces) {
        types.push_back(piece.type);
    }
    // collectPieces sorts by type, so a match also proves that pieces[1] is type 1 and pieces[2]
    // is type 3.
    if (types != std::vector<int>{0, kSecondPiece, kFirstPiece}) {
        return {"the tutorial needs exactly the pieces 0, 1 and 3"};
    }
    std::vector<std::string> faults;
    const PieceTiles& second = pieces[1];
    const PieceTiles& first = pieces[2];
    const CellSet firstCells = solutionCells(first);
    const CellSet secondCells = solutionCells(second);
    if (!touchesColumn(firstCells, kFirstPieceColumn)) {
        faults.emplace_back("piece 3 covers no cell of column 5");
    }
    if (!touchesRow(secondCells, kSecondPieceRow)) {
        faults.emplace_back("piece 1 covers no cell of row 0");
    }
    for (const CellSet& drop : piecePlacements(puzzle, first)) {
        if (drop != firstCells && touchesColumn(drop, kFirstPieceColumn)) {
            faults.emplace_back("piece 3 can be dropped into column 5 off its solution place");
            break;
        }
    }
    for (const CellSet& drop : piecePlacements(puzzle, second)) {
        // Piece 1 comes second, when piece 3 already lies on its solution cells; drops overlapping
        // those cannot happen.
        if (drop != secondCells && (drop & firstCells).none() &&
            touchesRow(drop, kSecondPieceRow)) {
            faults.emplace_back("piece 1 can be dropped into row 0 off its solution place");
            break;
        }
    }
    return faults;
}
