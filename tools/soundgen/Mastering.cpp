/*
 * Turns a rendered effect into its final form, editing the signal in place. The low-cut filter
 * runs first, then the tail is cut, the new edges are faded and the level is set. Trimming and
 * normalising both measure the peak afresh, so each depends on the steps before it.
 */
#include "tools/soundgen/Mastering.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

namespace {

constexpr double kRumbleHz = 25.0;
constexpr float kSilentBelow = 0.001f;  // -60 dB relative to the peak
constexpr double kFadeInSec = 0.003;
constexpr double kFadeOutSec = 0.015;

}  // namespace

float peakOf(const Signal& signal) {
    float peak = 0.0f;
    for (float s : signal) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

void removeRumble(Signal& signal) {
    // About 0.9964 at 44100 Hz; a constant input cancels in the difference below, and the output
    // then decays by this factor per sample.
    const double pole = std::exp(-2.0 * std::numbers::pi * kRumbleHz / kSampleRate);
    double previousIn = 0.0;
    double previousOut = 0.0;
    for (float& s : signal) {
        const double out = pole * (previousOut + double(s) - previousIn);
        previousIn = s;
        previousOut = out;
        s = float(out);
    }
}

void trimSilentTail(Signal& signal) {
    const float threshold = peakOf(signal) * kSilentBelow;
    auto last = std::find_if(signal.rbegin(), signal.rend(),
                             [&](float s) { return std::abs(s) > threshold; });
    // base() is one past the last loud sample. With none, as in pure silence, it equals begin()
    // and everything is erased.
    signal.erase(last.base(), signal.end());
}

void fadeEdges(Signal& signal, double fadeInSec, double fadeOutSec) {
    // Clamped so that a signal shorter than a fade stays in bounds; the two fades may then
    // overlap.
    const std::size_t in = std::min(signal.size(), samplesFor(fadeInSec));
    const std::size_t out = std::min(signal.size(), samplesFor(fadeOutSec));
    for (std::size_t i = 0; i < in; ++i) {
        signal[i] *= float(0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(in)));
    }
    for (std::size_t i = 0; i < out; ++i) {
        signal[signal.size() - 1 - i] *=
            float(0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(out)));
    }
}

void normalisePeak(Signal& signal, float peak) {
    const float current = peakOf(signal);
    // Silence has no peak to scale and would divide by zero.
    if (current <= 0.0f) {
        return;
    }
    for (float& s : signal) {
        s *= peak / current;
    }
}

void master(Signal& signal) {
    removeRumble(signal);
    trimSilentTail(signal);
    fadeEdges(signal, kFadeInSec, kFadeOutSec);
    normalisePeak(signal, kTargetPeak);
}

}  // namespace soundgen
