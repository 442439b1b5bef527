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
    drawQuill(cr, 120, 112, 1.4);
    cairo_new_path(cr);
    centredTextPath(cr, Face::Wordmark, 170, "quillfen", 600, 130);
    setSource(cr, palette::kWhite);
    cairo_fill(cr);
    // "games" small underneath, spaced out.
    cairo_new_path(cr);
    centredTextPath(cr, Face::Wordmark, 46, "g  a  m  e  s", 680, 236);
    cairo_fill(cr);
}

// A lobe with a scalloped edge: the radius of an ellipse bulges `bumps` times.
void lobePath(cairo_t* cr, double cx, double cy, double rx, double ry, int bumps, double depth) {
    cairo_new_sub_path(cr);
    const int steps = 240;
    for (int i = 0; i < steps; ++i) {
        double a = 2 * kPi * i / steps;
        double bulge = 1 + depth * std::fabs(std::sin(a * bumps / 2));
        cairo_line_to(cr, cx + std::cos(a) * rx * bulge, cy + std::sin(a) * ry * bulge);
    }
    cairo_close_path(cr);
}

void drawBrain(cairo_t* cr) {
    // Side view facing left: the cerebrum, the cerebellum under its back, the stem.
    auto brain = [](cairo_t* c) {
        lobePath(c, 250, 190, 205, 150, 16, 0.06);
        lobePath(c, 385, 318, 112, 76, 10, 0.07);
        roundedRectPath(c, 270, 290, 72, 140, 30);
    };
    fillShape(cr, brain, palette::kWhite);
    // Folds are cut out of the silhouette.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_set_line_width(cr, 13);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Only on the front part: the gears turn in the back of the head.
    cairo_move_to(cr, 90, 250);  // the long side fold
    cairo_curve_to(cr, 150, 225, 200, 250, 260, 228);
    cairo_move_to(cr, 130, 110);
    cairo_curve_to(cr, 160, 140, 140, 170, 180, 190);
    cairo_move_to(cr, 220, 62);
    cairo_curve_to(cr, 240, 100, 210, 130, 250, 160);
    cairo_move_to(cr, 150, 305);
    cairo_curve_to(cr, 190, 285, 220, 305, 245, 290);
    cairo_stroke(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void drawGear(cairo_t* cr, double size, int teeth) {
    double c = size / 2;
    double outer = c - 2;
    double inner = outer * 0.8;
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
    catalog.add("big_gear.png", 152, 152, [](cairo_t* cr) { drawGear(cr, 152, 10); });
    catalog.add("small_gear.png", 110, 110, [](cairo_t* cr) { drawGear(cr, 110, 8); });
}

}  // namespace artgen
