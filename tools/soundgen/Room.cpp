/*
 * Adds a synthetic reverberation to a dry signal. Four parallel combs sum their echoes into one
 * buffer, two all-passes in series blur it, and the result is mixed over the padded original.
 */
#include "tools/soundgen/Room.h"

#include <array>
#include <cstddef>

namespace soundgen {

namespace {

constexpr double kTailSec = 1.0;

// Feedback comb: a repeating echo that makes the body of the room.
void comb(const Signal& in, Signal& out, std::size_t delay, float feedback) {
    // Circular buffer of past values; delay must be at least 1.
    Signal line(delay, 0.0f);
    std::size_t at = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const float echoed = line[at];
        // Read before overwrite, so an impulse returns as 1, 0.72, 0.518 at successive delays.
        line[at] = in[i] + echoed * feedback;
        out[i] += echoed;
        at = (at + 1) % delay;
    }
}

// All-pass: smears the echoes into a smooth tail without colouring it.
Signal allPass(const Signal& in, std::size_t delay, float gain) {
    Signal out(in.size(), 0.0f);
    Signal line(delay, 0.0f);
    std::size_t at = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const float delayed = line[at];
        const float v = in[i] + gain * delayed;
        line[at] = v;
        // With gain 0.7 an impulse gives -0.7 at once, then 0.51 one delay later.
        out[i] = delayed - gain * v;
        at = (at + 1) % delay;
    }
    return out;
}

}  // namespace

Signal inRoom(const Signal& dry, float wet) {
    // Unequal delays (1310, 1636, 1813 and 1927 samples) keep the echoes from piling up together.
    static constexpr std::array<double, 4> kCombSec{0.0297, 0.0371, 0.0411, 0.0437};
    Signal padded = dry;
    padded.resize(dry.size() + samplesFor(kTailSec), 0.0f);
    Signal body(padded.size(), 0.0f);
    for (double sec : kCombSec) {
        comb(padded, body, samplesFor(sec), 0.72f);
    }
    Signal tail = allPass(allPass(body, samplesFor(0.005), 0.7f), samplesFor(0.0017), 0.7f);
    for (std::size_t i = 0; i < padded.size(); ++i) {
        // The 0.25 averages the four summed combs.
        padded[i] += wet * 0.25f * tail[i];
    }
    return padded;
}

}  // namespace soundgen
