#pragma once

#include <string>
#include <vector>

#include "Canvas.h"

namespace artgen {

struct ContactEntry {
    std::string name;
    const Bitmap* pixels = nullptr;
};

struct ContactGroup {
    std::string title;
    std::vector<ContactEntry> entries;
};

// A review image: every frame scaled into a cell on the game's brown ground, its name
// under it, one titled block per sheet.
Bitmap drawContactSheet(const std::vector<ContactGroup>& groups);

}  // namespace artgen
