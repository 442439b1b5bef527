#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "PngFile.h"

namespace artgen {

// Pixels as Cairo keeps them: native-endian 0xAARRGGBB words, premultiplied alpha,
// rows top to bottom without padding.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    [[nodiscard]] std::uint8_t alphaAt(int x, int y) const {
        return static_cast<std::uint8_t>(argb[static_cast<size_t>(y) * width + x] >> 24);
    }
};

// A transparent ARGB32 Cairo surface with its drawing context; owns both.
class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    [[nodiscard]] cairo_t* cr() const { return cr_; }
    [[nodiscard]] cairo_surface_t* surface() const { return surface_; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

    // A copy of the pixels drawn so far.
    [[nodiscard]] Bitmap bitmap() const;

  private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Cairo surface over a copy of `bitmap`, for drawing it into another canvas; the caller
// destroys it.
cairo_surface_t* surfaceOf(const Bitmap& bitmap);

// Straight-alpha RGBA, the form PNG files and the engine expect.
RgbaImage toRgba(const Bitmap& bitmap);

}  // namespace artgen
