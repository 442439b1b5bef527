/*
 * Lays out groups of bitmaps as a labelled grid on one large canvas and returns its pixels. A
 * first walk over the groups adds up the height, since the canvas size is fixed at creation; a
 * second draws each title and its cells at a running y position. Labels take their typeface from
 * the loaded font table, so the fonts must be loaded beforehand.
 */
#include "ContactSheet.h"

#include <algorithm>

#include "Fonts.h"
#include "Paint.h"
#include "Shapes.h"

namespace artgen {

namespace {

constexpr int kColumns = 14;
constexpr int kCell = 170;
constexpr int kImageBox = 140;
constexpr int kTitleHeight = 44;
constexpr int kMargin = 16;

// Rounds up: 15 entries give (15 + 13) / 14 = 2 rows, and an empty group gives 0, leaving just its
// title.
int rowsOf(const ContactGroup& g) {
    return static_cast<int>((g.entries.size() + kColumns - 1) / kColumns);
}

void drawCell(cairo_t* cr, const ContactEntry& e, double x, double y) {
    // A two-tone check shows where white and transparent frames end.
    for (int cy = 0; cy < kImageBox; cy += 10) {
        for (int cx = 0; cx < kImageBox; cx += 10) {
            bool dark = ((cx + cy) / 10) % 2 == 0;
            setSource(cr, dark ? rgb(92, 58, 28) : rgb(112, 74, 40));
            cairo_rectangle(cr, x + 15 + cx, y + 6 + cy, 10, 10);
            cairo_fill(cr);
        }
    }
    const Bitmap& b = *e.pixels;
    // The leading 1.0 keeps small frames at their own size. A 280 by 140 frame gets scale 0.5,
    // becomes 140 by 70 and is moved down 35 pixels to sit centred in the box.
    double scale = std::min(
        {1.0, static_cast<double>(kImageBox) / b.width, static_cast<double>(kImageBox) / b.height});
    cairo_surface_t* s = surfaceOf(b);
    cairo_save(cr);
    cairo_translate(cr, x + 15 + (kImageBox - b.width * scale) / 2,
                    y + 6 + (kImageBox - b.height * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, s, 0, 0);
    // The filter belongs to the source pattern, not to the context, so it can be set only after
    // the surface has become the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);

    cairo_set_font_face(cr, fontFace(Face::Numbers));
    double size = 11;
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, e.name.c_str(), &ext);
    // Long names shrink to fit: an advance of 200 at size 11 becomes 11 * 164 / 200, about 9.
    // Measuring again gives the centring below the new width.
    if (ext.x_advance > kCell - 6) {
        size = size * (kCell - 6) / ext.x_advance;
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, e.name.c_str(), &ext);
    }
    setSource(cr, palette::kCream);
    cairo_move_to(cr, x + (kCell - ext.x_advance) / 2, y + kImageBox + 20);
    cairo_show_text(cr, e.name.c_str());
}

}  // namespace

Bitmap drawContactSheet(const std::vector<ContactGroup>& groups) {
    // This sum must match how y advances in the drawing loop, or the last blocks are cut off. A
    // group of 15 entries takes 44 + 2 * 170 + 16 = 400 pixels.
    int height = kMargin;
    for (const ContactGroup& g : groups) {
        height += kTitleHeight + rowsOf(g) * kCell + kMargin;
    }
    Canvas canvas(kColumns * kCell + 2 * kMargin, height);
    cairo_t* cr = canvas.cr();
    setSource(cr, rgb(70, 44, 20));
    cairo_paint(cr);
    double y = kMargin;
    for (const ContactGroup& g : groups) {
        cairo_set_font_face(cr, fontFace(Face::Numbers));
        cairo_set_font_size(cr, 22);
        setSource(cr, palette::kHoney);
        cairo_move_to(cr, kMargin, y + 30);
        std::string title = g.title + "  (" + std::to_string(g.entries.size()) + ")";
        cairo_show_text(cr, title.c_str());
        y += kTitleHeight;
        for (size_t i = 0; i < g.entries.size(); ++i) {
            const size_t row = i / kColumns;
            const size_t column = i % kColumns;
            drawCell(cr, g.entries[i], kMargin + static_cast<double>(column) * kCell,
                     y + static_cast<double>(row) * kCell);
        }
        y += rowsOf(g) * kCell + kMargin;
    }
    return canvas.bitmap();
}

}  // namespace artgen
