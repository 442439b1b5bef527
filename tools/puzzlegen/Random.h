#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// A small deterministic generator (SplitMix64). The standard distributions may differ
// between library versions; the committed puzzles must not, so the tool draws from this.
class Random {
  public:
    explicit Random(uint64_t seed) : state_(seed) {}

    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, count); count must be positive.
    int below(int count) { return static_cast<int>(next() % static_cast<uint64_t>(count)); }
    // Uniform in [low, high], both inclusive.
    int between(int low, int high) { return low + below(high - low + 1); }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    bool chance(double probability) { return unit() < probability; }

    template <typename T>
    void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            std::swap(items[i - 1], items[static_cast<std::size_t>(below(static_cast<int>(i)))]);
        }
    }

  private:
    uint64_t state_;
};

// Mixes a base seed with a label so that every puzzle gets its own independent stream.
inline uint64_t deriveSeed(uint64_t seed, uint64_t label) {
    Random mixer(seed ^ (label * 0xD1B54A32D192ED03ull));
    return mixer.next();
}
