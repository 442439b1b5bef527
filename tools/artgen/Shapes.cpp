/*
 * Builds cairo paths for basic outlines: polygons, rounded shapes, circles, stars, hearts and
 * drops. The path functions append a closed sub-path to the current path and leave filling or
 * stroking to the caller. hexagonPoints() and starPoints() return vertices instead, in the form
 * that polygonPath() and roundedPolygonPath() take. Angles follow cairo's default axes: y points
 * down, so growing angles run clockwise.
 */
#include "Shapes.h"

#include <algorithm>

namespace artgen {

std::vector<Point> hexagonPoints(double cx, double cy, double radius) {
    std::vector<Point> pts;
    for (int i = 0; i < 6; ++i) {
        // With radius 100 around the origin, i = 0 gives (0, -100) and i = 1 gives about (86.6,
        // -50).
        double a = radians(-90.0 + 60.0 * i);
        pts.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    return pts;
}

// Neighbouring vertices must differ, as the edge lengths are divisors. Edges between rounded
// corners need no line_to: cairo joins the current point to the start of the next arc.
void roundedPolygonPath(cairo_t* cr, const std::vector<Point>& pts, double cornerRadius) {
    const size_t n = pts.size();
    cairo_new_sub_path(cr);
    for (size_t i = 0; i < n; ++i) {
        Point p = pts[(i + n - 1) % n];
        Point v = pts[i];
        Point q = pts[(i + 1) % n];
        double ax = p.x - v.x;
        double ay = p.y - v.y;
        double bx = q.x - v.x;
        double by = q.y - v.y;
        double la = std::hypot(ax, ay);
        double lb = std::hypot(bx, by);
        ax /= la;
        ay /= la;
        bx /= lb;
        by /= lb;
        // Clamped because rounding can push the dot product of two unit vectors just beyond 1,
        // where acos gives NaN.
        double angle = std::acos(std::clamp(ax * bx + ay * by, -1.0, 1.0));
        if (angle > kPi - 1e-6) {  // straight through: no corner to round
            cairo_line_to(cr, v.x, v.y);
            continue;
        }
        // Limits the tangent length to half the shorter edge, so the arcs at the two ends of an
        // edge cannot overlap. A square corner with r = 10 starts 10 from the vertex and has its
        // centre 14.1 away.
        double r = std::min(cornerRadius, std::min(la, lb) * 0.5 * std::tan(angle / 2));
        double tangent = r / std::tan(angle / 2);
        double mx = ax + bx;
        double my = ay + by;
        double lm = std::hypot(mx, my);
        double centreDist = r / std::sin(angle / 2);
        Point c{v.x + mx / lm * centreDist, v.y + my / lm * centreDist};
        Point start{v.x + ax * tangent, v.y + ay * tangent};
        Point end{v.x + bx * tangent, v.y + by * tangent};
        double a1 = std::atan2(start.y - c.y, start.x - c.x);
        double a2 = std::atan2(end.y - c.y, end.x - c.x);
        // Turning direction at this vertex decides which way the arc runs.
        double cross = (v.x - p.x) * (q.y - v.y) - (v.y - p.y) * (q.x - v.x);
        if (r <= 0.01) {
            cairo_line_to(cr, v.x, v.y);
        } else if (cross > 0) {
            cairo_arc(cr, c.x, c.y, r, a1, a2);
        } else {
            cairo_arc_negative(cr, c.x, c.y, r, a1, a2);
        }
    }
    cairo_close_path(cr);
}

void hexPath(cairo_t* cr, double cx, double cy, double radius, double cornerRadius) {
    roundedPolygonPath(cr, hexagonPoints(cx, cy, radius), cornerRadius);
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A 10 x 4 rectangle asked for r = 5 gets 2, which makes its short sides half circles.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

void circlePath(cairo_t* cr, double cx, double cy, double r) {
    // Without a new sub-path, cairo_arc would draw a line from the current point to the circle.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    circlePath(cr, 0, 0, 1);
    // Points are transformed as they are added, so the restore keeps the ellipse and spares a
    // later stroke the uneven scaling. Both radii must be non-zero, or the matrix cannot be
    // inverted.
    cairo_restore(cr);
}

std::vector<Point> starPoints(double cx, double cy, double outer, double inner, int points,
                              double rotation) {
    std::vector<Point> pts;
    for (int i = 0; i < points * 2; ++i) {
        double r = i % 2 == 0 ? outer : inner;
        // Vertices lie kPi / points apart: 36 degrees for five points, so ten of them make a full
        // turn.
        double a = rotation - kPi / 2 + kPi * i / points;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

void polygonPath(cairo_t* cr, const std::vector<Point>& points) {
    cairo_new_sub_path(cr);
    // With no current point after the new sub-path, the first line_to acts as a move_to.
    for (const Point& p : points) {
        cairo_line_to(cr, p.x, p.y);
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double size) {
    double s = size / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.95);
    // The left half, from the bottom tip up to the notch; the second curve mirrors it back down.
    // For size 100 the tip is 47.5 below the centre and the notch 22.5 above.
    cairo_curve_to(cr, cx - s * 1.3, cy + s * 0.05, cx - s * 1.05, cy - s * 1.05, cx,
                   cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 1.05, cy - s * 1.05, cx + s * 1.3, cy + s * 0.05, cx,
                   cy + s * 0.95);
    cairo_close_path(cr);
}

void dropPath(cairo_t* cr, double cx, double cy, double size) {
    double s = size / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - s);
    cairo_curve_to(cr, cx + s * 0.25, cy - s * 0.55, cx + s * 0.72, cy - s * 0.1, cx + s * 0.72,
                   cy + s * 0.3);
    // Starts where the curve ended and runs through the bottom to the mirrored point on the left.
    cairo_arc(cr, cx, cy + s * 0.3, s * 0.72, 0, kPi);
    cairo_curve_to(cr, cx - s * 0.72, cy - s * 0.1, cx - s * 0.25, cy - s * 0.55, cx, cy - s);
    cairo_close_path(cr);
}

}  // namespace artgen
