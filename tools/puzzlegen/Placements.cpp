/*
 * Slides a piece over the empty board and lists, as bit sets, the distinct places where it fits.
 * The solver branches on these sets, and the tutorial check compares them with the piece's own
 * solution set.
 */
#include "Placements.h"

#include <unordered_set>

#include "game/play/GridTranslation.h"

std::vector<CellSet> piecePlacements(const Puzzle& puzzle, const PieceTiles& piece) {
    const CellSet cells = freeCells(puzzle);
    std::vector<CellSet> placements;
    std::unordered_set<CellSet> seen;
    for (const GridPos& grabbed : piece.tiles) {
        for (int index = 0; index < kMaxPositions; ++index) {
            if (!cells.test(static_cast<std::size_t>(index))) {
                continue;
            }
            const GridPos target = positionAt(index);
            CellSet landed;
            bool fits = true;
            for (const GridPos& tile : piece.tiles) {
                const GridPos pos = translateTile(tile, grabbed, target, puzzle.gridType);
                // contains has to come first: (0, 9) has the same index as (1, 0), so a tile off
                // the board could otherwise pass as a free cell.
                if (!puzzle.contains(pos) ||
                    !cells.test(static_cast<std::size_t>(positionIndex(pos)))) {
                    fits = false;
                    break;
                }
                landed.set(static_cast<std::size_t>(positionIndex(pos)));
            }
            // Different grabbed tiles can lead to the same landing; only the first is kept.
            if (fits && seen.insert(landed).second) {
                placements.push_back(landed);
            }
        }
    }
    return placements;
}

CellSet solutionCells(const PieceTiles& piece) {
    CellSet cells;
    for (const GridPos& tile : piece.tiles) {
        cells.set(static_cast<std::size_t>(positionIndex(tile)));
    }
    return cells;
}
