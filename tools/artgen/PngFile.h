#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "SheetPlist.h"

namespace artgen {

// An 8-bit RGBA image with straight (not premultiplied) alpha, rows top to bottom.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4

    [[nodiscard]] const std::uint8_t* pixel(int x, int y) const {
        return pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
    }
};

// Writes an RGBA8 PNG; false, with the reason in `error`, when the file cannot be written.
bool writePng(const std::filesystem::path& file, const RgbaImage& image, std::string* error);

// Reads any PNG as RGBA8 (palette, grey and 16-bit images are converted).
std::optional<RgbaImage> readPng(const std::filesystem::path& file, std::string* error);

// The size from the PNG header alone, without decoding the pixels.
std::optional<IntSize> readPngSize(const std::filesystem::path& file, std::string* error);

}  // namespace artgen
