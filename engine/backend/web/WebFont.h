#pragma once

#include <string>

#include <cairo.h>

namespace engine {

// One font a page asked for: a system font found by family through
// fontconfig (Cairo's simple font faces), at a size in CSS pixels, with its
// metrics and decoration. Widths are measured without hinting, so they grow
// exactly with the size and the page lays out the same at every zoom. Owned
// by its page.
class WebFont {
  public:
    // `families` is the CSS font-family list; the first named family is used
    // (fontconfig stands in its closest font when the system has none).
    WebFont(const std::string& families, int sizePx, int weight, bool italic,
            unsigned int decoration);
    ~WebFont();
    WebFont(const WebFont&) = delete;
    WebFont& operator=(const WebFont&) = delete;

    [[nodiscard]] int widthOf(const char* text) const;
    // Draws `text` with its baseline at (x, y) in the cairo context's user space.
    void draw(cairo_t* cr, const char* text, double x, double y) const;

    [[nodiscard]] int ascent() const { return ascent_; }
    [[nodiscard]] int descent() const { return descent_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] int xHeight() const { return xHeight_; }
    [[nodiscard]] unsigned int decoration() const { return decoration_; }

    // The first family of a CSS font-family list, without quotes.
    static std::string firstFamily(const std::string& families);

  private:
    cairo_font_face_t* face_ = nullptr;
    cairo_scaled_font_t* measure_ = nullptr;
    cairo_font_options_t* options_ = nullptr;
    double size_;
    int ascent_ = 0;
    int descent_ = 0;
    int height_ = 0;
    int xHeight_ = 0;
    unsigned int decoration_;
};

}  // namespace engine
