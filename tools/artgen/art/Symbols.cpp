/*
 * Turns a symbol number into a cairo path, leaving colour and filling to the caller. symbolPath
 * picks a case and composes it from the local outline helpers and the shared shape functions, with
 * proportions taken from the requested size. Line symbols are built as closed outlines instead of
 * strokes, so one fill works for every symbol. Overlapping parts merge and reversed contours cut
 * holes under the winding rule, cairo's default, so the direction in which a contour is traced
 * matters.
 */
#include "Symbols.h"

#include <vector>

#include "../Shapes.h"

namespace artgen {

namespace {

// Outline of a stroked polyline as a fillable path: a rounded bar from a to b.
void barPath(cairo_t* cr, Point a, Point b, double width) {
    // The points must differ, because the length divides the normal below. (nx, ny) is half the
    // width, at right angles to the bar.
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    double len = std::hypot(dx, dy);
    double nx = -dy / len * width / 2;
    double ny = dx / len * width / 2;
    double angle = std::atan2(dy, dx);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, a.x + nx, a.y + ny);
    cairo_line_to(cr, b.x + nx, b.y + ny);
    // Decreasing angles carry the cap outwards past b; for a bar pointing right it runs from 90 to
    // -90 degrees through 0. Every bar is traced in the same sense, so crossing bars add up
    // instead of cancelling.
    cairo_arc_negative(cr, b.x, b.y, width / 2, angle + kPi / 2, angle - kPi / 2);
    cairo_line_to(cr, a.x - nx, a.y - ny);
    cairo_arc_negative(cr, a.x, a.y, width / 2, angle - kPi / 2, angle + kPi / 2);
    cairo_close_path(cr);
}

// A fillable outline of a smooth polyline drawn `width` wide with round ends.
void ribbonPath(cairo_t* cr, const std::vector<Point>& pts, double width) {
    // Needs at least two points, with the neighbours of each point apart from one another, since
    // the end angles and normals are taken from them.
    const size_t n = pts.size();
    std::vector<Point> left;
    std::vector<Point> right;
    for (size_t i = 0; i < n; ++i) {
        // An inner point takes its direction from the chord between its two neighbours, which
        // smooths the bends; an end point uses its single segment.
        Point a = pts[i == 0 ? 0 : i - 1];
        Point b = pts[i == n - 1 ? n - 1 : i + 1];
        double dx = b.x - a.x;
        double dy = b.y - a.y;
        double len = std::hypot(dx, dy);
        double nx = -dy / len * width / 2;
        double ny = dx / len * width / 2;
        left.push_back({pts[i].x + nx, pts[i].y + ny});
        right.push_back({pts[i].x - nx, pts[i].y - ny});
    }
    auto angleAt = [&](size_t i, size_t j) {
        return std::atan2(pts[j].y - pts[i].y, pts[j].x - pts[i].x);
    };
    cairo_new_sub_path(cr);
    for (const Point& p : left) {
        cairo_line_to(cr, p.x, p.y);
    }
    // The last normal came from this same segment, so the cap starts exactly where the left side
    // stopped.
    double endAngle = angleAt(n - 2, n - 1);
    cairo_arc_negative(cr, pts[n - 1].x, pts[n - 1].y, width / 2, endAngle + kPi / 2,
                       endAngle - kPi / 2);
    // Testing before the decrement lets the unsigned index run from n - 1 down to 0 without
    // wrapping. The right side goes backwards to keep one continuous outline.
    for (size_t i = n; i-- > 0;) {
        cairo_line_to(cr, right[i].x, right[i].y);
    }
    double startAngle = angleAt(0, 1);
    cairo_arc_negative(cr, pts[0].x, pts[0].y, width / 2, startAngle - kPi / 2,
                       startAngle + kPi / 2);
    cairo_close_path(cr);
}

// The inner circle runs against the outer one, so the windings cancel and the middle stays open.
// The second new sub-path prevents a line joining the two circles.
void ringPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, outer, 0, 2 * kPi);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, inner, 2 * kPi, 0);
    cairo_close_path(cr);
}

// The part of the outer circle outside the inner one. The arcs meet exactly where the
// circles cross, so an edge drawn along the path has clean points.
void crescentPath(cairo_t* cr, Point outer, double outerRadius, Point inner, double innerRadius) {
    const double dx = inner.x - outer.x;
    const double dy = inner.y - outer.y;
    const double d = std::hypot(dx, dy);
    // Distance from the outer centre to the chord through both crossings; `across` is half that
    // chord. The circles must cross, or the root has no real value. Radii 80 and 62 with centres
    // about 42.3 apart give roughly 51.4 and 61.3.
    const double along = (outerRadius * outerRadius - innerRadius * innerRadius + d * d) / (2 * d);
    const double across = std::sqrt(outerRadius * outerRadius - along * along);
    const Point middle{outer.x + along * dx / d, outer.y + along * dy / d};
    // Screen y grows downwards: `lower` is the tip below the opening, `upper` the one above.
    const Point lower{middle.x - across * dy / d, middle.y + across * dx / d};
    const Point upper{middle.x + across * dy / d, middle.y - across * dx / d};
    const auto angle = [](Point from, Point to) {
        return std::atan2(to.y - from.y, to.x - from.x);
    };
    double outerEnd = angle(outer, upper);
    const double outerStart = angle(outer, lower);
    // Adding a turn makes the outer arc take the long way round, away from the opening: for the
    // symbol below, about 43 to 303 degrees.
    if (outerEnd < outerStart) {
        outerEnd += 2 * kPi;
    }
    double innerEnd = angle(inner, lower);
    const double innerStart = angle(inner, upper);
    // The inner arc returns the opposite way, along the side of its circle that bites into the
    // outer one, from about -88 to -285 degrees for the symbol below.
    if (innerEnd > innerStart) {
        innerEnd -= 2 * kPi;
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, outer.x, outer.y, outerRadius, outerStart, outerEnd);
    cairo_arc_negative(cr, inner.x, inner.y, innerRadius, innerStart, innerEnd);
    cairo_close_path(cr);
}

}  // namespace

void symbolPath(cairo_t* cr, int k, double cx, double cy, double size) {
    // Most offsets below are fractions of this half size. Size 100 gives s = 50 and w = 20, so w
    // equals 0.4 s.
    const double s = size / 2;
    const double w = size * 0.2;  // stroke weight of line symbols
    // Numbers past the last symbol start again from the dot.
    switch (k % kSymbolCount) {
        case 0:  // dot
            circlePath(cr, cx, cy, s * 0.55);
            break;
        case 1:  // ring
            ringPath(cr, cx, cy, s * 0.8, s * 0.8 - w);
            break;
        case 2:  // bar
            // Round caps add half the bar's width to each end: 0.75 s + 0.24 s = 0.99 s, just
            // within the requested size.
            barPath(cr, {cx - s * 0.75, cy}, {cx + s * 0.75, cy}, w * 1.2);
            break;
        case 3:  // chevron up
            // Both bars end at the apex, where their round caps overlap into a rounded corner.
            barPath(cr, {cx - s * 0.7, cy + s * 0.35}, {cx, cy - s * 0.35}, w * 1.1);
            barPath(cr, {cx, cy - s * 0.35}, {cx + s * 0.7, cy + s * 0.35}, w * 1.1);
            break;
        case 4:  // star
            roundedPolygonPath(cr, starPoints(cx, cy + s * 0.06, s * 0.92, s * 0.42, 5), s * 0.08);
            break;
        case 5:  // plus
            barPath(cr, {cx - s * 0.7, cy}, {cx + s * 0.7, cy}, w * 1.1);
            barPath(cr, {cx, cy - s * 0.7}, {cx, cy + s * 0.7}, w * 1.1);
            break;
        case 6:  // cross
            barPath(cr, {cx - s * 0.55, cy - s * 0.55}, {cx + s * 0.55, cy + s * 0.55}, w * 1.1);
            barPath(cr, {cx - s * 0.55, cy + s * 0.55}, {cx + s * 0.55, cy - s * 0.55}, w * 1.1);
            break;
        case 7:  // triangle
            roundedPolygonPath(cr,
                               {{cx, cy - s * 0.78},
                                {cx + s * 0.82, cy + s * 0.62},
                                {cx - s * 0.82, cy + s * 0.62}},
                               s * 0.16);
            break;
        case 8:  // diamond
            roundedPolygonPath(
                cr,
                {{cx, cy - s * 0.9}, {cx + s * 0.65, cy}, {cx, cy + s * 0.9}, {cx - s * 0.65, cy}},
                s * 0.12);
            break;
        case 9:  // square
            roundedRectPath(cr, cx - s * 0.62, cy - s * 0.62, s * 1.24, s * 1.24, s * 0.2);
            break;
        case 10:  // heart
            heartPath(cr, cx, cy + s * 0.05, size * 0.88);
            break;
        case 11:  // crescent
            crescentPath(cr, {cx, cy}, s * 0.8, {cx + s * 0.42, cy - s * 0.05}, s * 0.62);
            break;
        case 12:  // two dots
            circlePath(cr, cx - s * 0.45, cy, s * 0.33);
            circlePath(cr, cx + s * 0.45, cy, s * 0.33);
            break;
        case 13:  // three dots
            // The centres form a nearly even triangle: 1.0 s along the base and about 0.995 s on
            // the slopes.
            circlePath(cr, cx, cy - s * 0.48, s * 0.28);
            circlePath(cr, cx - s * 0.5, cy + s * 0.38, s * 0.28);
            circlePath(cr, cx + s * 0.5, cy + s * 0.38, s * 0.28);
            break;
        case 14: {  // wave
            std::vector<Point> wave;
            // 33 points cover one full sine period. Subtracting the sine puts the crest first: i =
            // 8 gives t = 0.25, at cx - 0.4 s and cy - 0.36 s.
            for (int i = 0; i <= 32; ++i) {
                double t = i / 32.0;
                wave.push_back({cx - s * 0.8 + t * s * 1.6, cy - std::sin(t * 2 * kPi) * s * 0.36});
            }
            ribbonPath(cr, wave, w * 1.1);
            break;
        }
        case 15:  // drop
            dropPath(cr, cx, cy - s * 0.05, size * 0.95);
            break;
        case 16:  // hexagon ring
            roundedPolygonPath(cr, hexagonPoints(cx, cy, s * 0.85), s * 0.1);
            cairo_new_sub_path(cr);
            {
                auto inner = hexagonPoints(cx, cy, s * 0.85 - w * 1.15);
                cairo_move_to(cr, inner[0].x, inner[0].y);
                // Visiting the corners as 0, 5, 4, 3, 2, 1 reverses the order handed to the outer
                // hexagon, which makes this contour a hole.
                for (int i = 5; i >= 1; --i) {
                    cairo_line_to(cr, inner[static_cast<size_t>(i)].x,
                                  inner[static_cast<size_t>(i)].y);
                }
                cairo_close_path(cr);
            }
            break;
        case 17:  // two upright bars
            barPath(cr, {cx - s * 0.32, cy - s * 0.62}, {cx - s * 0.32, cy + s * 0.62}, w * 1.05);
            barPath(cr, {cx + s * 0.32, cy - s * 0.62}, {cx + s * 0.32, cy + s * 0.62}, w * 1.05);
            break;
        case 18:  // clover: four round petals about a closed heart
            for (int i = 0; i < 4; ++i) {
                double a = radians(45 + 90 * i);
                circlePath(cr, cx + std::cos(a) * s * 0.4, cy + std::sin(a) * s * 0.4, s * 0.36);
            }
            // The petal centres lie 0.4 s out but their radius is 0.36 s, so a small gap is left
            // in the middle; this circle fills it.
            circlePath(cr, cx, cy, s * 0.2);
            break;
        default:  // 19: sun, a dot with eight short rays
            circlePath(cr, cx, cy, s * 0.34);
            for (int i = 0; i < 8; ++i) {
                double a = radians(45 * i);
                // With caps of 0.14 s the rays reach from 0.46 s to 0.99 s, clear of the dot's
                // edge at 0.34 s.
                barPath(cr, {cx + std::cos(a) * s * 0.6, cy + std::sin(a) * s * 0.6},
                        {cx + std::cos(a) * s * 0.85, cy + std::sin(a) * s * 0.85}, w * 0.7);
            }
            break;
    }
}

}  // namespace artgen
