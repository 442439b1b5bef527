/*
 * Looks up a tile's two colours by index: the outline comes from a table kept here, the fill from
 * the shared palette, converted to the Rgb type that the painting code uses.
 */
#include "TileColours.h"

#include <array>
#include <cstddef>

namespace artgen {

namespace {

constexpr std::array<Rgb, kTileColourCount> kOutlines = {
    rgb(0, 115, 196),  rgb(128, 36, 124), rgb(21, 108, 48), rgb(192, 80, 0),  rgb(91, 0, 17),
    rgb(0, 130, 113),  rgb(51, 51, 138),  rgb(76, 120, 0),  rgb(127, 0, 0),   rgb(127, 48, 0),
    rgb(76, 136, 178), rgb(194, 62, 190), rgb(15, 83, 36),  rgb(220, 96, 28), rgb(138, 32, 75),
    rgb(32, 150, 135), rgb(83, 36, 195),  rgb(76, 120, 0),  rgb(66, 4, 4),    rgb(127, 48, 0)};

}  // namespace

// An index past the end wraps round, so kTileColourCount + 2 gives colour 2; k must not be
// negative.
Rgb outlineColour(int k) {
    return kOutlines[static_cast<std::size_t>(k % kTileColourCount)];
}

Rgb tileFill(int k) {
    const tilepalette::Srgb8 fill =
        tilepalette::kTileFills[static_cast<std::size_t>(k % kTileColourCount)];
    return rgb(fill.r, fill.g, fill.b);
}

}  // namespace artgen
