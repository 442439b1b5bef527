#include "../FrameCatalog.h"
#include "Look.h"

namespace artgen {

namespace {

// The splash frames are tinted by the game (logo and brain dark brown, gears honey), so
// they are white shapes; detail is cut out of them.

void drawQuill(cairo_t* cr, double x, double y, double s) {
    // A feather leaning right, its vane notched, the shaft a cut line.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 100);
    cairo_curve_to(cr, 10, 40, 40, -10, 96, -52);
    cairo_curve_to(cr, 80, 0, 60, 50, 0, 100);
    cairo_close_path(cr);
    setSource(cr, palette::kWhite);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_move_to(cr, 2, 98);
    cairo_curve_to(cr, 30, 50, 60, 0, 92, -48);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (double t : {0.35, 0.55}) {
        cairo_move_to(cr, 60 * t + 40 * t, 20 - 40 * t);
        cairo_line_to(cr, 60 * t + 66 * t, 32 - 40 * t);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void drawWordmark(cairo_t* cr) {
    drawQuill(cr, 30, 110, 1.35);
    cairo_new_path(cr);
    centredTextPath(cr, Face::Wordmark, 170, "quillfen", 590, 130);
    setSource(cr, palette::kWhite);
    cairo_fill(cr);
    // "games" small underneath, spaced out.
    cairo_new_path(cr);
    centredTextPath(cr, Face::Wordmark, 46, "g  a  m  e  s", 680, 236);
    cairo_fill(cr);
}

void drawBrain(cairo_t* cr) {
    // Side view: lobes as overlapping rounded bumps, the folds cut in.
    auto lobes = [](cairo_t* c) {
        circlePath(c, 150, 190, 110);
        circlePath(c, 260, 140, 120);
        circlePath(c, 370, 170, 110);
        circlePath(c, 400, 270, 90);
        circlePath(c, 180, 290, 90);
        circlePath(c, 290, 280, 110);
        roundedRectPath(c, 300, 330, 80, 110, 30);  // brain stem
    };
    fillShape(cr, lobes, palette::kWhite);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_set_line_width(cr, 12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 90, 200);
    cairo_curve_to(cr, 130, 150, 190, 170, 200, 120);
    cairo_move_to(cr, 240, 90);
    cairo_curve_to(cr, 250, 140, 200, 190, 230, 230);
    cairo_move_to(cr, 120, 270);
    cairo_curve_to(cr, 170, 240, 230, 280, 250, 330);
    cairo_move_to(cr, 330, 80);
    cairo_curve_to(cr, 320, 120, 360, 140, 350, 190);
    cairo_stroke(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void drawGear(cairo_t* cr, double size, int teeth) {
    double c = size / 2, outer = c - 2, inner = outer * 0.8;
    std::vector<Point> pts;
    for (int i = 0; i < teeth * 4; ++i) {
        double a = 2 * kPi * i / (teeth * 4);
        double r = (i % 4 == 1 || i % 4 == 2) ? outer : inner;
        pts.push_back({c + std::cos(a) * r, c + std::sin(a) * r});
    }
    roundedPolygonPath(cr, pts, size * 0.02);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, c, c, outer * 0.32, 2 * kPi, 0);
    setSource(cr, palette::kWhite);
    cairo_fill(cr);
}

}  // namespace

void addSplashFrames(FrameCatalog& catalog) {
    catalog.add("quillfen.png", 1020, 270, drawWordmark);
    catalog.add("brain.png", 520, 450, drawBrain);
    catalog.add("big_gear.png", 180, 180, [](cairo_t* cr) { drawGear(cr, 180, 10); });
    catalog.add("small_gear.png", 124, 124, [](cairo_t* cr) { drawGear(cr, 124, 8); });
}

}  // namespace artgen
