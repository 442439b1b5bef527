/*
 * Synthesises one-shot sound effects sample by sample, from sine waves or filtered noise. Each
 * public voice sizes a zeroed buffer, fills it under a level envelope and ends in normalised,
 * directly or by way of struck, so raw gains matter only relative to one another. The struck
 * sounds are tables of partials handed to one shared routine. Voices whose pitch moves accumulate
 * a phase, while fixed pitches are computed straight from the sample index. Nothing is kept
 * between calls, and randomness comes from a generator seeded by the caller.
 */
#include "tools/soundgen/Voices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

namespace soundgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Partials above this would fold back as harsh aliases.
constexpr double kHighestHz = kSampleRate * 0.45;
// Share of a struck or gliding voice over which it is faded out at its end.
constexpr double kReleaseShare = 0.3;

double attackRamp(double t, double attackSec) {
    // A zero attackSec means full level from the first sample, and returning here also avoids
    // dividing by it.
    if (attackSec <= 0.0 || t >= attackSec) {
        return 1.0;
    }
    return 0.5 - 0.5 * std::cos(std::numbers::pi * t / attackSec);
}

// Every voice leaves here with peak 1, so effects set their balance with mix gains.
Signal normalised(Signal signal) {
    float peak = 0.0f;
    for (float s : signal) {
        peak = std::max(peak, std::abs(s));
    }
    // A silent signal is returned unchanged; dividing by a zero peak would fill it with NaN.
    if (peak > 0.0f) {
        for (float& s : signal) {
            s /= peak;
        }
    }
    return signal;
}

// Voices cut off while still ringing would click: the last `share` of the
// signal fades out along a raised cosine.
void releaseTail(Signal& signal, double share) {
    const auto n = std::size_t(double(signal.size()) * share);
    // Counts back from the end, so the very last sample is multiplied by 0. With 10 samples and a
    // share of 0.3, n is 3 and the last three are scaled by 0.75, 0.25 and 0.
    for (std::size_t i = 0; i < n; ++i) {
        signal[signal.size() - 1 - i] *=
            float(0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(n)));
    }
}

// Rises like sin² to 1 at `peakSec`, falls like cos² to 0 at `endSec`.
double hump(double t, double peakSec, double endSec) {
    if (t < peakSec) {
        const double s = std::sin(0.5 * std::numbers::pi * t / peakSec);
        return s * s;
    }
    // The clamp holds the level at 0 past endSec, where cos² would otherwise climb again. endSec
    // must be greater than peakSec, as their difference is the divisor.
    const double c =
        std::cos(0.5 * std::numbers::pi * std::min(1.0, (t - peakSec) / (endSec - peakSec)));
    return c * c;
}

// Chamberlin state-variable band-pass (Q 1.6) whose centre may move every
// sample; stable while the centre stays below fs/6.
struct BandPass {
    // Filter memory carried from sample to sample: an instance must be fed one signal in order,
    // and filters in series need an instance each.
    double low = 0.0;
    double band = 0.0;

    double process(double in, double centreHz) {
        constexpr double kDamping = 1.0 / 1.6;
        const double f =
            2.0 * std::sin(std::numbers::pi * std::min(centreHz, kSampleRate / 6.5) / kSampleRate);
        // The order of updates matters: low takes the previous band, high needs the new low, and
        // band needs the new high.
        low += f * band;
        const double high = in - low - kDamping * band;
        band += f * high;
        return band;
    }
};

}  // namespace

Signal struck(double baseHz, double seconds, std::span<const Partial> partials, double attackSec) {
    Signal out(samplesFor(seconds), 0.0f);
    for (const Partial& partial : partials) {
        const double hz = baseHz * partial.ratio;
        // The pitch is fixed, so one check per partial is enough; glide has to repeat it for every
        // sample.
        if (hz >= kHighestHz) {
            continue;
        }
        const double step = kTwoPi * hz / kSampleRate;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = double(i) / kSampleRate;
            out[i] += float(partial.gain * std::sin(step * double(i)) *
                            std::exp(-t / partial.decaySec) * attackRamp(t, attackSec));
        }
    }
    // Fading comes before normalising so that the peak is measured on the signal as it will be
    // returned.
    releaseTail(out, kReleaseShare);
    return normalised(std::move(out));
}

Signal marimba(double baseHz, double seconds) {
    // The decays do the shaping: after 0.06 s the 3.99 partial is down to 37% of its level while
    // the fundamental still has 84%.
    static constexpr std::array<Partial, 3> kBar{
        {{1.0, 1.0, 0.35}, {3.99, 0.3, 0.06}, {9.9, 0.08, 0.02}}};
    return struck(baseHz, seconds, kBar, 0.002);
}

Signal woodBlock(double baseHz, double seconds) {
    static constexpr std::array<Partial, 4> kBlock{
        {{1.0, 1.0, 0.05}, {2.76, 0.45, 0.025}, {5.40, 0.22, 0.012}, {8.93, 0.1, 0.006}}};
    return struck(baseHz, seconds, kBlock, 0.001);
}

Signal chime(double baseHz, double seconds) {
    static constexpr std::array<Partial, 5> kChime{{{1.0, 1.0, 0.45},
                                                    {2.0, 0.35, 0.2},
                                                    {3.0, 0.12, 0.1},
                                                    {4.2, 0.08, 0.05},
                                                    {5.43, 0.05, 0.03}}};
    return struck(baseHz, seconds, kChime, 0.002);
}

Signal glide(const Glide& shape, std::span<const Partial> harmonics) {
    Signal out(samplesFor(shape.seconds), 0.0f);
    const double ratio = shape.toHz / shape.fromHz;
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        // Equal times cover equal musical intervals: gliding from 200 to 800 Hz, the halfway point
        // is 400 Hz, not 500. fromHz must not be zero.
        const double hz = shape.fromHz * std::pow(ratio, t / shape.seconds);
        // Summing small steps keeps the wave continuous while hz changes. The phase is not wrapped
        // at a full turn, because harmonics with fractional ratios would jump there.
        phase += kTwoPi * hz / kSampleRate;
        const double level = attackRamp(t, shape.attackSec) *
                             std::exp(-std::max(0.0, t - shape.attackSec) / shape.decaySec);
        double sum = 0.0;
        for (const Partial& h : harmonics) {
            if (hz * h.ratio < kHighestHz) {
                // This decay multiplies the one in level: with both at 0.2 s, a harmonic fades
                // after the attack as if its time constant were 0.1 s.
                sum += h.gain * std::sin(h.ratio * phase) * std::exp(-t / h.decaySec);
            }
        }
        out[i] = float(level * sum);
    }
    releaseTail(out, kReleaseShare);
    return normalised(std::move(out));
}

Signal whoosh(double fromHz, double toHz, double seconds, double peakAt, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> white(-1.0, 1.0);
    // Two band-passes in a row: steeper skirts, so the sweep sounds like air
    // rather than hiss.
    std::array<BandPass, 2> stages{};
    Signal out(samplesFor(seconds), 0.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        const double centre = fromHz * std::pow(toHz / fromHz, t / seconds);
        double v = white(rng);
        for (BandPass& stage : stages) {
            v = stage.process(v, centre);
        }
        // The hump itself reaches 0 at the end, so releaseTail is not needed here.
        out[i] = float(v * hump(t, peakAt * seconds, seconds));
    }
    return normalised(std::move(out));
}

Signal buzz(double baseHz, double seconds, unsigned seed) {
    constexpr int kHarmonics = 14;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> jitter(-1.0, 1.0);
    Signal out(samplesFor(seconds), 0.0f);
    double phase = 0.0;
    double drift = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        // Moving 0.2% of the way to a new random value averages over roughly 500 samples. drift
        // stays between -1 and 1, and the resulting pitch wander is typically about 1%.
        drift += 0.002 * (jitter(rng) - drift);  // slow random wander of the pitch
        const double hz = baseHz * (1.0 + 0.035 * std::sin(kTwoPi * 5.5 * t) + 0.6 * drift);
        phase += kTwoPi * hz / kSampleRate;
        double sum = 0.0;
        for (int n = 1; n <= kHarmonics && hz * n < kHighestHz; ++n) {
            sum += std::sin(n * phase) / std::pow(n, 1.2);
        }
        const double flutter = 1.0 - 0.3 * (0.5 + 0.5 * std::sin(kTwoPi * 32.0 * t));
        out[i] = float(sum * flutter * hump(t, std::min(0.05, seconds * 0.3), seconds));
    }
    return normalised(std::move(out));
}

Signal brass(double baseHz, double seconds) {
    constexpr int kHarmonics = 10;
    constexpr double kAttackSec = 0.025;
    const double releaseSec = std::min(0.15, seconds * 0.4);
    Signal out(samplesFor(seconds), 0.0f);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        // Brightness overshoots on the attack, then settles: the "blat" of a horn.
        const double bright = t < 0.05 ? 0.3 + 9.0 * t : std::max(0.6, 0.75 - (t - 0.05));
        // No vibrato before 0.25 s, then it grows to its full depth of 0.4% at 0.5 s, so short
        // notes stay steady.
        const double vibrato =
            0.004 * std::min(1.0, std::max(0.0, (t - 0.25) * 4.0)) * std::sin(kTwoPi * 5.2 * t);
        const double hz = baseHz * (1.0 + vibrato);
        phase += kTwoPi * hz / kSampleRate;
        double sum = 0.0;
        for (int n = 1; n <= kHarmonics && hz * n < kHighestHz; ++n) {
            // The power leaves the fundamental alone and weights the upper harmonics: the fifth
            // gets 0.3^4 = 0.008 at the start, 0.75^4 = 0.32 at 0.05 s and 0.6^4 = 0.13 from 0.2 s
            // on.
            sum += std::pow(bright, n - 1) * std::sin(n * phase) / std::sqrt(double(n));
        }
        const double release = std::min(1.0, (seconds - t) / releaseSec);
        const double level =
            attackRamp(t, kAttackSec) * (0.5 - 0.5 * std::cos(std::numbers::pi * release));
        out[i] = float(sum * level);
    }
    return normalised(std::move(out));
}

Signal sparkle(double seconds, double pingsPerSec, double lowHz, double highHz, unsigned seed) {
    constexpr double kPingSec = 0.15;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Signal out(samplesFor(seconds + kPingSec), 0.0f);
    const int count = std::max(1, int(std::lround(pingsPerSec * seconds)));
    // Each ping draws start, pitch and gain in that order; adding or reordering a draw changes the
    // whole pattern for a given seed.
    for (int k = 0; k < count; ++k) {
        // Denser at the start, thinning out towards the end.
        const double start = seconds * 0.85 * std::pow(unit(rng), 1.6);
        const double hz = lowHz * std::pow(highHz / lowHz, unit(rng));
        const double gain = (0.4 + 0.6 * unit(rng)) * (1.0 - start / seconds);
        const std::size_t first = samplesFor(start);
        const double step = kTwoPi * hz / kSampleRate;
        // By kPingSec the decay is down to e^-5, under 1%, so ending the ping there leaves barely
        // a step.
        for (std::size_t i = 0; i < samplesFor(kPingSec) && first + i < out.size(); ++i) {
            const double t = double(i) / kSampleRate;
            out[first + i] += float(gain * std::sin(step * double(i)) * std::exp(-t / 0.03) *
                                    attackRamp(t, 0.001));
        }
    }
    return normalised(std::move(out));
}

}  // namespace soundgen
