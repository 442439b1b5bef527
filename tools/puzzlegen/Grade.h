#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// A puzzle's grade from the solver's search effort: each step up doubles the effort. The
// smallest boards of forced moves grade 1; the hardest boards we make reach about 12.
inline int gradeOf(int64_t effort) {
    const double steps = std::round(std::log2(static_cast<double>(std::max<int64_t>(effort, 1))));
    return std::max(1, static_cast<int>(steps) - 3);
}
