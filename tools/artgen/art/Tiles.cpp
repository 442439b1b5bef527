#include <algorithm>
#include <random>

#include "../FrameCatalog.h"
#include "Look.h"
#include "Symbols.h"
#include "TileColours.h"
#include "TileFace.h"

namespace artgen {

namespace {

constexpr double kCx = kHexFrameWidth / 2.0;
constexpr double kCy = kHexFrameHeight / 2.0;
// The tile body fills the hex; the outline ring drawn over it covers its outer edge.
constexpr double kBodyRadius = 102.0;
constexpr double kCorner = 16.0;
constexpr double kRingOuter = 102.5;
constexpr double kRingInner = 93.0;
constexpr double kThinRingInner = 97.0;

void hexRingPath(cairo_t* cr, double outer, double inner, double cx = kCx, double cy = kCy) {
    hexPath(cr, cx, cy, outer, kCorner);
    // The inner hexagon, reversed, cuts the hole.
    auto pts = hexagonPoints(cx, cy, inner);
    std::reverse(pts.begin(), pts.end());
    roundedPolygonPath(cr, pts, kCorner * inner / outer);
}

// The symbol: cut deep into the tile in a dark tone of its own fill, with a crisp light
// lip around the cut and the cut's upper wall in shadow. Dark on the bright body is a
// strong step in lightness, so the pieces are told apart by shape alone (colour-blind
// players, a grey screen); and the tile's centre stays dark enough for a white number
// with its outline (the current stage cell) to read on it.
constexpr double kSymbolSize = 96;
constexpr double kSymbolLip = 6;
constexpr double kSymbolDepth = 0.6;

void tileSymbol(cairo_t* cr, int k, Rgb fill) {
    auto symbol = [k](cairo_t* c) {
        symbolPath(c, k, kSymbolCentreX, kSymbolCentreY, kSymbolSize);
    };
    strokeShape(cr, symbol, kSymbolLip, lighter(fill, 0.5), 0.9);
    fillShape(cr, symbol, darker(fill, kSymbolDepth));
    paintInnerShadow(cr, symbol, 2.5, darker(fill, 0.85), 0.8, 0, 4);
}

void drawTile(cairo_t* cr, int k) {
    paintTileFace(cr, k);
    tileSymbol(cr, k, tileFill(k));
}

// Blocked cell: grey stone with speckles and a crack, matte.
void drawStoneTile(cairo_t* cr) {
    auto hex = [](cairo_t* c) { hexPath(c, kCx, kCy, kBodyRadius, kCorner); };
    Rgb stone = rgb(150, 148, 140);
    fillShape(cr, hex,
              linearGradient(0, 0, 0, kHexFrameHeight,
                             {{0, rgb(178, 176, 168)}, {1, rgb(118, 116, 110)}}));
    withClip(cr, hex, [&] {
        std::mt19937 rng(22);
        std::uniform_real_distribution<double> u(0, 1);
        for (int i = 0; i < 90; ++i) {
            double x = u(rng) * kHexFrameWidth;
            double y = u(rng) * kHexFrameHeight;
            double r = 1.5 + u(rng) * 5;
            bool dark = u(rng) < 0.6;
            circlePath(cr, x, y, r);
            setSource(cr, dark ? darker(stone, 0.35) : lighter(stone, 0.4), 0.18 + u(rng) * 0.2);
            cairo_fill(cr);
        }
        // Two flat facets catch the light differently.
        cairo_move_to(cr, 0, 40);
        cairo_line_to(cr, 110, 0);
        cairo_line_to(cr, 180, 0);
        cairo_line_to(cr, 180, 60);
        cairo_line_to(cr, 40, 120);
        cairo_line_to(cr, 0, 110);
        cairo_close_path(cr);
        setSource(cr, palette::kWhite, 0.08);
        cairo_fill(cr);
        cairo_move_to(cr, 40, 30);
        cairo_line_to(cr, 72, 78);
        cairo_line_to(cr, 64, 112);
        cairo_line_to(cr, 96, 150);
        cairo_line_to(cr, 92, 180);
        setSource(cr, rgb(70, 68, 64), 0.55);
        cairo_set_line_width(cr, 3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        cairo_move_to(cr, 72, 78);
        cairo_line_to(cr, 120, 92);
        cairo_line_to(cr, 140, 130);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    });
    paintInnerShadow(cr, hex, 5, palette::kWhite, 0.45, 0, 6);
    paintInnerShadow(cr, hex, 6, rgb(50, 48, 44), 0.5, 0, -7);
}

void drawRing(cairo_t* cr, double inner) {
    cairo_new_path(cr);
    hexRingPath(cr, kRingOuter, inner);
    setSource(cr, palette::kWhite);
    cairo_fill(cr);
}

void drawHexShadow(cairo_t* cr) {
    // The shadow falls below the tile, so its hex sits low in a frame centred on the tile.
    paintSoft(
        cr, [](cairo_t* c) { hexPath(c, 110, 126 + 12, 96, kCorner); }, 7, rgb(30, 15, 0), 0.5);
}

void drawGlow(cairo_t* cr) {
    auto hex = [](cairo_t* c) { hexPath(c, 160, 176, 112, 24); };
    paintSoft(cr, hex, 20, palette::kHoneyBright, 1.0);
    paintSoft(cr, hex, 9, rgb(255, 246, 180), 0.9);
}

void drawStageComplete(cairo_t* cr) {
    // A check mark, brown like the game's text, lifted by a light edge.
    auto check = [](cairo_t* c) {
        cairo_move_to(c, 22, 62);
        cairo_line_to(c, 48, 88);
        cairo_line_to(c, 98, 32);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    check(cr);
    cairo_set_line_width(cr, 26);
    setSource(cr, palette::kWhite, 0.85);
    cairo_stroke(cr);
    cairo_new_path(cr);
    check(cr);
    cairo_set_line_width(cr, 16);
    setSource(cr, palette::kDarkText);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 26, 60);
    cairo_line_to(cr, 48, 82);
    cairo_set_line_width(cr, 4);
    setSource(cr, rgb(150, 70, 20));
    cairo_stroke(cr);
}

}  // namespace

void paintTileFace(cairo_t* cr, int k) {
    glossyHex(cr, kCx, kCy, kBodyRadius, kCorner, tileFill(k));
    // A small bright glint where the light hits.
    sparkle(cr, 52, 58, 20, 0.75);
}

void addTileFrames(FrameCatalog& catalog) {
    for (int k = 0; k < kTileColourCount; ++k) {
        catalog.add("hex_" + std::to_string(k) + ".png", kHexFrameWidth, kHexFrameHeight,
                    [k](cairo_t* cr) { drawTile(cr, k); });
    }
    catalog.add("hex_22.png", kHexFrameWidth, kHexFrameHeight, drawStoneTile);
    catalog.add("hex_stroke_white.png", kHexFrameWidth, kHexFrameHeight,
                [](cairo_t* cr) { drawRing(cr, kRingInner); });
    // Drawn on the 1.79x level hex, so thinner.
    catalog.add("hex_stroke_white2.png", kHexFrameWidth, kHexFrameHeight,
                [](cairo_t* cr) { drawRing(cr, kThinRingInner); });
    catalog.add("hex_white.png", kHexFrameWidth, kHexFrameHeight, [](cairo_t* cr) {
        fillShape(
            cr, [](cairo_t* c) { hexPath(c, kCx, kCy, kBodyRadius, kCorner); }, palette::kWhite);
    });
    catalog.add("hex_shadow.png", 220, 264, drawHexShadow);
    catalog.add("hex_glow.png", 320, 352, drawGlow);
    // The hint reveal grows the circle to 0.9: then it just covers a tile.
    catalog.add("circle.png", 236, 236, [](cairo_t* cr) {
        fillShape(
            cr, [](cairo_t* c) { circlePath(c, 118, 118, 116); }, palette::kWhite);
    });
    catalog.add("circle_stroke_white.png", 240, 240, [](cairo_t* cr) {
        cairo_new_path(cr);
        circlePath(cr, 120, 120, 118);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, 120, 120, 109, 2 * kPi, 0);
        setSource(cr, palette::kWhite);
        cairo_fill(cr);
    });
    catalog.add("stage_complete.png", 120, 120, drawStageComplete);
}

}  // namespace artgen
