#pragma once

#include <algorithm>
#include <cmath>

namespace artgen {

// Curves for frame animations; t runs from 0 to 1.
inline double clamp01(double t) {
    return std::clamp(t, 0.0, 1.0);
}
inline double easeOutCubic(double t) {
    return 1 - std::pow(1 - clamp01(t), 3);
}
inline double easeInCubic(double t) {
    return std::pow(clamp01(t), 3);
}
inline double easeInOut(double t) {
    t = clamp01(t);
    return t * t * (3 - 2 * t);
}
// A spring released from 0 that overshoots and settles on 1.
inline double springIn(double t, double stiffness = 9.0, double damping = 6.0) {
    t = clamp01(t);
    return 1 - std::exp(-damping * t) * std::cos(stiffness * t);
}
// Where t falls between a and b, as 0..1.
inline double phase(double t, double a, double b) {
    return clamp01((t - a) / (b - a));
}
inline double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

}  // namespace artgen
