#include "../FrameCatalog.h"
#include "Look.h"
#include "Motion.h"

namespace artgen {

namespace {

// A board cell is an empty honeycomb cell seen a little from above: the hex rim with the
// dark hollow in it, and below it the wall's side. The hex sits in the top 208 pixels, so
// its centre is 16 pixels (8 points) above the frame centre, where tiles are aimed.
constexpr int kCellWidth = 180;
constexpr int kCellHeight = 240;
constexpr double kCx = 90;
constexpr double kHexCy = 104;
constexpr double kWallDepth = 30;

constexpr Rgb kWax = rgb(240, 178, 48);
constexpr Rgb kWaxSide = rgb(176, 108, 22);
constexpr Rgb kHollow = rgb(122, 66, 10);

void cellSilhouette(cairo_t* cr, double cx, double cy) {
    auto hex = hexagonPoints(cx, cy, 103);
    // The hex with its lower three edges carried down by the wall depth.
    std::vector<Point> outline = {hex[0],
                                  hex[1],
                                  {hex[2].x, hex[2].y + kWallDepth},
                                  {hex[3].x, hex[3].y + kWallDepth},
                                  {hex[4].x, hex[4].y + kWallDepth},
                                  hex[5]};
    roundedPolygonPath(cr, outline, 10);
}

void drawCellAt(cairo_t* cr, double cx, double cy) {
    auto silhouette = [=](cairo_t* c) { cellSilhouette(c, cx, cy); };
    fillShape(cr, silhouette,
              linearGradient(0, cy + 40, 0, cy + 104 + kWallDepth,
                             {{0, kWaxSide}, {1, darker(kWaxSide, 0.3)}}));
    auto rim = [=](cairo_t* c) { hexPath(c, cx, cy, 102, 10); };
    fillShape(cr, rim,
              linearGradient(0, cy - 104, 0, cy + 104, {{0, lighter(kWax, 0.3)}, {1, kWax}}));
    paintInnerShadow(cr, rim, 3, palette::kWhite, 0.5, 0, 3);
    auto hollow = [=](cairo_t* c) { hexPath(c, cx, cy + 2, 84, 14); };
    fillShape(cr, hollow,
              radialGradient(cx, cy + 30, 10, 110,
                             {{0, lighter(kHollow, 0.18)}, {1, darker(kHollow, 0.2)}}));
    // Deep at the top where the rim hides the light, warm reflected light at the bottom.
    paintInnerShadow(cr, hollow, 9, rgb(50, 22, 0), 0.8, 0, 12);
    paintInnerShadow(cr, hollow, 4, rgb(255, 200, 90), 0.35, 0, -4);
}

void drawCell(cairo_t* cr) {
    drawCellAt(cr, kCx, kHexCy);
}

void drawCellShadow(cairo_t* cr) {
    // Centred on the frame: the game places it below the cell.
    paintSoft(
        cr, [](cairo_t* c) { cellSilhouette(c, 110, 140 - kWallDepth / 2); }, 8, rgb(25, 12, 0),
        0.55);
}

// The pop-in: the cell springs up from a small dot, overshoots and settles on frame 14,
// the resting cell.
constexpr int kPopFrames = 15;

double popScale(int i) {
    return i == kPopFrames - 1 ? 1.0 : std::max(0.12, springIn(i / 14.0, 6.0, 4.0));
}
double popAlpha(int i) {
    return std::min(1.0, 0.3 + i * 0.25);
}

void drawPoppedCell(cairo_t* cr, int i) {
    withAlpha(cr, popAlpha(i), [&] {
        cairo_translate(cr, kCellWidth / 2.0, kCellHeight / 2.0);
        cairo_scale(cr, popScale(i), popScale(i));
        cairo_translate(cr, -kCellWidth / 2.0, -kCellHeight / 2.0);
        drawCell(cr);
    });
}

void drawPoppedShadow(cairo_t* cr, int i) {
    // The shadow trails the cell a little: it grows with it but darkens later.
    withAlpha(cr, std::min(1.0, i / 10.0), [&] {
        cairo_translate(cr, 110, 140);
        cairo_scale(cr, popScale(i), popScale(i));
        cairo_translate(cr, -110, -140);
        drawCellShadow(cr);
    });
}

}  // namespace

void addCellFrames(FrameCatalog& catalog) {
    catalog.add("hex_cell.png", kCellWidth, kCellHeight, drawCell);
    catalog.add("hex_cell_shadow.png", 220, 280, drawCellShadow);
    catalog.addSequence("hex_cell_pop_in", kPopFrames, kCellWidth, kCellHeight, drawPoppedCell);
    catalog.addSequence("hex_cell_shadow_pop_in", kPopFrames, 220, 280, drawPoppedShadow);
}

}  // namespace artgen
