/*
 * Pixels are read from the bound framebuffer into a temporary buffer, then their rows are
 * reversed, because OpenGL starts at the bottom row.
 */
#include "engine/backend/sdl/GLReadPixels.h"

#include <algorithm>
#include <vector>

#include "engine/backend/sdl/GLHeaders.h"
#include "engine/render/Image.h"

namespace engine {

bool readBoundPixels(const PixelRect& rect, Image& out) {
    const int wide = rect.width();
    const int high = rect.height();
    if (wide <= 0 || high <= 0) {
        return false;
    }
    const size_t rowBytes = size_t(wide) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * size_t(high));
    // Rows are packed without padding, matching rowBytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(rect.left, rect.bottom, wide, high, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    for (int row = 0; row < high; ++row) {
        // With three rows, output row 0 comes from row 2, and row 1 stays in place.
        std::copy_n(bottomUp.data() + rowBytes * size_t(high - 1 - row), rowBytes,
                    topDown.data() + rowBytes * size_t(row));
    }
    return out.initWithRawData(std::move(topDown), wide, high);
}

}  // namespace engine
