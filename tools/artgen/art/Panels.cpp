#include "../FrameCatalog.h"
#include "Look.h"

namespace artgen {

namespace {

// Nine-slice panels keep their corners inside the outer 40 % of the frame, the part the
// game does not stretch (centre rectangle 0.4, 0.4, 0.2, 0.2).
constexpr int kPanel = 200;

void drawHoneyPanel(cairo_t* cr, int size, double radius, double border, Rgb rim, Rgb inside) {
    double s = size;
    auto outer = [=](cairo_t* c) { roundedRectPath(c, 2, 2, s - 4, s - 4, radius); };
    fillShape(cr, outer, palette::kDarkText);
    auto rimShape = [=](cairo_t* c) { roundedRectPath(c, 6, 6, s - 12, s - 12, radius - 4); };
    fillShape(cr, rimShape,
              linearGradient(0, 0, 0, s, {{0, lighter(rim, 0.3)}, {1, darker(rim, 0.12)}}));
    auto face = [=](cairo_t* c) {
        roundedRectPath(c, 6 + border, 6 + border, s - 12 - 2 * border, s - 12 - 2 * border,
                        radius - 4 - border * 0.7);
    };
    fillShape(cr, face, inside);
    paintInnerShadow(cr, face, 5, darker(rim, 0.45), 0.55, 0, 5);
}

void drawPill(cairo_t* cr) {
    // The title plate: a white pill 61.5 points high, tinted dark brown by the game.
    auto pill = [](cairo_t* c) { roundedRectPath(c, 0, 0, 132, 123, 61.5); };
    fillShape(cr, pill, palette::kWhite);
}

void drawPopupClose(cairo_t* cr) {
    auto ring = [](cairo_t* c) { circlePath(c, 60, 60, 54); };
    dropShadow(cr, ring, 4, 5, 0.45);
    fillShape(cr, ring, palette::kWhite);
    roundButton(cr, 60, 60, 48, palette::kBerryRed, 7);
    cairo_new_path(cr);
    cairo_move_to(cr, 44, 40);
    cairo_line_to(cr, 76, 72);
    cairo_move_to(cr, 76, 40);
    cairo_line_to(cr, 44, 72);
    setSource(cr, palette::kWhite);
    cairo_set_line_width(cr, 11);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

}  // namespace

void addPanelFrames(FrameCatalog& catalog) {
    catalog.add(
        "rect.png", 16, 16,
        [](cairo_t* cr) {
            setSource(cr, palette::kWhite);
            cairo_paint(cr);
        },
        Storage::Stretched);
    catalog.add("s9_rounded_1.png", 132, 123, drawPill, Storage::Stretched);
    // The popup's own panel.
    catalog.add(
        "popup_2_s9.png", 240, 240,
        [](cairo_t* cr) {
            drawHoneyPanel(cr, 240, 64, 18, palette::kHoneyBright, palette::kCream);
        },
        Storage::Stretched);
    // The popup's content area, used as a clipping stencil.
    catalog.add(
        "popup_1_s9.png", kPanel, kPanel,
        [](cairo_t* cr) {
            fillShape(
                cr, [](cairo_t* c) { roundedRectPath(c, 0, 0, kPanel, kPanel, 48); },
                palette::kWhite);
        },
        Storage::Stretched);
    // The double-reward box, tinted almost black by the game: white and a little clear.
    catalog.add(
        "popup_4_s9.png", kPanel, kPanel,
        [](cairo_t* cr) {
            fillShape(
                cr, [](cairo_t* c) { roundedRectPath(c, 0, 0, kPanel, kPanel, 56); },
                palette::kWhite, 0.88);
        },
        Storage::Stretched);
    // Tutorial panels: cream with a honey rim, and white with a thicker amber one.
    catalog.add(
        "popup_5_s9.png", kPanel, kPanel,
        [](cairo_t* cr) {
            drawHoneyPanel(cr, kPanel, 52, 12, palette::kHoneyBright, palette::kCream);
        },
        Storage::Stretched);
    catalog.add(
        "popup_6_s9.png", kPanel, kPanel,
        [](cairo_t* cr) { drawHoneyPanel(cr, kPanel, 52, 16, palette::kAmber, palette::kWhite); },
        Storage::Stretched);
    catalog.add("popup_close.png", 120, 126, drawPopupClose);
}

}  // namespace artgen
