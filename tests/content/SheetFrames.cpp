/*
 * Cuts named frames out of the game's sheet images and rebuilds each at its untrimmed size. A
 * sheet's plist is searched first and its PNG is read only when a wanted frame turns up, so the
 * other sheets cost no decoding. Problems are recorded as test failures without ending the run, so
 * the returned map may lack a requested name and callers must look it up with care.
 */
#include "SheetFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "SheetPlist.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

constexpr int kGameSheetCount = 7;

RgbaImage uprightFrame(const RgbaImage& sheet, const SheetFrame& frame) {
    RgbaImage image;
    image.width = frame.sourceSize.width;
    image.height = frame.sourceSize.height;
    // Zero is transparent black, which is what stays wherever the trimmed rectangle does not
    // reach.
    image.pixels.assign(size_t(image.width) * size_t(image.height) * 4, 0);
    const IntRect& trimmed = frame.sourceColorRect;
    // Rows and columns count in the upright image. With a trimmed size of 30 x 20, a rotated frame
    // takes up 20 x 30 in the sheet, and upright column 5 of row 0 is read at x + 19, y + 5.
    for (int row = 0; row < trimmed.height; ++row) {
        for (int column = 0; column < trimmed.width; ++column) {
            // A rotated frame is stored turned clockwise: the upright top row is the
            // stored region's right column.
            const std::uint8_t* p =
                frame.rotated
                    ? sheet.pixel(frame.frame.x + trimmed.height - 1 - row, frame.frame.y + column)
                    : sheet.pixel(frame.frame.x + column, frame.frame.y + row);
            std::uint8_t* q =
                image.pixels.data() +
                (size_t(trimmed.y + row) * size_t(image.width) + size_t(trimmed.x + column)) * 4;
            std::copy(p, p + 4, q);
        }
    }
    return image;
}

}  // namespace

std::map<std::string, RgbaImage> loadSheetFrames(const std::vector<std::string>& names) {
    std::map<std::string, RgbaImage> frames;
    const fs::path sheets = fs::path(COMBWORK_ASSET_DIR) / "pListFiles";
    for (int sheet = 1; sheet <= kGameSheetCount; ++sheet) {
        const std::string stem = "game-assets-" + std::to_string(sheet);
        std::string error;
        const auto plist = loadSheetPlist(sheets / (stem + ".plist"), &error);
        EXPECT_TRUE(plist) << error;
        if (!plist) {
            continue;
        }
        std::optional<RgbaImage> image;
        for (const SheetFrame& frame : plist->frames) {
            if (std::find(names.begin(), names.end(), frame.name) == names.end()) {
                continue;
            }
            if (!image) {
                image = readPng(sheets / (stem + ".png"), &error);
                EXPECT_TRUE(image) << error;
                if (!image) {
                    break;
                }
            }
            // If several sheets hold the same name, the last one read wins.
            frames[frame.name] = uprightFrame(*image, frame);
        }
    }
    for (const std::string& name : names) {
        EXPECT_TRUE(frames.count(name)) << name << " is in no sheet";
    }
    return frames;
}
