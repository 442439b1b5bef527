/*
 * Shrinks an RGBA8 picture to half its side lengths in one pass, turning away empty or odd-sided
 * input before any pixel is read.
 */
#include "engine/render/HalfSizeImage.h"

#include <cstdint>
#include <vector>

namespace engine {

std::optional<Image> halfSizeImage(const Image& image) {
    const int width = image.getWidth();
    const int height = image.getHeight();
    if (image.isEmpty() || width % 2 != 0 || height % 2 != 0) {
        return std::nullopt;
    }
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    const size_t rowBytes = size_t(width) * 4;
    const uint8_t* source = image.getData();
    std::vector<uint8_t> half(size_t(halfWidth) * size_t(halfHeight) * 4);
    uint8_t* out = half.data();
    for (int y = 0; y < halfHeight; ++y) {
        const uint8_t* top = source + size_t(2 * y) * rowBytes;
        const uint8_t* bottom = top + rowBytes;
        // Two source rows are walked together: 8 bytes, or two texels, are consumed in each for
        // every 4 bytes written.
        for (int x = 0; x < halfWidth; ++x, top += 8, bottom += 8, out += 4) {
            const uint8_t* texels[4] = {top, top + 4, bottom, bottom + 4};
            for (int c = 0; c < 4; ++c) {
                const uint32_t sum = texels[0][c] + texels[1][c] + texels[2][c] + texels[3][c];
                // Adding 2 first rounds to nearest: a sum of 7 gives 9 / 4 = 2, where plain
                // division gives 1.
                out[c] = uint8_t((sum + 2) / 4);
            }
        }
    }
    Image result;
    result.initWithRawData(std::move(half), halfWidth, halfHeight);
    return result;
}

}  // namespace engine
