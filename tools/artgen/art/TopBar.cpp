#include "../FrameCatalog.h"
#include "Look.h"
#include "Motion.h"

namespace artgen {

namespace {

// The top bar: a band of honey across the 800-point screen whose lower edge drips. It
// hangs from the top of the screen; the buttons sit 60 points down, the coin counter
// hangs over its middle.
constexpr int kBarWidth = 1600;
constexpr int kBarHeight = 330;
constexpr double kBandBottom = 236;

struct Drip {
    double x;       // centre
    double width;   // at the band
    double length;  // below the band
};

// Hand-placed so the drips look natural and leave the middle free for the counter.
constexpr Drip kDrips[] = {
    {60, 70, 34},  {170, 90, 62},  {300, 60, 26},  {420, 84, 54},  {520, 56, 22},  {610, 70, 40},
    {990, 70, 42}, {1080, 56, 24}, {1180, 86, 58}, {1300, 60, 28}, {1430, 90, 64}, {1540, 70, 36},
};

void bandPath(cairo_t* cr, double shift) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -10, -10);
    cairo_line_to(cr, kBarWidth + 10, -10);
    cairo_line_to(cr, kBarWidth + 10, kBandBottom + shift);
    for (int i = static_cast<int>(std::size(kDrips)) - 1; i >= 0; --i) {
        const Drip& d = kDrips[i];
        double left = d.x - d.width / 2;
        double right = d.x + d.width / 2;
        double r = d.width * 0.34;
        double tip = kBandBottom + shift + d.length;
        // Flat edge up to the drip, a soft neck and a round drop at its end.
        cairo_line_to(cr, right + 14, kBandBottom + shift);
        cairo_curve_to(cr, right, kBandBottom + shift, d.x + r, tip - r * 1.6, d.x + r, tip - r);
        cairo_arc(cr, d.x, tip - r, r, 0, kPi);
        cairo_curve_to(cr, d.x - r, tip - r * 1.6, left, kBandBottom + shift, left - 14,
                       kBandBottom + shift);
    }
    cairo_line_to(cr, -10, kBandBottom + shift);
    cairo_close_path(cr);
}

void drawBar(cairo_t* cr) {
    auto band = [](cairo_t* c) { bandPath(c, 0); };
    dropShadow(cr, band, 8, 10, 0.45);
    // A darker honey layer underneath shows as a rim along the dripping edge.
    fillShape(cr, band, rgb(214, 128, 0));
    auto face = [](cairo_t* c) { bandPath(c, -10); };
    fillShape(cr, face,
              linearGradient(
                  0, 0, 0, kBandBottom,
                  {{0, rgb(255, 222, 70)}, {0.6, palette::kHoneyBright}, {1, rgb(246, 176, 0)}}));
    withClip(cr, face, [&] {
        // A faint honeycomb in the honey.
        for (int row = 0; row < 6; ++row) {
            for (int col = -1; col < 30; ++col) {
                hexPath(cr, col * 64 + (row % 2 != 0 ? 32 : 0), row * 55 + 20, 34, 8);
            }
        }
        setSource(cr, rgb(255, 246, 190), 0.25);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // Sheen along the top.
        cairo_rectangle(cr, 0, 0, kBarWidth, 90);
        setPattern(
            cr, linearGradient(0, 0, 0, 90, {{0, palette::kWhite, 0.35}, {1, palette::kWhite, 0}}));
        cairo_fill(cr);
    });
    paintInnerShadow(cr, face, 6, rgb(150, 80, 0), 0.5, 0, -6);
    // Bright lips on the drops.
    for (const Drip& d : kDrips) {
        double r = d.width * 0.34;
        double tip = kBandBottom - 10 + d.length;
        ellipsePath(cr, d.x - r * 0.35, tip - r * 1.2, r * 0.22, r * 0.36);
        setSource(cr, palette::kWhite, 0.7);
        cairo_fill(cr);
    }
}

// Glisten: a gleam travels along the bar, lighting the drops it passes; the frames loop.
void drawGlisten(cairo_t* cr, int i) {
    double xc = 110 + i * 172.5;
    paintSoft(
        cr, [xc](cairo_t* c) { ellipsePath(c, xc, 56, 110, 16); }, 10, palette::kWhite, 0.45);
    sparkle(cr, xc + 30, 44, 34, 0.95);
    for (const Drip& d : kDrips) {
        if (std::fabs(d.x - xc) > 140) {
            continue;
        }
        double r = d.width * 0.34;
        double tip = kBandBottom - 10 + d.length;
        double strength = 1 - std::fabs(d.x - xc) / 140;
        sparkle(cr, d.x - r * 0.3, tip - r * 1.3, 18 + 18 * strength, strength);
    }
}

// The round buttons of the bar: dark glossy discs with a white glyph.
void drawBarButton(cairo_t* cr, bool menu) {
    double c = 70;
    auto disc = [=](cairo_t* k) { circlePath(k, c, c, 60); };
    dropShadow(cr, disc, 4, 5, 0.45);
    fillShape(cr, disc, rgb(255, 236, 160));
    roundButton(cr, c, c, 55, rgb(120, 46, 8), 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setSource(cr, palette::kWhite);
    cairo_set_line_width(cr, 11);
    cairo_new_path(cr);
    if (menu) {
        for (double y : {-18.0, 0.0, 18.0}) {
            cairo_move_to(cr, c - 22, c - 4 + y);
            cairo_line_to(cr, c + 22, c - 4 + y);
        }
    } else {
        // Back: an arrow pointing left.
        cairo_move_to(cr, c + 22, c - 4);
        cairo_line_to(cr, c - 20, c - 4);
        cairo_move_to(cr, c - 2, c - 24);
        cairo_line_to(cr, c - 22, c - 4);
        cairo_line_to(cr, c - 2, c + 16);
    }
    cairo_stroke(cr);
}

}  // namespace

void addTopBarFrames(FrameCatalog& catalog) {
    catalog.add("topbar_bg.png", kBarWidth, kBarHeight, drawBar);
    catalog.addSequence("honey_glisten", 9, kBarWidth, kBarHeight, drawGlisten);
    catalog.add("close.png", 140, 146, [](cairo_t* cr) { drawBarButton(cr, false); });
    catalog.add("menu.png", 140, 146, [](cairo_t* cr) { drawBarButton(cr, true); });
}

}  // namespace artgen
