// PNG decoding as the texture cache does it: whatever decodes is a picture of
// at most Image::kMaxSidePixels a side, with every pixel there.
#include <cstdlib>

#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Image image;
    if (!image.initWithData(data, size)) {
        return 0;
    }
    const int width = image.getWidth();
    const int height = image.getHeight();
    if (width < 1 || height < 1 || width > engine::Image::kMaxSidePixels ||
        height > engine::Image::kMaxSidePixels ||
        image.getDataSize() != size_t(width) * size_t(height) * 4) {
        std::abort();
    }
    volatile engine::Color4B corner = image.getPixel(width - 1, height - 1);
    (void)corner;
    return 0;
}
