#pragma once

#include <map>
#include <string>
#include <vector>

#include "PngFile.h"

// Frames of the built game sheets as the game shows them: upright, at their source
// size, transparent where the packer trimmed them. For content tests that look at the
// pixels a player sees.
std::map<std::string, artgen::RgbaImage> loadSheetFrames(const std::vector<std::string>& names);
