#include "engine/render/OpaqueGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Image.h"

namespace engine {

OpaqueGrid OpaqueGrid::measure(const Image& image) {
    const int width = image.getWidth();
    const int height = image.getHeight();
    if (width <= 0 || height <= 0) {
        return {};
    }
    const int columns = (width + kCellTexels - 1) / kCellTexels;
    const int rows = (height + kCellTexels - 1) / kCellTexels;
    // Per texel row, which cell columns read only opaque texels (widened
    // sideways); then each cell row gathers the texel rows it reads (widened
    // up and down). The alpha bytes are AND-ed without branches.
    std::vector<uint8_t> rowOpaque(size_t(height) * size_t(columns), 0);
    const uint8_t* pixels = image.getData();
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + size_t(y) * size_t(width) * 4;
        uint8_t* opaque = rowOpaque.data() + size_t(y) * size_t(columns);
        for (int c = 0; c < columns; ++c) {
            const int from = std::max(0, c * kCellTexels - 1);
            const int to = std::min(width, (c + 1) * kCellTexels + 1);
            uint8_t alpha = 255;
            for (int x = from; x < to; ++x) {
                alpha &= row[size_t(x) * 4 + 3];
            }
            opaque[c] = alpha == 255 ? 1 : 0;
        }
    }
    OpaqueGrid grid;
    grid.opaque_.assign(size_t(rows) * size_t(columns), 1);
    bool anyOpaque = false;
    for (int r = 0; r < rows; ++r) {
        const int top = std::max(0, r * kCellTexels - 1);
        const int bottom = std::min(height, (r + 1) * kCellTexels + 1);
        uint8_t* cells = grid.opaque_.data() + size_t(r) * size_t(columns);
        for (int y = top; y < bottom; ++y) {
            const uint8_t* opaque = rowOpaque.data() + size_t(y) * size_t(columns);
            for (int c = 0; c < columns; ++c) {
                cells[c] &= opaque[c];
            }
        }
        anyOpaque = anyOpaque || std::find(cells, cells + columns, 1) != cells + columns;
    }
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
    if (isEmpty() || !(left <= right) || !(top <= bottom)) {
        return false;
    }
    const auto cellOf = [](float texel, int limit) {
        const float clamped = std::clamp(texel, 0.0f, float(limit) - 1);
        return int(std::floor(clamped)) / kCellTexels;
    };
    const int firstColumn = cellOf(left, width_);
    const int lastColumn = cellOf(right, width_);
    const int firstRow = cellOf(top, height_);
    const int lastRow = cellOf(bottom, height_);
    for (int row = firstRow; row <= lastRow; ++row) {
        const uint8_t* cells = opaque_.data() + size_t(row) * size_t(columns_);
        if (std::find(cells + firstColumn, cells + lastColumn + 1, 0) != cells + lastColumn + 1) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
