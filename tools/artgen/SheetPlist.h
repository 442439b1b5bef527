#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace artgen {

struct IntSize {
    int width = 0;
    int height = 0;
    bool operator==(const IntSize&) const = default;
};

struct IntRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const IntRect&) const = default;
};

// One frame of a sprite sheet, in texture pixels (y down). `frame` is the trimmed size as
// displayed; a rotated frame is stored turned 90 degrees clockwise, occupying
// (x, y, height, width). `offset` is the trimmed centre minus the source centre, y up.
struct SheetFrame {
    std::string name;
    IntRect frame;
    int offsetX = 0;
    int offsetY = 0;
    bool rotated = false;
    IntRect sourceColorRect;
    IntSize sourceSize;

    // The region of the sheet image the frame's pixels occupy.
    [[nodiscard]] IntRect storedRegion() const;
};

// A sheet property list: the texture it describes and its frames, in file order.
struct SheetDescription {
    std::string textureFileName;
    IntSize size;
    std::vector<SheetFrame> frames;
};

std::string writeSheetPlist(const SheetDescription& sheet);

// Reads a sheet property list (format 2); nothing, with the reason in `error`, when the
// text is not one.
std::optional<SheetDescription> readSheetPlist(std::string_view xml, std::string* error);
std::optional<SheetDescription> loadSheetPlist(const std::filesystem::path& file,
                                               std::string* error);

}  // namespace artgen
