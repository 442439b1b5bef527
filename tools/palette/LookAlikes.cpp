/*
 * Decides which tile colours are too close to share a board. Each pair of fills is compared under
 * normal vision and two simulated deficiencies, and the answers are kept in a table that both
 * public functions read.
 */
#include "LookAlikes.h"

#include <array>
#include <cstddef>

#include "ColourDistance.h"

namespace tilepalette {

namespace {

// One close result is enough, and a distance exactly on a limit does not count as alike.
bool measuredAlike(Srgb8 a, Srgb8 b) {
    const auto closeTo = [&](Vision vision) {
        return deltaE76(asSeenWith(a, vision), asSeenWith(b, vision)) < kLookAlikeColourBlind;
    };
    return deltaE76(a, b) < kLookAlikeNormal || closeTo(Vision::Protanopia) ||
           closeTo(Vision::Deuteranopia);
}

using Table = std::array<std::array<bool, kTileColourCount>, kTileColourCount>;

// Measured once: the generator asks for pairs very often.
const Table& lookAlikeTable() {
    // A function-local static is built on the first call, even if several threads arrive together.
    static const Table table = [] {
        Table made{};
        for (std::size_t a = 0; a < made.size(); ++a) {
            for (std::size_t b = 0; b < made.size(); ++b) {
                // A colour is never its own look-alike, although its distance to itself is 0.
                made[a][b] = a != b && measuredAlike(kTileFills[a], kTileFills[b]);
            }
        }
        return made;
    }();
    return table;
}

}  // namespace

bool tileColoursLookAlike(int first, int second) {
    const auto a = static_cast<std::size_t>(first % kTileColourCount);
    const auto b = static_cast<std::size_t>(second % kTileColourCount);
    return lookAlikeTable()[a][b];
}

std::vector<std::pair<int, int>> lookAlikeTileColours() {
    std::vector<std::pair<int, int>> pairs;
    for (int first = 0; first < kTileColourCount; ++first) {
        // Starting above first gives each pair once: (2, 5) but not (5, 2).
        for (int second = first + 1; second < kTileColourCount; ++second) {
            if (tileColoursLookAlike(first, second)) {
                pairs.emplace_back(first, second);
            }
        }
    }
    return pairs;
}

}  // namespace tilepalette
