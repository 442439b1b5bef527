/*
 * Moves pictures between PNG data and plain RGBA8 memory. Loading narrows step by step: a file
 * becomes bytes, bytes become pixels, and initWithRawData stores the pixels together with their
 * sides. A load that fails before that point leaves the former picture in place.
 */
#include "engine/render/Image.h"

#include <png.h>

#include <cstring>

#include "engine/render/PngRgbaDecoder.h"
#include "engine/services/FileUtils.h"

namespace engine {

bool Image::initWithFile(const std::string& filename) {
    const std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(filename);
    return !bytes.empty() && initWithData(bytes.data(), bytes.size());
}

bool Image::initWithData(const uint8_t* data, size_t size) {
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    // The quick decoder accepts only non-interlaced 8-bit RGBA and declines whatever else it
    // meets, so a false here means libpng gets its turn, not that the data is bad.
    if (decodeRgbaPng(data, size, kMaxSidePixels, rgba, width, height)) {
        return initWithRawData(std::move(rgba), width, height);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, data, size) == 0) {
        return false;
    }
    // Checked before anything is allocated: the header alone can ask for gigabytes.
    if (image.width == 0 || image.height == 0 || image.width > uint32_t(kMaxSidePixels) ||
        image.height > uint32_t(kMaxSidePixels)) {
        png_image_free(&image);
        return false;
    }
    // Set after the header is read, because that call fills in the file's own format; replacing it
    // makes libpng convert to RGBA8.
    image.format = PNG_FORMAT_RGBA;
    const auto rowBytes = size_t(image.width) * 4;
    std::vector<uint8_t> pixels(rowBytes * size_t(image.height));
    if (png_image_finish_read(&image, nullptr, pixels.data(), png_int_32(rowBytes), nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    return initWithRawData(std::move(pixels), int(image.width), int(image.height));
}

bool Image::initWithRawData(std::vector<uint8_t> rgba, int width, int height) {
    // The byte count must match exactly, since pixel access computes offsets from the sides: 2 × 3
    // pixels need 24 bytes. Widening before multiplying avoids int overflow.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        return false;
    }
    pixels_ = std::move(rgba);
    width_ = width;
    height_ = height;
    return true;
}

bool Image::initWithColor(int width, int height, Color4B color) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = color.r;
        pixels[i + 1] = color.g;
        pixels[i + 2] = color.b;
        pixels[i + 3] = color.a;
    }
    return initWithRawData(std::move(pixels), width, height);
}

bool Image::saveToPNG(const std::string& path) const {
    if (isEmpty()) {
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width_);
    image.height = png_uint_32(height_);
    image.format = PNG_FORMAT_RGBA;
    // The zero stride tells libpng that rows are tightly packed.
    return png_image_write_to_file(&image, path.c_str(), 0, pixels_.data(), 0, nullptr) != 0;
}

Color4B Image::getPixel(int x, int y) const {
    // The caller keeps x and y inside the picture. At width 10, pixel (3, 2) starts at byte (2 ×
    // 10 + 3) × 4 = 92.
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B color) {
    uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

}  // namespace engine
