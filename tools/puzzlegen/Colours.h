#pragma once

#include <string>
#include <vector>

#include "Puzzle.h"

// Look-alike tile colours (the shared tile palette's) never share a board: a
// player told two pieces apart by colour, and the close pairs — to normal
// vision or to a colour-blind eye — would leave only the symbols.

// Renames piece types so that no two on the board look alike, keeping as many
// pieces' types as it can: the pieces' own types in ascending order as far as
// none looks like one kept, the others from the lowest free types that look
// like none. Shapes, and so the solution and its uniqueness, stay as they are.
// A board that no colours fit (more pieces than colours to spare) is left as
// it is.
void keepLookAlikesApart(Puzzle& puzzle);

// One line per look-alike pair on the board.
std::vector<std::string> lookAlikeFaults(const Puzzle& puzzle);
