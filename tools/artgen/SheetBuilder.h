#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "FrameCatalog.h"
#include "SheetPlist.h"

namespace artgen {

inline constexpr int kMaxSheetSide = 2048;

struct DrawnFrame {
    const FrameSpec* spec = nullptr;
    const Bitmap* pixels = nullptr;
};

struct BuiltSheet {
    SheetDescription description;
    Bitmap image;
};

// Trims the frames (those that may be), packs them into the smallest power-of-two sheet
// up to 2048 x 2048 that holds them all, and copies their pixels in, each with its edge
// pixels repeated once around it so filtering never reads a neighbour. Frames stay in the
// given order in the description. Nothing, with the reason in `error`, when they do not fit.
std::optional<BuiltSheet> buildSheet(const std::string& textureFileName,
                                     const std::vector<DrawnFrame>& frames, std::string* error);

}  // namespace artgen
