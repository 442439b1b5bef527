/*
 * Softens a glyph by spreading its coverage with a bell-shaped kernel. blurGlyph copies the glyph
 * into a larger grid of floats, runs convolve along x and then along y, and rounds back to bytes.
 * Two one-dimensional passes give the same result as one square kernel for far less work: 2 × (2r
 * + 1) samples a pixel instead of (2r + 1)².
 */
#include "engine/text/GlyphBlur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Needs radius > 0, as sigma would otherwise be 0 and the division undefined; blurGlyph returns
// early for that case. Radius 2 gives sigma 1 and weights of about 0.054, 0.244, 0.403, 0.244,
// 0.054.
std::vector<float> gaussianKernel(int radius) {
    const float sigma = static_cast<float>(radius) / 2.0f;
    std::vector<float> kernel(2 * size_t(radius) + 1);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const float weight = std::exp(-static_cast<float>(i * i) / (2 * sigma * sigma));
        kernel[size_t(i + radius)] = weight;
        sum += weight;
    }
    // Weights that add up to 1 keep a solid area at its full coverage.
    for (float& weight : kernel) {
        weight /= sum;
    }
    return kernel;
}

// One pass along x (step 1) or y (step = width) over a width × height grid.
std::vector<float> convolve(const std::vector<float>& source, int width, int height,
                            const std::vector<float>& kernel, bool alongX) {
    const int radius = static_cast<int>(kernel.size() / 2);
    std::vector<float> result(source.size(), 0.0f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            for (int k = -radius; k <= radius; ++k) {
                const int sx = alongX ? x + k : x;
                const int sy = alongX ? y : y + k;
                // Samples beyond the edge count as 0. The margin blurGlyph adds means no ink is
                // lost there.
                if (sx >= 0 && sx < width && sy >= 0 && sy < height) {
                    sum += source[size_t(sy) * size_t(width) + size_t(sx)] *
                           kernel[size_t(k + radius)];
                }
            }
            result[size_t(y) * size_t(width) + size_t(x)] = sum;
        }
    }
    return result;
}

}  // namespace

GlyphBitmap blurGlyph(const GlyphBitmap& glyph, int radius) {
    if (radius <= 0 || glyph.width == 0 || glyph.height == 0) {
        return glyph;
    }
    GlyphBitmap result;
    result.width = glyph.width + 2 * radius;
    result.height = glyph.height + 2 * radius;
    // Moving the corner out by the radius keeps the ink in place around the pen: a 10 × 12 glyph
    // with radius 3 becomes 16 × 18, with left 3 less and top 3 more.
    result.left = glyph.left - radius;
    result.top = glyph.top + radius;

    std::vector<float> grid(size_t(result.width) * size_t(result.height), 0.0f);
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            grid[size_t(y + radius) * size_t(result.width) + size_t(x + radius)] =
                glyph.coverage[size_t(y) * size_t(glyph.width) + size_t(x)];
        }
    }
    const std::vector<float> kernel = gaussianKernel(radius);
    // Floats are kept between the passes so rounding happens once, at the end.
    grid = convolve(grid, result.width, result.height, kernel, true);
    grid = convolve(grid, result.width, result.height, kernel, false);

    result.coverage.resize(grid.size());
    std::transform(grid.begin(), grid.end(), result.coverage.begin(), [](float value) {
        return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
    });
    return result;
}

}  // namespace engine
