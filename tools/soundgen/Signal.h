#pragma once

#include <cstddef>
#include <vector>

namespace soundgen {

// Mono audio as floats in [-1, 1] at kSampleRate. Every voice renders into one
// of these and the effects mix them together.
using Signal = std::vector<float>;

inline constexpr int kSampleRate = 44100;

std::size_t samplesFor(double seconds);
double secondsOf(const Signal& signal);

// Adds `source` × `gain` into `target` starting at `atSeconds`, growing the
// target when the source runs past its end.
void mixInto(Signal& target, const Signal& source, double atSeconds, float gain = 1.0f);

}  // namespace soundgen
