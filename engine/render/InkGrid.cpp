#include "engine/render/InkGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/render/AlphaCells.h"
#include "engine/render/Image.h"

namespace engine {

InkGrid InkGrid::measure(const Image& image, Reach reach) {
    InkGrid grid;
    const int width = image.getWidth();
    const int height = image.getHeight();
    const int columns = (width + kCellTexels - 1) / kCellTexels;
    const int rows = (height + kCellTexels - 1) / kCellTexels;
    if (width < kLeastSideTexels || height < kLeastSideTexels) {
        return grid;
    }
    grid.inked_ = measureAlphaCells(image, kCellTexels, AlphaTest::AnyInk);
    const bool anyEmpty = std::find(grid.inked_.begin(), grid.inked_.end(), 0) != grid.inked_.end();
    if (!anyEmpty) {
        return {};
    }
    grid.width_ = width;
    grid.height_ = height;
    grid.columns_ = columns;
    grid.rows_ = rows;
    grid.measureReach(image, reach);
    return grid;
}

float InkGrid::getReach(int sector) const {
    if (isEmpty() || sector < 0 || sector >= kSectors) {
        return 0;
    }
    return reach_[size_t(sector)];
}

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSectorAngle = 2 * kPi / InkGrid::kSectors;
// A filtered sample reads a texel when it lies less than a texel from the
// texel's centre along both axes: within this of it.
constexpr double kTexelReadRadius = 1.4142136;

}  // namespace

// The circle of `radius` round (x, y) (texels from the image's centre)
// reaches no farther than its far side, and spans at most the angle it
// spans seen from the centre; one that holds the centre reaches into every
// sector.
void InkGrid::reachOut(double x, double y, double radius) {
    const double distance = std::hypot(x, y);
    const auto far = float(distance + radius);
    if (distance <= radius) {
        for (float& reach : reach_) {
            reach = std::max(reach, far);
        }
        return;
    }
    const double angle = std::atan2(y, x);
    const double halfSpan = std::asin(radius / distance);
    const auto first = int(std::floor((angle - halfSpan) / kSectorAngle));
    const auto last = int(std::floor((angle + halfSpan) / kSectorAngle));
    for (int sector = first; sector <= last; ++sector) {
        float& reach = reach_[size_t((sector % kSectors + kSectors) % kSectors)];
        reach = std::max(reach, far);
    }
}

// What lies farthest out in a sector lies on the edge of the ink, so only
// cells with an uninked neighbour (outside the grid counts) matter, each as
// a whole. By texels, the same from the texels on the ink's edge in those
// cells, each as far as a sample reading it can lie; a cell inked all round
// counts whole, grown by what its texels' samples reach beyond it.
void InkGrid::measureReach(const Image& image, Reach reach) {
    const double centreX = width_ / 2.0;
    const double centreY = height_ / 2.0;
    std::vector<uint8_t> edgeCells(inked_.size(), 0);
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy) {
                for (int dx = -1; dx <= 1 && !edge; ++dx) {
                    edge = !isInked(column + dx, row + dy);
                }
            }
            edgeCells[size_t(row) * size_t(columns_) + size_t(column)] =
                isInked(column, row) && edge ? 1 : 0;
        }
    }
    const auto cellReach = [&](int column, int row, double grownBy) {
        const double left = column * kCellTexels;
        const double top = row * kCellTexels;
        const double right = std::min<double>(width_, left + kCellTexels);
        const double bottom = std::min<double>(height_, top + kCellTexels);
        reachOut((left + right) / 2 - centreX, (top + bottom) / 2 - centreY,
                 std::hypot(right - left, bottom - top) / 2 + grownBy);
    };
    reach_.assign(kSectors, 0);
    for (size_t i = 0; i < edgeCells.size(); ++i) {
        if (edgeCells[i] != 0) {
            cellReach(int(i % size_t(columns_)), int(i / size_t(columns_)), 0);
        }
    }
    if (reach == Reach::Cells) {
        return;
    }
    const uint8_t* pixels = image.getData();
    const auto inkAt = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width_ && y < height_ &&
               pixels[(size_t(y) * size_t(width_) + size_t(x)) * 4 + 3] != 0;
    };
    reach_.assign(kSectors, 0);
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            if (!isInked(column, row)) {
                continue;
            }
            if (edgeCells[size_t(row) * size_t(columns_) + size_t(column)] == 0) {
                cellReach(column, row, kTexelReadRadius / 2);
                continue;
            }
            const int right = std::min(width_, (column + 1) * kCellTexels);
            const int bottom = std::min(height_, (row + 1) * kCellTexels);
            for (int y = row * kCellTexels; y < bottom; ++y) {
                for (int x = column * kCellTexels; x < right; ++x) {
                    if (!inkAt(x, y) ||
                        (inkAt(x - 1, y - 1) && inkAt(x, y - 1) && inkAt(x + 1, y - 1) &&
                         inkAt(x - 1, y) && inkAt(x + 1, y) && inkAt(x - 1, y + 1) &&
                         inkAt(x, y + 1) && inkAt(x + 1, y + 1))) {
                        continue;
                    }
                    reachOut(x + 0.5 - centreX, y + 0.5 - centreY, kTexelReadRadius);
                }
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
