#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// Straight-line blend: exactly `from` at t = 0, exactly `to` at t = 1, and
// constant when both ends are equal.
template <class T>
T lerp(const T& from, const T& to, float t) {
    return t == 1 ? to : from + (to - from) * t;
}

// lerp for 0–255 channels (opacity, colour), rounded to the nearest step.
inline uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    const float value = std::round(lerp(float(from), float(to), t));
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

// What a relative action (MoveBy, RotateBy, ScaleBy, BezierBy) sets: the value
// it would give alone, plus whatever else changed the value since its last
// update. Several relative actions on one node therefore add up, and one
// running alone ends exactly on its own end value.
template <class T>
class RelativeChange {
  public:
    void start(const T& current) {
        others_ = T{};
        last_ = current;
    }
    T apply(const T& current, const T& own) {
        others_ += current - last_;
        last_ = others_ + own;
        return last_;
    }

  private:
    T others_{};  // what others changed meanwhile
    T last_{};    // what this action set last
};

}  // namespace engine
