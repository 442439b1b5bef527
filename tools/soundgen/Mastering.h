#pragma once

#include "tools/soundgen/Signal.h"

namespace soundgen {

// Peak the finished effects reach before encoding: -1 dBFS leaves room for the
// small overshoot that MP3 encoding adds, so the decoded file never clips.
inline constexpr float kTargetPeak = 0.891f;

// Blocks any DC offset and inaudible rumble (first-order high-pass near 25 Hz).
void removeRumble(Signal& signal);
// Cuts the tail once it has fallen 60 dB below the peak for good.
void trimSilentTail(Signal& signal);
// Raised-cosine fades at both ends, so playback starts and stops without a click.
void fadeEdges(Signal& signal, double fadeInSec, double fadeOutSec);
// Scales the signal so its largest sample is `peak`.
void normalisePeak(Signal& signal, float peak);

// All of the above, in order: what every effect goes through before encoding.
void master(Signal& signal);

float peakOf(const Signal& signal);

}  // namespace soundgen
