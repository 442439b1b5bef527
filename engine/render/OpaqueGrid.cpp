/*
 * Reduces a picture's alpha to one flag per cell, then answers opacity questions from those flags
 * without the pixels. A picture with no opaque cell yields the empty grid, for which both queries
 * return false.
 */
#include "engine/render/OpaqueGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/render/AlphaCells.h"
#include "engine/render/Image.h"

namespace engine {

OpaqueGrid OpaqueGrid::measure(const Image& image) {
    const int width = image.getWidth();
    const int height = image.getHeight();
    if (width <= 0 || height <= 0) {
        return {};
    }
    // Rounds up so a partial last cell counts: 20 texels give 27 / 8 = 3 columns.
    const int columns = (width + kCellTexels - 1) / kCellTexels;
    const int rows = (height + kCellTexels - 1) / kCellTexels;
    OpaqueGrid grid;
    grid.opaque_ = measureAlphaCells(image, kCellTexels, AlphaTest::AllOpaque);
    const bool anyOpaque =
        std::find(grid.opaque_.begin(), grid.opaque_.end(), 1) != grid.opaque_.end();
    if (!anyOpaque) {
        return {};
    }
    grid.width_ = width;
    grid.height_ = height;
    grid.columns_ = columns;
    grid.rows_ = rows;
    return grid;
}

bool OpaqueGrid::isOpaque(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) {
        return false;
    }
    return opaque_[size_t(row) * size_t(columns_) + size_t(column)] != 0;
}

// A sample point outside the image reads its edge texels (clamped), as one
// in the edge cell would.
bool OpaqueGrid::isOpaqueWithin(float left, float top, float right, float bottom) const {
    // Written as negated comparisons so that a NaN edge is refused along with a reversed
    // rectangle.
    if (isEmpty() || !(left <= right) || !(top <= bottom)) {
        return false;
    }
    const auto cellOf = [](float texel, int limit) {
        // Keeps the index inside the grid: with a limit of 20, texel 25 becomes 19 and falls in
        // cell 2.
        const float clamped = std::clamp(texel, 0.0f, float(limit) - 1);
        return int(std::floor(clamped)) / kCellTexels;
    };
    const int firstColumn = cellOf(left, width_);
    const int lastColumn = cellOf(right, width_);
    const int firstRow = cellOf(top, height_);
    const int lastRow = cellOf(bottom, height_);
    for (int row = firstRow; row <= lastRow; ++row) {
        const uint8_t* cells = opaque_.data() + size_t(row) * size_t(columns_);
        // The last column is included, hence the + 1; a single zero flag in the span settles the
        // answer.
        if (std::find(cells + firstColumn, cells + lastColumn + 1, 0) != cells + lastColumn + 1) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
