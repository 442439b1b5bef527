/*
 * Wraps one Cairo font face for two uses: a scaled font with an identity transform answers all
 * measuring, and the bare face is set on the caller's context for drawing. Both use the same size
 * and options, so text is drawn as it was measured, apart from the context's own scale.
 */
#include "engine/backend/web/WebFont.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Cairo cannot make glyphs of 65536 pixels and more, and what it made on the
// way is never freed; text that large is not text a page can show anyway.
constexpr double kMaxSizePx = 16384;

}  // namespace

// With no comma, find() gives npos and the whole list is taken. The list "Open Sans", serif gives
// Open Sans; a first entry of only blanks and quotes gives sans-serif.
std::string WebFont::firstFamily(const std::string& families) {
    const std::string first = families.substr(0, families.find(','));
    const size_t begin = first.find_first_not_of(" \t\"'");
    if (begin == std::string::npos) {
        return "sans-serif";
    }
    const size_t end = first.find_last_not_of(" \t\"'");
    return first.substr(begin, end - begin + 1);
}

WebFont::WebFont(const std::string& families, int sizePx, int weight, bool italic,
                 unsigned int decoration)
    : size_(std::clamp(double(sizePx), 1.0, kMaxSizePx)), decoration_(decoration) {
    // The simple faces know two weights, so 600 and up is bold and the rest normal.
    face_ = cairo_toy_font_face_create(
        firstFamily(families).c_str(), italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
        weight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    options_ = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options_, CAIRO_ANTIALIAS_GRAY);
    cairo_matrix_t fontMatrix;
    cairo_matrix_t identity;
    cairo_matrix_init_scale(&fontMatrix, size_, size_);
    cairo_matrix_init_identity(&identity);
    measure_ = cairo_scaled_font_create(face_, &fontMatrix, &identity, options_);

    cairo_font_extents_t extents;
    cairo_scaled_font_extents(measure_, &extents);
    ascent_ = int(std::lround(extents.ascent));
    descent_ = int(std::lround(extents.descent));
    // At least 1, so a line of text has some height even at tiny sizes.
    height_ = std::max(1, int(std::lround(extents.height)));
    cairo_text_extents_t x;
    cairo_scaled_font_text_extents(measure_, "x", &x);
    // Cairo's y axis points down, so the top of the x has a negative bearing.
    xHeight_ = std::max(1, int(std::lround(-x.y_bearing)));
}

WebFont::~WebFont() {
    cairo_scaled_font_destroy(measure_);
    cairo_font_face_destroy(face_);
    cairo_font_options_destroy(options_);
}

int WebFont::widthOf(const char* text) const {
    cairo_text_extents_t extents;
    cairo_scaled_font_text_extents(measure_, text, &extents);
    return int(std::lround(extents.x_advance));
}

void WebFont::draw(cairo_t* cr, const char* text, double x, double y) const {
    double across = 0;
    double drawnSize = size_;
    // Transforms a vertical vector of the font's length. Under a quarter turn it comes out
    // horizontal, so the length of both parts is tested, not just y.
    cairo_user_to_device_distance(cr, &across, &drawnSize);
    if (std::hypot(across, drawnSize) > kMaxSizePx) {
        return;
    }
    cairo_set_font_face(cr, face_);
    cairo_set_font_size(cr, size_);
    cairo_set_font_options(cr, options_);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text);
}

}  // namespace engine
