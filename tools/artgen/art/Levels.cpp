#include "../FrameCatalog.h"
#include "CoinDrawing.h"
#include "Look.h"
#include "Motion.h"
#include "TileFace.h"

namespace artgen {

namespace {

// The campaign's levels, 0-based; each row shows its number L + 1.
constexpr int kLevelCount = 20;
// Emblems lie on the row's hex, which the game shows at 1.79x (161 x 186 points).
// Taller than wide so the lock's shackle has room to spring up.
constexpr int kEmblemWidth = 300;
constexpr int kEmblemHeight = 360;
constexpr double kCx = kEmblemWidth / 2.0;
constexpr double kCy = kEmblemHeight / 2.0;

// Heavy, rounded digits: the glyphs fattened with a round stroke of their own colour,
// inside a dark outline, over a soft shadow.
void chunkyNumber(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill,
                  Rgb outline) {
    auto glyphs = [&](cairo_t* c) { centredTextPath(c, Face::Numbers, size, text, cx, cy); };
    cairo_save(cr);
    paintSoft(cr, glyphs, 5, rgb(40, 10, 0), 0.55, 0, 7);
    cairo_new_path(cr);
    glyphs(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setSource(cr, outline);
    cairo_set_line_width(cr, size * 0.26);
    cairo_stroke_preserve(cr);
    setSource(cr, fill);
    cairo_set_line_width(cr, size * 0.09);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

std::string numberOf(int level) {
    return std::to_string(level + 1);
}

double numberSize(int level) {
    return level + 1 >= 10 ? 136 : 156;
}

// The row's hex is tile colour `level` shown 1.79x under the emblem, centre on centre;
// its symbol would show around the lock and the number. The emblem first paints the
// tile's plain face back over the symbol, fading out a little beyond it.
constexpr double kHexScale = 1.79;
// Solid a little past the symbol's reach (its soft edge), then fading out.
constexpr double kFaceSolidPast = 3;
constexpr double kFaceFade = 10;

void coverTileSymbol(cairo_t* cr, int level) {
    cairo_save(cr);
    cairo_translate(cr, kCx, kCy);
    cairo_scale(cr, kHexScale, kHexScale);
    cairo_translate(cr, -kHexFrameWidth / 2.0, -kHexFrameHeight / 2.0);
    cairo_push_group(cr);
    paintTileFace(cr, level);
    cairo_pattern_t* face = cairo_pop_group(cr);
    cairo_pattern_t* disc = cairo_pattern_create_radial(
        kSymbolCentreX, kSymbolCentreY, kSymbolReach + kFaceSolidPast, kSymbolCentreX,
        kSymbolCentreY, kSymbolReach + kFaceSolidPast + kFaceFade);
    cairo_pattern_add_color_stop_rgba(disc, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(disc, 1, 0, 0, 0, 0);
    cairo_set_source(cr, face);
    cairo_mask(cr, disc);
    cairo_pattern_destroy(disc);
    cairo_pattern_destroy(face);
    cairo_restore(cr);
}

// A soft light under the number lifts it off the tile.
void numberGlow(cairo_t* cr, double cy) {
    paintSoft(
        cr, [cy](cairo_t* c) { circlePath(c, kCx, cy, 66); }, 14, rgb(255, 250, 210), 0.8);
}

void drawUnlocked(cairo_t* cr, int level) {
    coverTileSymbol(cr, level);
    numberGlow(cr, kCy);
    chunkyNumber(cr, numberOf(level), kCx, kCy, numberSize(level), palette::kWhite,
                 palette::kDarkText);
}

void drawCheckBadge(cairo_t* cr, double cx, double cy, double r) {
    auto disc = [=](cairo_t* c) { circlePath(c, cx, cy, r); };
    dropShadow(cr, disc, 3, 4, 0.45);
    fillShape(cr, disc, palette::kWhite);
    roundButton(cr, cx, cy, r - 6, palette::kLeafGreen, 5);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.42, cy - r * 0.05);
    cairo_line_to(cr, cx - r * 0.1, cy + r * 0.28);
    cairo_line_to(cr, cx + r * 0.45, cy - r * 0.35);
    setSource(cr, palette::kWhite);
    cairo_set_line_width(cr, r * 0.22);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void drawCompleted(cairo_t* cr, int level) {
    coverTileSymbol(cr, level);
    // Three little stars over the number, and a green check.
    for (int i = 0; i < 3; ++i) {
        double x = kCx + (i - 1) * 52;
        double y = kCy - 92 + (i == 1 ? -12 : 0);
        auto star = [=](cairo_t* c) { roundedPolygonPath(c, starPoints(x, y, 26, 12, 5), 3); };
        dropShadow(cr, star, 2, 3, 0.4);
        fillShape(
            cr, star,
            linearGradient(0, y - 26, 0, y + 26, {{0, rgb(255, 238, 120)}, {1, rgb(245, 170, 0)}}));
        strokeShape(cr, star, 4, palette::kDarkText);
    }
    numberGlow(cr, kCy + 4);
    chunkyNumber(cr, numberOf(level), kCx, kCy + 4, numberSize(level) * 0.86, palette::kWhite,
                 palette::kDarkText);
    drawCheckBadge(cr, kCx + 76, kCy + 76, 38);
}

// The padlock, shackle raised by `open` (0..1) and swung aside by `swing` radians about
// its right leg; the body carries `label` (the level number) or a keyhole.
void drawLock(cairo_t* cr, double cx, double cy, double open, double swing,
              const std::string& label) {
    const double bw = 134;
    const double bh = 108;
    double bodyTop = cy - bh / 2 + 26;
    // Shackle.
    cairo_save(cr);
    double pivotX = cx + 38;
    double pivotY = bodyTop;
    cairo_translate(cr, pivotX, pivotY - 34 * open);
    cairo_rotate(cr, -swing);
    cairo_translate(cr, -pivotX, -pivotY);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 38, bodyTop + 10);
    cairo_line_to(cr, cx - 38, bodyTop - 30);
    cairo_arc(cr, cx, bodyTop - 30, 38, kPi, 2 * kPi);
    cairo_line_to(cr, cx + 38, bodyTop + 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    setSource(cr, palette::kDarkText);
    cairo_set_line_width(cr, 28);
    cairo_stroke_preserve(cr);
    setPattern(cr,
               linearGradient(
                   cx - 50, 0, cx + 50, 0,
                   {{0, rgb(150, 150, 160)}, {0.4, rgb(240, 240, 248)}, {1, rgb(130, 130, 140)}}));
    cairo_set_line_width(cr, 18);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Body.
    auto body = [=](cairo_t* c) { roundedRectPath(c, cx - bw / 2, bodyTop, bw, bh, 22); };
    dropShadow(cr, body, 4, 6, 0.45);
    fillShape(cr, body, palette::kDarkText);
    auto face = [=](cairo_t* c) {
        roundedRectPath(c, cx - bw / 2 + 6, bodyTop + 6, bw - 12, bh - 12, 17);
    };
    glossyBody(cr, face, bodyTop + 6, bodyTop + bh - 6, rgb(255, 196, 30), 5);
    if (label.empty()) {
        circlePath(cr, cx, bodyTop + bh / 2 - 8, 12);
        roundedPolygonPath(cr,
                           {{cx - 7, bodyTop + bh / 2 - 6},
                            {cx + 7, bodyTop + bh / 2 - 6},
                            {cx + 9, bodyTop + bh / 2 + 22},
                            {cx - 9, bodyTop + bh / 2 + 22}},
                           3);
        setSource(cr, palette::kDarkText);
        cairo_fill(cr);
    } else {
        double size = label.size() > 1 ? 60 : 70;
        cairo_new_path(cr);
        centredTextPath(cr, Face::Numbers, size, label, cx, bodyTop + bh / 2 + 1);
        setSource(cr, palette::kDarkText);
        cairo_set_line_width(cr, 4);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
}

void drawLocked(cairo_t* cr, int level) {
    coverTileSymbol(cr, level);
    cairo_translate(cr, kCx, kCy);
    cairo_scale(cr, 1.2, 1.2);
    drawLock(cr, 0, 4, 0, 0, numberOf(level));
}

// The lock opens: it shakes, the shackle springs up and swings aside, then the lock
// drops away fading, leaving a few sparkles that vanish too.
void drawUnlocking(cairo_t* cr, int i) {
    double t = i / 19.0;
    double shake = std::sin(t * 40) * (1 - phase(t, 0, 0.25));
    double open = easeOutCubic(phase(t, 0.25, 0.45));
    double swing = radians(50) * easeOutCubic(phase(t, 0.35, 0.6));
    double fall = easeInCubic(phase(t, 0.6, 1.0));
    if (fall < 1) {
        withAlpha(cr, 1 - fall, [&] {
            cairo_translate(cr, kCx, kCy + 4 + fall * 60);
            cairo_rotate(cr, radians(8) * shake + radians(18) * fall);
            double s = 1.2 * (1 + 0.08 * std::sin(phase(t, 0.25, 0.45) * kPi) - 0.25 * fall);
            cairo_scale(cr, s, s);
            drawLock(cr, 0, 0, open, swing, "");
        });
    }
    double burst = phase(t, 0.3, 1.0);
    if (burst > 0 && burst < 1) {
        for (int k = 0; k < 7; ++k) {
            double a = radians(-90 + (k - 3) * 30);
            double d = 60 + burst * 80;
            sparkle(cr, kCx + std::cos(a) * d, kCy - 20 + std::sin(a) * d, 30 * (1 - burst) + 4,
                    1 - burst);
        }
    }
}

// Behind each level's hex: a socket in a short strip of honeycomb that fades out.
void drawLevelBackground(cairo_t* cr) {
    const double cx = 500;
    const double cy = 250;
    for (int side : {-1, 1}) {
        for (int k = 1; k <= 4; ++k) {
            for (int row : {-1, 1}) {
                double x = cx + side * (150 + k * 72 - (row > 0 ? 36 : 0));
                double y = cy + row * 62;
                double alpha = 0.55 - k * 0.11;
                auto cell = [=](cairo_t* c) { hexPath(c, x, y, 40, 8); };
                fillShape(cr, cell, rgb(214, 140, 20), alpha);
                strokeShape(cr, cell, 4, rgb(255, 210, 80), alpha * 0.8);
            }
        }
    }
    auto socket = [=](cairo_t* c) { hexPath(c, cx, cy, 206, 34); };
    dropShadow(cr, socket, 8, 6, 0.4);
    fillShape(
        cr, socket,
        linearGradient(0, cy - 206, 0, cy + 206, {{0, rgb(255, 214, 80)}, {1, rgb(214, 128, 0)}}));
    auto hollow = [=](cairo_t* c) { hexPath(c, cx, cy, 192, 30); };
    fillShape(cr, hollow, rgb(110, 56, 6));
    paintInnerShadow(cr, hollow, 10, rgb(40, 16, 0), 0.7, 0, 10);
}

}  // namespace

void addLevelFrames(FrameCatalog& catalog) {
    for (int level = 0; level < kLevelCount; ++level) {
        std::string stem = std::to_string(level);
        catalog.add(stem + "_completed.png", kEmblemWidth, kEmblemHeight,
                    [level](cairo_t* cr) { drawCompleted(cr, level); });
        catalog.add(stem + "_unlocked.png", kEmblemWidth, kEmblemHeight,
                    [level](cairo_t* cr) { drawUnlocked(cr, level); });
        catalog.add(stem + "_locked.png", kEmblemWidth, kEmblemHeight,
                    [level](cairo_t* cr) { drawLocked(cr, level); });
    }
    catalog.addSequence("lock_unlock", 20, kEmblemWidth, kEmblemHeight, drawUnlocking);
    catalog.add("hex_level_bg.png", 1000, 500, drawLevelBackground);
}

}  // namespace artgen
