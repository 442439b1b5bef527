/*
 * Wraps a Cairo drawing surface and moves pixels between Cairo and plain buffers. Drawing goes
 * through the canvas context, a snapshot copies it into a tightly packed bitmap, and that bitmap
 * can become a Cairo surface again or be converted to straight-alpha bytes for export. Colours
 * stay premultiplied until that last conversion.
 */
#include "Canvas.h"

#include <cstring>
#include <stdexcept>

namespace artgen {

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot make a canvas");
    }
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

Bitmap Canvas::bitmap() const {
    // Cairo may hold drawing back, so it must be flushed before the memory is read directly.
    cairo_surface_flush(surface_);
    Bitmap b;
    b.width = width_;
    b.height = height_;
    b.argb.resize(static_cast<size_t>(width_) * height_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    // Copying row by row drops whatever padding the stride holds, so pixel (x, y) ends up at y *
    // width + x.
    for (int y = 0; y < height_; ++y) {
        std::memcpy(b.argb.data() + static_cast<size_t>(y) * width_,
                    data + static_cast<size_t>(y) * stride, static_cast<size_t>(width_) * 4);
    }
    return b;
}

cairo_surface_t* surfaceOf(const Bitmap& bitmap) {
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.width, bitmap.height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < bitmap.height; ++y) {
        std::memcpy(data + static_cast<size_t>(y) * stride,
                    bitmap.argb.data() + static_cast<size_t>(y) * bitmap.width,
                    static_cast<size_t>(bitmap.width) * 4);
    }
    // Tells Cairo that the pixels changed behind its back, so it uses no stale cached copy.
    cairo_surface_mark_dirty(s);
    return s;
}

RgbaImage toRgba(const Bitmap& bitmap) {
    RgbaImage out;
    out.width = bitmap.width;
    out.height = bitmap.height;
    out.pixels.resize(bitmap.argb.size() * 4);
    for (size_t i = 0; i < bitmap.argb.size(); ++i) {
        std::uint32_t p = bitmap.argb[i];
        unsigned a = p >> 24;
        unsigned r = (p >> 16) & 0xff;
        unsigned g = (p >> 8) & 0xff;
        unsigned b = p & 0xff;
        // Zero alpha would divide by zero, and full alpha needs no change. Otherwise the colour is
        // divided by alpha with rounding: red 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128.
        if (a != 0 && a != 255) {
            r = (r * 255 + a / 2) / a;
            g = (g * 255 + a / 2) / a;
            b = (b * 255 + a / 2) / a;
        }
        std::uint8_t* o = out.pixels.data() + i * 4;
        // A colour word larger than its alpha would come out above 255, so it is capped before
        // narrowing to a byte instead of wrapping round.
        o[0] = static_cast<std::uint8_t>(r > 255 ? 255 : r);
        o[1] = static_cast<std::uint8_t>(g > 255 ? 255 : g);
        o[2] = static_cast<std::uint8_t>(b > 255 ? 255 : b);
        o[3] = static_cast<std::uint8_t>(a);
    }
    return out;
}

}  // namespace artgen
