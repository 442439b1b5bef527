#pragma once

#include <string>
#include <vector>

#include "Puzzle.h"

// The rules every puzzle we ship keeps, apart from the unique solution (the solver's job):
// values are gaps, blocked cells or piece types below 20; at least two pieces; every piece
// one cluster of two or more tiles; no empty outer row or column. One line per broken rule.
std::vector<std::string> puzzleFaults(const Puzzle& puzzle);

// The same board with piece types renumbered in order of first appearance, so that two
// puzzles differing only in colours compare equal.
Puzzle withCanonicalTypes(const Puzzle& puzzle);
