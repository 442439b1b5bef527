/*
 * Paints two reusable pieces of art, a coin and a light streak, at any centre and size. Each moves
 * the origin to its centre, builds its shapes in local coordinates and restores the context. The
 * coin's parts are fractions of its radius and go on from back to front, so later layers cover
 * earlier ones.
 */
#include "CoinDrawing.h"

#include <algorithm>

#include "Look.h"

namespace artgen {

namespace {
constexpr Rgb kGold = rgb(255, 200, 30);
constexpr Rgb kGoldDeep = rgb(214, 128, 0);
constexpr Rgb kGoldInk = rgb(150, 76, 0);
}  // namespace

void drawCoin(cairo_t* cr, double cx, double cy, double r, bool withBee, double turn) {
    // The floor leaves a thin sliver when the coin is edge-on and keeps the scale and the division
    // by sx away from zero. With r 64 and turn 0 the face is still about 7.7 pixels wide.
    double sx = std::max(0.06, std::fabs(turn));
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, sx, 1);
    // Edge thickness shows while the coin is turned.
    if (sx < 0.98) {
        // Dividing by sx cancels the horizontal squeeze, so the edge sticks out by 0.09 r at each
        // angle, 9 pixels for r 100. It changes sides when turn changes sign.
        auto edge = [=](cairo_t* c) { circlePath(c, (turn > 0 ? -1 : 1) * r * 0.09 / sx, 0, r); };
        fillShape(cr, edge, kGoldDeep);
    }
    auto face = [=](cairo_t* c) { circlePath(c, 0, 0, r); };
    fillShape(cr, face,
              radialGradient(-r * 0.3, -r * 0.35, r * 0.1, 0, 0, r * 1.05,
                             {{0, rgb(255, 240, 150)}, {0.5, kGold}, {1, kGoldDeep}}));
    strokeShape(cr, face, r * 0.05, kGoldInk);
    auto inner = [=](cairo_t* c) { circlePath(c, 0, 0, r * 0.8); };
    strokeShape(cr, inner, r * 0.045, kGoldDeep, 0.9);
    // Milling: short ticks between the rim and the inner ring.
    for (int i = 0; i < 36; ++i) {
        double a = 2 * kPi * i / 36;
        cairo_move_to(cr, std::cos(a) * r * 0.84, std::sin(a) * r * 0.84);
        cairo_line_to(cr, std::cos(a) * r * 0.93, std::sin(a) * r * 0.93);
    }
    setSource(cr, kGoldDeep, 0.55);
    cairo_set_line_width(cr, r * 0.035);
    cairo_stroke(cr);
    auto hex = [=](cairo_t* c) { hexPath(c, 0, 0, r * 0.62, r * 0.1); };
    paintSoft(cr, hex, r * 0.03, kGoldInk, 0.6, r * 0.02, r * 0.04);
    fillShape(
        cr, hex,
        linearGradient(0, -r * 0.6, 0, r * 0.6, {{0, rgb(255, 226, 90)}, {1, rgb(238, 160, 0)}}));
    if (withBee) {
        // The emblem: an oval striped body with two wings, pressed into the metal.
        auto body = [=](cairo_t* c) { ellipsePath(c, 0, r * 0.08, r * 0.24, r * 0.3); };
        auto wings = [=](cairo_t* c) {
            ellipsePath(c, -r * 0.2, -r * 0.24, r * 0.16, r * 0.11);
            ellipsePath(c, r * 0.2, -r * 0.24, r * 0.16, r * 0.11);
        };
        fillShape(cr, wings, rgb(255, 244, 190));
        strokeShape(cr, wings, r * 0.03, kGoldInk);
        fillShape(cr, body, kGoldInk);
        withClip(cr, body, [&] {
            // The body runs from -0.22 r to 0.38 r, so the last band ends exactly at its bottom.
            // The bands are 2 r wide and the clip trims them to the oval.
            for (double y : {-0.06, 0.12, 0.3}) {
                cairo_rectangle(cr, -r, y * r, 2 * r, r * 0.08);
            }
            setSource(cr, rgb(255, 210, 60));
            cairo_fill(cr);
        });
        circlePath(cr, 0, -r * 0.3, r * 0.11);
        setSource(cr, kGoldInk);
        cairo_fill(cr);
    }
    // Bright rim light at the top left.
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, r * 0.955, radians(190), radians(280));
    setSource(cr, palette::kWhite, 0.7);
    cairo_set_line_width(cr, r * 0.035);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Drawn after the restore so the star itself is not squeezed; its x offset takes sx by hand to
    // stay on the narrowed face.
    sparkle(cr, cx - r * 0.42 * sx, cy - r * 0.45, r * 0.34, 0.9);
}

void drawShineStreak(cairo_t* cr, double cx, double cy, double length, double thickness) {
    // The game moves the streak along (0.525, -0.851) in y-up points, so it lies across
    // that direction: rising to the right at about 32 degrees.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, std::atan2(-0.52532196, 0.8509035));
    // Both bands are collected in a group so that one fade can be applied to them together.
    cairo_push_group(cr);
    auto band = [&](double offset, double height, double alpha) {
        cairo_rectangle(cr, -length / 2, offset - height / 2, length, height);
        setPattern(cr, linearGradient(0, offset - height / 2, 0, offset + height / 2,
                                      {{0, palette::kWhite, 0},
                                       {0.5, palette::kWhite, alpha},
                                       {1, palette::kWhite, 0}}));
        cairo_fill(cr);
    };
    band(0, thickness, 0.8);
    // For thickness 60 the main band covers -30 to 30 and this one 46.5 to 67.5, which leaves a
    // clear gap.
    band(thickness * 0.95, thickness * 0.35, 0.55);
    cairo_pop_group_to_source(cr);
    // Fades out towards both ends.
    cairo_pattern_t* fade = linearGradient(-length / 2, 0, length / 2, 0,
                                           {{0, palette::kWhite, 0},
                                            {0.3, palette::kWhite, 1},
                                            {0.7, palette::kWhite, 1},
                                            {1, palette::kWhite, 0}});
    // Only the alpha of the fade counts here. cairo_mask does not take over the caller's
    // reference, so the pattern is destroyed by hand.
    cairo_mask(cr, fade);
    cairo_pattern_destroy(fade);
    cairo_restore(cr);
}

}  // namespace artgen
