#pragma once

#include <string>
#include <vector>

#include "Puzzle.h"

// The first stage is played with the tutorial, which hands out pieces 3 and then 1 and
// accepts any drop of piece 3 touching column 5, then any drop of piece 1 touching row 0.
// So the puzzle holds exactly pieces 0, 1 and 3, the solution has piece 3 in column 5 and
// piece 1 in row 0, and each of those accepted drops can only be the solution's own (a wrong
// one would leave the new player a board that cannot be finished). One line per broken rule.
std::vector<std::string> tutorialFaults(const Puzzle& puzzle);
