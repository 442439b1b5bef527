/*
 * Small value types for geometry and colour that the rest of the engine passes by copy. Rect is
 * built from a Vec2 and a Size, and its tests and combinations all go through the min and max
 * getters, so they expect widths and heights that are not negative. Default geometry is zero,
 * while default colours are white, and opaque where there is an alpha.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares the floats exactly, so two results that differ only by rounding are not equal.
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    // Rotated counter-clockwise by `radians` about the origin.
    Vec2 rotated(float radians) const {
        // Turning (1, 0) by a quarter turn gives c = 0 and s = 1, hence about (0, 1): with y up,
        // that is counter-clockwise.
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
};

// Axis-aligned rectangle; origin is the lower-left corner (y up).
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    // Half the size is added to the origin, so x = 10 with width 4 gives 12.
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    constexpr bool operator==(const Rect&) const = default;

    // Points on the edge count as inside.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Rectangles that only touch along an edge count as intersecting.
    constexpr bool intersectsRect(const Rect& r) const {
        // Tests for a gap on each side and negates it. The strict comparisons are what make
        // touching edges count.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // A zero-sized rectangle still counts as a point: the union of a default Rect and {10, 10, 5,
    // 5} is {0, 0, 15, 15}. Start from a real rectangle when gathering bounds.
    Rect unionWithRect(const Rect& r) const {
        const float minX = std::min(getMinX(), r.getMinX());
        const float minY = std::min(getMinY(), r.getMinY());
        const float maxX = std::max(getMaxX(), r.getMaxX());
        const float maxY = std::max(getMaxY(), r.getMaxY());
        return {minX, minY, maxX - minX, maxY - minY};
    }
    // The part inside both; zero-sized where they do not overlap.
    Rect intersectionWithRect(const Rect& r) const {
        const float minX = std::max(getMinX(), r.getMinX());
        const float minY = std::max(getMinY(), r.getMinY());
        const float maxX = std::min(getMaxX(), r.getMaxX());
        const float maxY = std::min(getMaxY(), r.getMaxY());
        // Without an overlap the far edge lies before the near one: spans 0 to 10 and 15 to 20
        // give 10 - 15 = -5, which is raised to 0. Touching rectangles also give a zero size here,
        // although intersectsRect() is true for them.
        return {minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY)};
    }
};

struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
    // From 0xRRGGBB.
    static constexpr Color3B fromRGB(uint32_t rgb) {
        // 0x336699 gives 51, 102, 153. Bits above the lowest 24 are masked away, so an alpha byte
        // there is ignored.
        return {uint8_t((rgb >> 16) & 0xFF), uint8_t((rgb >> 8) & 0xFF), uint8_t(rgb & 0xFF)};
    }
    constexpr bool operator==(const Color3B&) const = default;

    // Only declared here, since Color3B is still incomplete inside its own body. The definitions
    // follow the struct and are inline, so many files can include this header.
    static const Color3B WHITE;
    static const Color3B BLACK;
};
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};

struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr Color4B(Color3B c, uint8_t alpha) : r(c.r), g(c.g), b(c.b), a(alpha) {}
    constexpr bool operator==(const Color4B&) const = default;
};

}  // namespace engine
