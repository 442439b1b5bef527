#pragma once

#include <cairo.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace artgen {

struct Point {
    double x = 0;
    double y = 0;
};

inline constexpr double kPi = std::numbers::pi;
inline double radians(double degrees) {
    return degrees * kPi / 180.0;
}

// The board's hexagon at 2x: pointy-topped, 180 x 208 pixels (90 x 104 points).
inline constexpr int kHexFrameWidth = 180;
inline constexpr int kHexFrameHeight = 208;
// Circumradius of the regular hexagon that is exactly 180 pixels wide.
inline const double kHexRadius = kHexFrameWidth / std::sqrt(3.0);

// Vertices of a pointy-topped regular hexagon, clockwise on screen from the top.
std::vector<Point> hexagonPoints(double cx, double cy, double radius);
// A closed polygon path whose corners are rounded with arcs of `cornerRadius`.
void roundedPolygonPath(cairo_t* cr, const std::vector<Point>& pts, double cornerRadius);
void hexPath(cairo_t* cr, double cx, double cy, double radius, double cornerRadius);
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void circlePath(cairo_t* cr, double cx, double cy, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
// Alternating outer and inner points of an n-pointed star, the first point at `rotation`
// (radians, 0 = straight up).
std::vector<Point> starPoints(double cx, double cy, double outer, double inner, int points,
                              double rotation = 0);
void polygonPath(cairo_t* cr, const std::vector<Point>& points);
void heartPath(cairo_t* cr, double cx, double cy, double size);
void dropPath(cairo_t* cr, double cx, double cy, double size);

}  // namespace artgen
