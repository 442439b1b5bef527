#include "HexNeighbours.h"

#include "game/play/GridTranslation.h"

std::array<GridPos, 6> hexNeighbours(GridPos pos, int gridType) {
    const int r = pos.first;
    const int c = pos.second;
    // A shifted row sits half a cell right, so its neighbours above and below are c and c + 1.
    const int left = isShiftedRow(r, gridType) ? c : c - 1;
    return {{{r, c - 1},
             {r, c + 1},
             {r - 1, left},
             {r - 1, left + 1},
             {r + 1, left},
             {r + 1, left + 1}}};
}
