/*
 * Converts between seconds and sample counts, and layers signals at time offsets.
 */
#include "tools/soundgen/Signal.h"

#include <cmath>

namespace soundgen {

std::size_t samplesFor(double seconds) {
    // Negative times become 0 instead of wrapping to a huge unsigned count.
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

double secondsOf(const Signal& signal) {
    return double(signal.size()) / kSampleRate;
}

void mixInto(Signal& target, const Signal& source, double atSeconds, float gain) {
    const std::size_t offset = samplesFor(atSeconds);
    if (target.size() < offset + source.size()) {
        // Zero fill leaves silence between the old end and a later source.
        target.resize(offset + source.size(), 0.0f);
    }
    for (std::size_t i = 0; i < source.size(); ++i) {
        target[offset + i] += source[i] * gain;
    }
}

}  // namespace soundgen
