/*
 * Finds the visible part of a bitmap and cuts it out. opaqueBounds scans the alpha in the top byte
 * of each pixel and then evens out the margin on each axis; crop copies a rectangle, which must
 * lie inside the bitmap, row by row.
 */
#include "Trim.h"

#include <algorithm>

namespace artgen {

namespace {

// Grows [lo, lo + len) inside [0, full) until full - len is even.
void evenMargin(int full, int* lo, int* len) {
    // The centres differ by lo + len/2 - full/2, which is whole only for an even margin: full 10,
    // lo 3, len 5 becomes len 6 and a shift of 1.
    if ((full - *len) % 2 == 0) {
        return;
    }
    if (*lo + *len < full) {
        ++*len;
    } else {
        // An odd margin is at least 1, so with no room at the far end lo is above 0.
        --*lo;
        ++*len;
    }
}

}  // namespace

IntRect opaqueBounds(const Bitmap& b) {
    int minX = b.width;
    int minY = b.height;
    int maxX = -1;
    int maxY = -1;
    for (int y = 0; y < b.height; ++y) {
        const std::uint32_t* row = b.argb.data() + static_cast<size_t>(y) * b.width;
        for (int x = 0; x < b.width; ++x) {
            if ((row[x] >> 24) != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0) {
        int w = std::min(2, b.width);
        int h = std::min(2, b.height);
        return {(b.width - w) / 2, (b.height - h) / 2, w, h};
    }
    IntRect r{minX, minY, maxX - minX + 1, maxY - minY + 1};
    evenMargin(b.width, &r.x, &r.width);
    evenMargin(b.height, &r.y, &r.height);
    return r;
}

Bitmap crop(const Bitmap& b, const IntRect& r) {
    Bitmap out;
    out.width = r.width;
    out.height = r.height;
    out.argb.resize(static_cast<size_t>(r.width) * r.height);
    for (int y = 0; y < r.height; ++y) {
        std::copy_n(b.argb.data() + static_cast<size_t>(r.y + y) * b.width + r.x, r.width,
                    out.argb.data() + static_cast<size_t>(y) * r.width);
    }
    return out;
}

}  // namespace artgen
