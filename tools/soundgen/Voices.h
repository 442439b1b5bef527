#pragma once

#include <span>

#include "tools/soundgen/Signal.h"

namespace soundgen {

// One overtone of a voice: frequency ratio to the base, level, and how fast it
// dies away (exponential time constant in seconds).
struct Partial {
    double ratio;
    double gain;
    double decaySec;
};

// Something struck (bar, chime, block): each partial rings on its own and
// fades with its own time constant after a short raised-cosine attack.
Signal struck(double baseHz, double seconds, std::span<const Partial> partials, double attackSec);

// Warm wooden bar: strong fundamental, quickly fading overtones.
Signal marimba(double baseHz, double seconds);
// Short hollow knock, the sound of a piece dropping into a socket.
Signal woodBlock(double baseHz, double seconds);
// Bright glassy chime for coins, sparkles and hints.
Signal chime(double baseHz, double seconds);

// A tone gliding exponentially from one pitch to another, with a few
// harmonics: blips, bloops and thumps.
struct Glide {
    double fromHz;
    double toHz;
    double seconds;
    double attackSec;
    double decaySec;
};
Signal glide(const Glide& shape, std::span<const Partial> harmonics);

// Band-passed noise whose centre slides from one frequency to another; the
// level swells to a peak at `peakAt` (0..1 of the length) and fades out.
Signal whoosh(double fromHz, double toHz, double seconds, double peakAt, unsigned seed);

// A bee: a buzzy tone whose pitch wobbles and whose level flutters.
Signal buzz(double baseHz, double seconds, unsigned seed);

// A soft brass note for fanfares: brightens as it swells, with late vibrato.
Signal brass(double baseHz, double seconds);

// Glitter: many tiny high pings at random times and pitches, thinning out.
Signal sparkle(double seconds, double pingsPerSec, double lowHz, double highHz, unsigned seed);

}  // namespace soundgen
