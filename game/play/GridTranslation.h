#pragma once

#include "game/play/GridPos.h"

// The offset-row rules of the hex board. Grid type 0 shifts the odd rows half a cell to the
// right, grid type 1 the even rows. Pure functions; the game and the puzzle tools must agree
// on them exactly, so both use this code.

// The signed remainder of (row + gridType) by 2: 1 for a shifted row, 0 for an unshifted one,
// and -1 for an odd sum below zero (such a row never counts as shifted).
int rowParity(int row, int gridType);

bool isShiftedRow(int row, int gridType);

// Where `tile` of a piece lands when the piece's `grabbed` tile is dropped on `target`. Both
// tiles are given in their solution positions; the result keeps the piece's shape.
GridPos translateTile(GridPos tile, GridPos grabbed, GridPos target, int gridType);
