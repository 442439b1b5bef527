#pragma once

namespace artgen {

// The second word of the home title (the string tables' "kHummle" in every language),
// which the buzz effect redraws. The content test holds the tables to it.
inline constexpr const char* kTitleWord = "Work";

}  // namespace artgen
