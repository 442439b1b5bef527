#include <random>

#include "../FrameCatalog.h"
#include "Look.h"

namespace artgen {

namespace {

// The background honeycomb repeats both ways: 8 cells across, 8 rows down, the cell
// 56 wide and the row pitch chosen so 8 rows fill the tile height exactly.
constexpr int kTileW = 448;
constexpr int kTileH = 388;
constexpr int kCols = 8;
constexpr int kRows = 8;

void drawBackgroundTile(cairo_t* cr) {
    setSource(cr, rgb(74, 45, 20));
    cairo_paint(cr);
    const double cellW = static_cast<double>(kTileW) / kCols;
    const double pitch = static_cast<double>(kTileH) / kRows;
    const double radius = cellW / std::sqrt(3.0) * 0.9;
    // Each cell's tone is fixed by its place in the repeat, so the tile wraps cleanly.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> tone(0, 1);
    double tones[kRows][kCols];
    for (auto& row : tones) {
        for (double& t : row) {
            t = tone(rng);
        }
    }
    for (int row = -1; row <= kRows; ++row) {
        for (int col = -1; col <= kCols; ++col) {
            double x = col * cellW + (row % 2 != 0 ? cellW / 2 : 0);
            double y = row * pitch;
            double t = tones[(row + kRows) % kRows][(col + kCols) % kCols];
            auto cell = [=](cairo_t* c) { hexPath(c, x, y, radius, 6); };
            fillShape(cr, cell, mix(rgb(112, 72, 36), rgb(134, 88, 44), t));
            // The light falls from above: a bright lower rim, a dark upper one.
            cairo_save(cr);
            cairo_new_path(cr);
            hexPath(cr, x, y, radius - 3, 5);
            cairo_clip(cr);
            hexPath(cr, x, y + 4, radius - 2, 5);
            cairo_new_sub_path(cr);
            cairo_rectangle(cr, x + radius * 2, y - radius * 2, -radius * 4, radius * 4);
            setSource(cr, rgb(60, 34, 12), 0.5);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }
}

void drawStarBurst(cairo_t* cr) {
    const double c = 900;
    const int rays = 18;
    cairo_push_group(cr);
    for (int i = 0; i < rays; ++i) {
        double a = 2 * kPi * i / rays;
        double half = kPi / rays * 0.55;
        cairo_move_to(cr, c, c);
        cairo_arc(cr, c, c, 900, a - half, a + half);
        cairo_close_path(cr);
    }
    setSource(cr, palette::kWhite);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    // Rays fade out towards their ends.
    cairo_pattern_t* fade = radialGradient(
        c, c, 60, 900,
        {{0, palette::kWhite, 1}, {0.6, palette::kWhite, 0.6}, {1, palette::kWhite, 0}});
    cairo_mask(cr, fade);
    cairo_pattern_destroy(fade);
}

void drawMenuShadow(cairo_t* cr) {
    // Darkens towards the menu on its right; one ramp across the menu's
    // 512-pixel shadow strip.
    cairo_rectangle(cr, 0, 0, 512, 16);
    setPattern(cr, linearGradient(0, 0, 512, 0,
                                  {{0, palette::kBlack, 0},
                                   {0.7, palette::kBlack, 0.12},
                                   {0.92, palette::kBlack, 0.3},
                                   {1, palette::kBlack, 0.5}}));
    cairo_fill(cr);
}

}  // namespace

void addLooseImages(FrameCatalog& catalog) {
    catalog.add("bg_tile.png", kTileW, kTileH, drawBackgroundTile, Storage::Stretched);
    catalog.add("star_burst.png", 1800, 1800, drawStarBurst, Storage::Stretched);
    catalog.add("menu_shadow_tile.png", 512, 16, drawMenuShadow, Storage::Stretched);
}

}  // namespace artgen
