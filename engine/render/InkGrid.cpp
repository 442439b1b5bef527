#include "engine/render/InkGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Image.h"

namespace engine {

InkGrid InkGrid::measure(const Image& image) {
    InkGrid grid;
    const int width = image.getWidth();
    const int height = image.getHeight();
    const int columns = (width + kCellTexels - 1) / kCellTexels;
    const int rows = (height + kCellTexels - 1) / kCellTexels;
    if (width < kLeastSideTexels || height < kLeastSideTexels) {
        return grid;
    }
    // Per texel row, which cell columns see ink (widened sideways); then each
    // cell row gathers the texel rows it sees (widened up and down). The
    // alpha bytes are OR-ed without branches: one pass over the pixels.
    std::vector<uint8_t> rowInk(size_t(height) * size_t(columns), 0);
    const uint8_t* pixels = image.getData();
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + size_t(y) * size_t(width) * 4;
        uint8_t* ink = rowInk.data() + size_t(y) * size_t(columns);
        for (int c = 0; c < columns; ++c) {
            const int from = std::max(0, c * kCellTexels - 1);
            const int to = std::min(width, (c + 1) * kCellTexels + 1);
            uint8_t alpha = 0;
            for (int x = from; x < to; ++x) {
                alpha |= row[size_t(x) * 4 + 3];
            }
            ink[c] = alpha != 0 ? 1 : 0;
        }
    }
    grid.inked_.assign(size_t(rows) * size_t(columns), 0);
    bool anyEmpty = false;
    for (int r = 0; r < rows; ++r) {
        const int top = std::max(0, r * kCellTexels - 1);
        const int bottom = std::min(height, (r + 1) * kCellTexels + 1);
        uint8_t* cells = grid.inked_.data() + size_t(r) * size_t(columns);
        for (int y = top; y < bottom; ++y) {
            const uint8_t* ink = rowInk.data() + size_t(y) * size_t(columns);
            for (int c = 0; c < columns; ++c) {
                cells[c] |= ink[c];
            }
        }
        anyEmpty = anyEmpty || std::find(cells, cells + columns, 0) != cells + columns;
    }
    if (!anyEmpty) {
        return {};
    }
    grid.width_ = width;
    grid.height_ = height;
    grid.columns_ = columns;
    grid.rows_ = rows;
    return grid;
}

float InkGrid::getReach(int sector) const {
    if (isEmpty() || sector < 0 || sector >= kSectors) {
        return 0;
    }
    if (reach_.empty()) {
        computeReach();
    }
    return reach_[size_t(sector)];
}

// Each inked cell lies within the circle round its centre through its
// corners: seen from the image's centre it spans at most the angle that
// circle spans, and reaches no farther than its far side. A cell that
// circle holds the image's centre in reaches into every sector.
void InkGrid::computeReach() const {
    constexpr double kPi = 3.14159265358979323846;
    constexpr double kSectorAngle = 2 * kPi / kSectors;
    reach_.assign(kSectors, 0);
    const double centreX = width_ / 2.0;
    const double centreY = height_ / 2.0;
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            if (!isInked(column, row)) {
                continue;
            }
            const double left = column * kCellTexels;
            const double top = row * kCellTexels;
            const double right = std::min<double>(width_, left + kCellTexels);
            const double bottom = std::min<double>(height_, top + kCellTexels);
            const double dx = (left + right) / 2 - centreX;
            const double dy = (top + bottom) / 2 - centreY;
            const double halfDiagonal = std::hypot(right - left, bottom - top) / 2;
            const double distance = std::hypot(dx, dy);
            const auto far = float(distance + halfDiagonal);
            if (distance <= halfDiagonal) {
                for (float& reach : reach_) {
                    reach = std::max(reach, far);
                }
                continue;
            }
            const double angle = std::atan2(dy, dx);
            const double halfSpan = std::asin(halfDiagonal / distance);
            const auto first = int(std::floor((angle - halfSpan) / kSectorAngle));
            const auto last = int(std::floor((angle + halfSpan) / kSectorAngle));
            for (int sector = first; sector <= last; ++sector) {
                float& reach = reach_[size_t((sector % kSectors + kSectors) % kSectors)];
                reach = std::max(reach, far);
            }
        }
    }
}

bool InkGrid::isInked(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) {
        return false;
    }
    return inked_[size_t(row) * size_t(columns_) + size_t(column)] != 0;
}

}  // namespace engine
