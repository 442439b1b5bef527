/*
 * Blurs a Cairo image surface in place by averaging a sliding window over its pixels, three times
 * along the rows and columns. The surface function turns sigma into one radius and feeds lines to
 * the box pass, which copies a line to a shared scratch buffer before overwriting it. Pixels
 * beyond the ends count as zero, so content fades at the borders.
 */
#include "Blur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace artgen {

namespace {

// One box pass of radius r along a line of n pixels, `step` words apart.
void boxLine(std::uint32_t* line, int n, int step, int r, std::vector<std::uint32_t>& scratch) {
    scratch.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        scratch[static_cast<size_t>(i)] = line[static_cast<std::ptrdiff_t>(i) * step];
    }
    unsigned sum[4] = {0, 0, 0, 0};
    auto add = [&](std::uint32_t p, int sign) {
        for (int c = 0; c < 4; ++c) {
            // A subtraction wraps as unsigned, but the total still comes out exact because each
            // value removed was added earlier.
            sum[c] += static_cast<unsigned>(sign * static_cast<int>((p >> (8 * c)) & 0xff));
        }
    };
    auto at = [&](int i) -> std::uint32_t {
        return i < 0 || i >= n ? 0u : scratch[static_cast<size_t>(i)];
    };
    for (int i = -r; i <= r; ++i) {
        add(at(i), 1);
    }
    const auto width = static_cast<unsigned>(2 * r + 1);
    for (int i = 0; i < n; ++i) {
        std::uint32_t out = 0;
        for (int c = 0; c < 4; ++c) {
            // Adding half the width rounds to nearest: at radius 1 a sum of 5 gives (5 + 1) / 3 =
            // 2. The average cannot pass 255, so no channel spills into its neighbour.
            out |= ((sum[c] + width / 2) / width) << (8 * c);
        }
        line[static_cast<std::ptrdiff_t>(i) * step] = out;
        add(at(i + r + 1), 1);
        add(at(i - r), -1);
    }
}

}  // namespace

void blurSurface(cairo_surface_t* surface, double sigma) {
    if (sigma <= 0.3) {
        return;
    }
    cairo_surface_flush(surface);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    // Cairo gives the stride in bytes; the pixel pointer steps in four-byte words.
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    // Box width for three passes giving this sigma: w = sqrt(12 sigma^2 / 3 + 1).
    const int r = std::max(
        1, static_cast<int>(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0)));
    std::vector<std::uint32_t> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            boxLine(data + static_cast<std::ptrdiff_t>(y) * stride, w, 1, r, scratch);
        }
        for (int x = 0; x < w; ++x) {
            boxLine(data + x, h, stride, r, scratch);
        }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace artgen
