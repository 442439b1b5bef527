/*
 * Carries a tile over by its offset from the grabbed tile, then corrects the column where row
 * parity flips.
 */
#include "game/play/GridTranslation.h"

int rowParity(int row, int gridType) {
    return (row + gridType) % 2;
}

bool isShiftedRow(int row, int gridType) {
    return rowParity(row, gridType) == 1;
}

GridPos translateTile(GridPos tile, GridPos grabbed, GridPos target, int gridType) {
    GridPos landed{target.first + (tile.first - grabbed.first),
                   target.second + (tile.second - grabbed.second)};
    const int tileParity = rowParity(tile.first, gridType);
    const int landedParity = rowParity(landed.first, gridType);
    // Grid type 0, tile (1,0), grabbed (0,0), target (1,0): the plain offset gives (2,0), but
    // parity flips and the grabbed row is unshifted, so the result is (2,1).
    if (tileParity != landedParity) {
        if (landedParity == 1) {
            landed.second -= 1;
        }
        if (rowParity(grabbed.first, gridType) == 0) {
            landed.second += 1;
        }
    }
    return landed;
}
