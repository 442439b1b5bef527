/*
 * Draws box outlines and borders with Cairo, and converts pictures between the engine's Image and
 * Cairo surfaces. Image holds four bytes per pixel, red first, with straight alpha; Cairo's ARGB32
 * holds native 32-bit words with alpha on top and colours already multiplied by it. The two copy
 * functions are each other's inverse apart from rounding. Border drawing saves and restores the
 * context, while the outline and colour helpers change the caller's path and source.
 */
#include "engine/backend/web/CairoDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/render/Image.h"

namespace engine {
namespace {

bool isDrawn(const litehtml::border& side) {
    return side.width > 0 && side.style != litehtml::border_style_none &&
           side.style != litehtml::border_style_hidden;
}

bool sameSide(const litehtml::border& a, const litehtml::border& b) {
    return a.width == b.width && a.style == b.style && a.color.red == b.color.red &&
           a.color.green == b.color.green && a.color.blue == b.color.blue &&
           a.color.alpha == b.color.alpha;
}

// Dash lengths grow with the border: a width of 3 gives dots of 3 on and 3 off, or dashes of 9 on
// and 6 off. The last case clears a dash pattern the context may still carry.
void setDash(cairo_t* cr, const litehtml::border& side) {
    const double w = side.width;
    if (side.style == litehtml::border_style_dotted) {
        const double dots[] = {w, w};
        cairo_set_dash(cr, dots, 2, 0);
    } else if (side.style == litehtml::border_style_dashed) {
        const double dashes[] = {3 * w, 2 * w};
        cairo_set_dash(cr, dashes, 2, 0);
    } else {
        cairo_set_dash(cr, nullptr, 0, 0);
    }
}

void fillSide(cairo_t* cr, const litehtml::border& side, double x, double y, double w, double h) {
    if (!isDrawn(side)) {
        return;
    }
    setSourceColor(cr, side.color);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

}  // namespace

void setSourceColor(cairo_t* cr, const litehtml::web_color& color) {
    cairo_set_source_rgba(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0,
                          color.alpha / 255.0);
}

// Leaves the path on the context for the caller to stroke, fill or clip with; any earlier path is
// dropped.
void addRoundedBox(cairo_t* cr, const litehtml::position& box, const litehtml::border_radiuses& r) {
    const double x = box.x;
    const double y = box.y;
    const double w = box.width;
    const double h = box.height;
    cairo_new_path(cr);
    // Square boxes take a plain rectangle, with no zero-sized arcs to join.
    if (r.top_left_x <= 0 && r.top_right_x <= 0 && r.bottom_right_x <= 0 && r.bottom_left_x <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    // Each corner as an arc of its horizontal radius, which is what pages give.
    const auto radius = [&](int value) {
        // At most half the shorter side, so that neighbouring corners cannot overlap: a radius of
        // 50 on a 100x20 box becomes 10. Negative values become 0.
        return std::clamp(double(value), 0.0, std::min(w, h) / 2);
    };
    const double tl = radius(r.top_left_x);
    const double tr = radius(r.top_right_x);
    const double br = radius(r.bottom_right_x);
    const double bl = radius(r.bottom_left_x);
    cairo_move_to(cr, x + tl, y);
    // Cairo joins each arc to the end of the one before with a straight line, which draws the
    // edges. The corners go clockwise on screen, from the top right round to the top left.
    cairo_arc(cr, x + w - tr, y + tr, tr, -M_PI / 2, 0);
    cairo_arc(cr, x + w - br, y + h - br, br, 0, M_PI / 2);
    cairo_arc(cr, x + bl, y + h - bl, bl, M_PI / 2, M_PI);
    cairo_arc(cr, x + tl, y + tl, tl, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void drawBoxBorders(cairo_t* cr, const litehtml::borders& borders, const litehtml::position& box) {
    const litehtml::border& top = borders.top;
    cairo_save(cr);
    if (isDrawn(top) && sameSide(top, borders.right) && sameSide(top, borders.bottom) &&
        sameSide(top, borders.left)) {
        // Cairo centres a stroke on its path, so the path runs half a width inside the box. For a
        // box at x 10, 100 wide, with a border of 4, the path goes from 12 to 108 and the stroke
        // covers 10 to 14 and 106 to 110.
        const double half = top.width / 2.0;
        litehtml::position inner = box;
        litehtml::border_radiuses radius = borders.radius;
        inner.x = int(std::lround(box.x + half));
        inner.y = int(std::lround(box.y + half));
        // A border wider than its box would make the size negative; it stops at 0.
        inner.width = std::max(0, int(std::lround(box.width - top.width)));
        inner.height = std::max(0, int(std::lround(box.height - top.width)));
        addRoundedBox(cr, inner, radius);
        setSourceColor(cr, top.color);
        cairo_set_line_width(cr, top.width);
        setDash(cr, top);
        cairo_stroke(cr);
    } else {
        const double x = box.x;
        const double y = box.y;
        const double w = box.width;
        const double h = box.height;
        // The strips overlap in the corners, and the later ones paint over the earlier: left and
        // right end up above top and bottom.
        fillSide(cr, borders.top, x, y, w, borders.top.width);
        fillSide(cr, borders.bottom, x, y + h - borders.bottom.width, w, borders.bottom.width);
        fillSide(cr, borders.left, x, y, borders.left.width, h);
        fillSide(cr, borders.right, x + w - borders.right.width, y, borders.right.width, h);
    }
    cairo_restore(cr);
}

cairo_surface_t* createSurface(const Image& image) {
    if (image.isEmpty()) {
        return nullptr;
    }
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.getWidth(), image.getHeight());
    // Cairo asks for a flush before its pixels are touched directly, and for mark_dirty afterwards
    // so that it notices the change.
    cairo_surface_flush(surface);
    uint8_t* rows = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const uint8_t* pixels = image.getData();
    for (int y = 0; y < image.getHeight(); ++y) {
        // Rows are found by Cairo's own stride, which it chooses, while the image's rows follow
        // each other without gaps.
        auto* row = reinterpret_cast<uint32_t*>(rows + ptrdiff_t(y) * stride);
        for (int x = 0; x < image.getWidth(); ++x) {
            const uint8_t* p = pixels + (size_t(y) * size_t(image.getWidth()) + size_t(x)) * 4;
            const uint32_t a = p[3];
            // Premultiplied and rounded down: red 200 at alpha 128 is stored as 100.
            const uint32_t r = p[0] * a / 255;
            const uint32_t g = p[1] * a / 255;
            const uint32_t b = p[2] * a / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

// The loops run over the target's size, so the surface must be at least as large.
void copySurfaceTo(cairo_surface_t* surface, Image& target) {
    cairo_surface_flush(surface);
    const uint8_t* rows = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    uint8_t* pixels = target.getMutableData();
    for (int y = 0; y < target.getHeight(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(rows + ptrdiff_t(y) * stride);
        for (int x = 0; x < target.getWidth(); ++x) {
            const uint32_t argb = row[x];
            const uint32_t a = argb >> 24;
            uint8_t* p = pixels + (size_t(y) * size_t(target.getWidth()) + size_t(x)) * 4;
            if (a == 255) {
                p[0] = uint8_t(argb >> 16);
                p[1] = uint8_t(argb >> 8);
                p[2] = uint8_t(argb);
                p[3] = 255;
                continue;
            }
            // Fully transparent pixels have no colour to recover, and dividing by their alpha
            // would be a division by zero.
            if (a == 0) {
                std::memset(p, 0, 4);
                continue;
            }
            // Undoes the premultiplying: 100 at alpha 128 comes back as 199, one less than the 200
            // it may have started from. The limit keeps a colour larger than its alpha from
            // wrapping round in a byte.
            p[0] = uint8_t(std::min<uint32_t>(255, ((argb >> 16) & 0xff) * 255 / a));
            p[1] = uint8_t(std::min<uint32_t>(255, ((argb >> 8) & 0xff) * 255 / a));
            p[2] = uint8_t(std::min<uint32_t>(255, (argb & 0xff) * 255 / a));
            p[3] = uint8_t(a);
        }
    }
}

}  // namespace engine
