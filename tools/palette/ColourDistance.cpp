/*
 * Measures how far apart two sRGB colours look, and simulates how a colour appears with a colour
 * vision deficiency. Both paths first undo the sRGB encoding, because the matrices apply to linear
 * light. The simulation encodes its result again, so it can be fed straight back into the
 * distance.
 */
#include "ColourDistance.h"

#include <algorithm>
#include <cmath>

namespace tilepalette {

namespace {

double toLinear(uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Clamping matters because the matrices can leave the 0 to 1 range. Pure green under protanopia
// gives a red of 1.052583, which would encode to about 261 and wrap to 5 in a byte.
uint8_t fromLinear(double linear) {
    const double c = std::clamp(linear, 0.0, 1.0);
    const double encoded = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return static_cast<uint8_t>(std::lround(encoded * 255));
}

double labCurve(double t) {
    return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0;
}

using Matrix = double[3][3];

// Each row sums to about 1, so greys stay as they are.
constexpr Matrix kProtanopia = {{0.152286, 1.052583, -0.204868},
                                {0.114503, 0.786281, 0.099216},
                                {-0.003882, -0.048116, 1.051998}};
constexpr Matrix kDeuteranopia = {{0.367322, 0.860646, -0.227968},
                                  {0.280085, 0.672501, 0.047413},
                                  {-0.011820, 0.042940, 0.968881}};

}  // namespace

Lab toLab(Srgb8 colour) {
    const double r = toLinear(colour.r);
    const double g = toLinear(colour.g);
    const double b = toLinear(colour.b);
    // Dividing by the white point brings white to about 1 on each axis, giving l = 100 with a and
    // b near 0.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const double fx = labCurve(x);
    const double fy = labCurve(y);
    const double fz = labCurve(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double deltaE76(Srgb8 first, Srgb8 second) {
    const Lab p = toLab(first);
    const Lab q = toLab(second);
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) +
                     (p.b - q.b) * (p.b - q.b));
}

Srgb8 asSeenWith(Srgb8 colour, Vision vision) {
    if (vision == Vision::Normal) {
        return colour;
    }
    const Matrix& m = vision == Vision::Protanopia ? kProtanopia : kDeuteranopia;
    const double in[3] = {toLinear(colour.r), toLinear(colour.g), toLinear(colour.b)};
    double out[3];
    for (int row = 0; row < 3; ++row) {
        out[row] = m[row][0] * in[0] + m[row][1] * in[1] + m[row][2] * in[2];
    }
    return {fromLinear(out[0]), fromLinear(out[1]), fromLinear(out[2])};
}

}  // namespace tilepalette
