/*
 * Reduces an image's alpha to a coarse grid of flags in two steps. Texels are first folded
 * sideways into one flag per cell column for each texel row, then those rows are folded vertically
 * into cells. Both steps use the same operator, so the result equals scanning each widened cell
 * whole.
 */
#include "engine/render/AlphaCells.h"

#include <algorithm>

#include "engine/render/Image.h"

namespace engine {

namespace {

// Ink ORs alpha bytes and rows, opacity ANDs them.
template <AlphaTest kTest>
std::vector<uint8_t> measure(const Image& image, int cellTexels) {
    constexpr bool kAll = kTest == AlphaTest::AllOpaque;
    const int width = image.getWidth();
    const int height = image.getHeight();
    // Rounds up so a partial last cell still counts: 20 texels in cells of 8 give (20 + 7) / 8 = 3
    // columns. cellTexels must be above zero.
    const int columns = (width + cellTexels - 1) / cellTexels;
    const int rows = (height + cellTexels - 1) / cellTexels;
    // Per texel row, which cell columns pass (widened sideways); then each
    // cell row gathers the texel rows it reads (widened up and down).
    std::vector<uint8_t> rowCells(size_t(height) * size_t(columns), 0);
    const uint8_t* pixels = image.getData();
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + size_t(y) * size_t(width) * 4;
        uint8_t* passes = rowCells.data() + size_t(y) * size_t(columns);
        for (int c = 0; c < columns; ++c) {
            const int from = std::max(0, c * cellTexels - 1);
            // Exclusive end: with width 20 and cells of 8, cell 1 reads texels 7 to 16 and cell 2
            // reads 15 to 19.
            const int to = std::min(width, (c + 1) * cellTexels + 1);
            uint8_t alpha = kAll ? 255 : 0;
            for (int x = from; x < to; ++x) {
                const uint8_t texel = row[size_t(x) * 4 + 3];
                alpha = kAll ? uint8_t(alpha & texel) : uint8_t(alpha | texel);
            }
            passes[c] = (kAll ? alpha == 255 : alpha != 0) ? 1 : 0;
        }
    }
    // Starts at the value that leaves the operator's result unchanged: 1 for AND, 0 for OR.
    std::vector<uint8_t> cells(size_t(rows) * size_t(columns), kAll ? 1 : 0);
    for (int r = 0; r < rows; ++r) {
        const int top = std::max(0, r * cellTexels - 1);
        const int bottom = std::min(height, (r + 1) * cellTexels + 1);
        uint8_t* row = cells.data() + size_t(r) * size_t(columns);
        for (int y = top; y < bottom; ++y) {
            const uint8_t* passes = rowCells.data() + size_t(y) * size_t(columns);
            for (int c = 0; c < columns; ++c) {
                row[c] = kAll ? uint8_t(row[c] & passes[c]) : uint8_t(row[c] | passes[c]);
            }
        }
    }
    return cells;
}

}  // namespace

std::vector<uint8_t> measureAlphaCells(const Image& image, int cellTexels, AlphaTest test) {
    return test == AlphaTest::AllOpaque ? measure<AlphaTest::AllOpaque>(image, cellTexels)
                                        : measure<AlphaTest::AnyInk>(image, cellTexels);
}

}  // namespace engine
