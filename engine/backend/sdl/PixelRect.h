#pragma once

namespace engine {

// A rectangle of whole pixels of a framebuffer, counted from its lower-left
// corner: left and bottom inclusive, right and top exclusive.
struct PixelRect {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;

    [[nodiscard]] int width() const { return right - left; }
    [[nodiscard]] int height() const { return top - bottom; }
    [[nodiscard]] bool overlaps(const PixelRect& other) const {
        return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
    }
    bool operator==(const PixelRect&) const = default;
};

}  // namespace engine
