#include "TileColours.h"

#include <algorithm>
#include <array>

namespace artgen {

namespace {

constexpr std::array<Rgb, kTileColourCount> kOutlines = {
    rgb(0, 115, 196),  rgb(128, 36, 124), rgb(21, 108, 48), rgb(192, 80, 0),  rgb(91, 0, 17),
    rgb(0, 130, 113),  rgb(51, 51, 138),  rgb(76, 120, 0),  rgb(127, 0, 0),   rgb(127, 48, 0),
    rgb(76, 136, 178), rgb(194, 62, 190), rgb(15, 83, 36),  rgb(220, 96, 28), rgb(138, 32, 75),
    rgb(32, 150, 135), rgb(83, 36, 195),  rgb(76, 120, 0),  rgb(66, 4, 4),    rgb(127, 48, 0)};

}  // namespace

Rgb outlineColour(int k) {
    return kOutlines[static_cast<size_t>(k % kTileColourCount)];
}

Rgb tileFill(int k) {
    // Per colour: how much of the outline's saturation to keep and how bright to make it.
    // Colours of near hue (the oranges 3, 9, 13, 19; the reds 4, 8, 18) are spread apart
    // in brightness so they stay different tiles; so are the repeated entries 7/17, 9/19.
    struct Lift {
        double saturation;
        double value;
    };
    static constexpr std::array<Lift, kTileColourCount> kLifts = {{
        {1.0, 0.95}, {0.85, 0.80}, {0.9, 0.78},  {1.0, 0.98}, {0.95, 0.80},
        {1.0, 0.84}, {0.75, 0.88}, {1.0, 0.80},  {1.0, 0.96}, {0.95, 0.70},
        {0.6, 0.94}, {0.7, 0.97},  {0.9, 0.60},  {0.72, 1.0}, {0.68, 0.92},
        {0.6, 0.95}, {0.85, 0.92}, {0.68, 0.96}, {0.9, 0.62}, {0.55, 1.0},
    }};
    const Lift& lift = kLifts[static_cast<size_t>(k % kTileColourCount)];
    Rgb c = vivid(outlineColour(k), lift.saturation, 0);
    // vivid() only raises value; set it exactly by scaling the colour.
    double top = std::max({c.r, c.g, c.b});
    double scale = top > 0 ? lift.value / top : 1;
    return {std::min(1.0, c.r * scale), std::min(1.0, c.g * scale), std::min(1.0, c.b * scale)};
}

}  // namespace artgen
