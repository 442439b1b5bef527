/*
 * Keeps one Mersenne Twister, built on first use, and maps its 32-bit outputs to integers and
 * reals. Every draw advances that shared state, so the order of calls decides the results.
 */
#include "engine/services/Random.h"

#include <utility>

namespace engine {

namespace {

constexpr uint64_t kOutputCount = uint64_t{1} << 32;

}  // namespace

std::mt19937& random() {
    static std::mt19937 generator;
    return generator;
}

void setRandomSeed(uint32_t seed) {
    random().seed(seed);
}

int randomInt(int min, int max) {
    if (min > max) {
        std::swap(min, max);
    }
    // Subtracting in 64 bits keeps INT_MIN to INT_MAX from overflowing.
    const uint64_t range = static_cast<uint64_t>(int64_t{max} - int64_t{min}) + 1;
    // Outputs at or above `limit` would favour the low values; draw again.
    const uint64_t limit = kOutputCount - kOutputCount % range;
    // For 1 to 6, range is 6 and limit 4294967292, so the top four outputs are redrawn.
    uint64_t output = random()();
    while (output >= limit) {
        output = random()();
    }
    return static_cast<int>(int64_t{min} + static_cast<int64_t>(output % range));
}

double random0To1() {
    return static_cast<double>(random()()) / static_cast<double>(kOutputCount);
}

double randomMinus1To1() {
    return random0To1() * 2.0 - 1.0;
}

}  // namespace engine
