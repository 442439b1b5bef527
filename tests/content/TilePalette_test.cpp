// The tile colours as the built sheets draw them: every two far enough apart
// to tell at a glance, and the ones that still come close to a colour-blind
// eye known by name, so the puzzles keep them apart.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ColourDistance.h"
#include "LookAlikes.h"
#include "SheetFrames.h"
#include "TilePalette.h"

using namespace artgen;
using namespace tilepalette;

namespace {

// A plain spot of the tile's body, in its 180 x 208 source pixels: left of the
// symbol, at the height where the body's gradient shows the fill itself.
constexpr int kSpotX = 90 - 64;
constexpr int kSpotY = 104 + 10;

// The mean colour of the 5 x 5 pixels around (x, y) of an upright frame.
Srgb8 meanColour(const RgbaImage& frame, int x, int y) {
    int sum[3] = {0, 0, 0};
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const std::uint8_t* p = frame.pixel(x + dx, y + dy);
            for (int c = 0; c < 3; ++c) {
                sum[c] += p[c];
            }
        }
    }
    return {std::uint8_t(sum[0] / 25), std::uint8_t(sum[1] / 25), std::uint8_t(sum[2] / 25)};
}

std::string tileFrame(int k) {
    return "hex_" + std::to_string(k) + ".png";
}

// The body colour of every hex_k.png as the sheets hold it.
std::array<Srgb8, kTileColourCount> drawnTileColours() {
    std::vector<std::string> names;
    for (int k = 0; k < kTileColourCount; ++k) {
        names.push_back(tileFrame(k));
    }
    const auto frames = loadSheetFrames(names);
    std::array<Srgb8, kTileColourCount> drawn{};
    for (int k = 0; k < kTileColourCount; ++k) {
        if (auto found = frames.find(tileFrame(k)); found != frames.end()) {
            drawn[size_t(k)] = meanColour(found->second, kSpotX, kSpotY);
        }
    }
    return drawn;
}

TEST(TilePalette, EveryTwoTileColoursAsDrawnAreAtLeastTwentyApart) {
    const std::array<Srgb8, kTileColourCount> drawn = drawnTileColours();
    double closest = 1e9;
    for (int a = 0; a < kTileColourCount; ++a) {
        // The sheets draw the palette's fill.
        EXPECT_LT(deltaE76(drawn[size_t(a)], kTileFills[size_t(a)]), 6) << "colour " << a;
        for (int b = a + 1; b < kTileColourCount; ++b) {
            const double difference = deltaE76(drawn[size_t(a)], drawn[size_t(b)]);
            closest = std::min(closest, difference);
            EXPECT_GE(difference, 20) << "colours " << a << " and " << b;
        }
    }
    RecordProperty("closest_pair_delta_e", std::to_string(closest));
}

// What the puzzles keep off one board: the close pairs, in normal vision and to
// a colour-blind eye, and never the three pieces of the tutorial's first puzzle.
TEST(TilePalette, LookAlikesAreTheClosePairsAndFew) {
    const auto pairs = lookAlikeTileColours();
    for (int a = 0; a < kTileColourCount; ++a) {
        for (int b = a + 1; b < kTileColourCount; ++b) {
            const Srgb8 p = kTileFills[size_t(a)];
            const Srgb8 q = kTileFills[size_t(b)];
            const bool close =
                deltaE76(p, q) < kLookAlikeNormal ||
                deltaE76(asSeenWith(p, Vision::Protanopia), asSeenWith(q, Vision::Protanopia)) <
                    kLookAlikeColourBlind ||
                deltaE76(asSeenWith(p, Vision::Deuteranopia), asSeenWith(q, Vision::Deuteranopia)) <
                    kLookAlikeColourBlind;
            EXPECT_EQ(tileColoursLookAlike(a, b), close) << a << " and " << b;
            EXPECT_EQ(tileColoursLookAlike(b, a), close) << b << " and " << a;
        }
    }
    // Few enough that a board of twelve pieces always finds colours.
    EXPECT_LE(pairs.size(), 16u);
    for (const auto& [a, b] : {std::pair{0, 1}, std::pair{0, 3}, std::pair{1, 3}}) {
        EXPECT_FALSE(tileColoursLookAlike(a, b)) << a << " and " << b;
    }
}

// The simulation against known values: pure red, green and blue as a viewer
// without red or green cones sees them.
TEST(TilePalette, ColourBlindViewsAndDistancesMatchTheirReferences) {
    EXPECT_NEAR(deltaE76({255, 255, 255}, {0, 0, 0}), 100, 0.01);
    EXPECT_NEAR(toLab({255, 0, 0}).l, 53.24, 0.05);
    EXPECT_NEAR(toLab({255, 0, 0}).a, 80.09, 0.1);
    EXPECT_NEAR(toLab({0, 0, 255}).b, -107.86, 0.1);
    const Srgb8 red = asSeenWith({255, 0, 0}, Vision::Protanopia);
    const Srgb8 green = asSeenWith({0, 255, 0}, Vision::Deuteranopia);
    // Red goes dark olive to a protanope; green goes a light olive to a deuteranope.
    EXPECT_GT(red.g, red.b);
    EXPECT_LT(red.r, 140);
    EXPECT_GT(green.r, 150);
    EXPECT_LT(green.b, 100);
    // Red and green, far apart in normal vision, come close to both.
    const Srgb8 r{200, 60, 40};
    const Srgb8 g{80, 150, 40};
    EXPECT_GT(deltaE76(r, g), 60);
    EXPECT_LT(deltaE76(asSeenWith(r, Vision::Deuteranopia), asSeenWith(g, Vision::Deuteranopia)),
              deltaE76(r, g) / 2);
    EXPECT_EQ(deltaE76(asSeenWith(r, Vision::Normal), r), 0);
}

}  // namespace
