// Every image the game ships is decoded the quick way, and to exactly the
// pixels libpng gives: the art generator writing some other kind of PNG would
// otherwise slow the start-up down without anyone noticing.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/PngRgbaDecoder.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> libpngPixels(const std::vector<uint8_t>& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) {
        return {};
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return {};
    }
    return pixels;
}

TEST(ShippedImages, AllTakeTheQuickPathToLibpngsPixels) {
    std::vector<fs::path> images;
    for (const char* folder : {"pListFiles", "pngFiles"}) {
        for (const fs::directory_entry& entry :
             fs::directory_iterator(fs::path(COMBWORK_ASSET_DIR) / folder)) {
            if (entry.path().extension() == ".png") {
                images.push_back(entry.path());
            }
        }
    }
    // The seven game sheets, the splash sheet and the loose images at least.
    ASSERT_GE(images.size(), 12u);
    for (const fs::path& path : images) {
        SCOPED_TRACE(path.filename().string());
        const std::vector<uint8_t> file = readFile(path);
        std::vector<uint8_t> rgba;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(engine::decodeRgbaPng(file.data(), file.size(), engine::Image::kMaxSidePixels,
                                          rgba, width, height));
        EXPECT_TRUE(rgba == libpngPixels(file)) << "pixels differ from libpng's";
    }
}

}  // namespace
