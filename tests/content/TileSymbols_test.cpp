// The tile symbols as a player meets them: strong enough in lightness to tell the
// pieces apart without colour, and out of the way of what the game lays over a
// tile's middle (a stage number on the current stage cell, a level's emblem).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ColourDistance.h"
#include "SheetFrames.h"
#include "TilePalette.h"

using namespace artgen;
using namespace tilepalette;

namespace {

constexpr int kLevelCount = 20;
// In the 180 x 208 tile frame: the centre the game lays a label on, and the disc the
// symbol is drawn in.
constexpr double kFrameCentreX = 90;
constexpr double kFrameCentreY = 104;
constexpr double kSymbolX = 90;
constexpr double kSymbolY = 108;
constexpr double kSymbolReach = 52;
// The levels screen shows the row's tile 1.79x under a 300 x 360 emblem, centre on centre.
constexpr double kLevelHexScale = 1.79;

Srgb8 colourAt(const RgbaImage& image, int x, int y) {
    const std::uint8_t* p = image.pixel(x, y);
    return {p[0], p[1], p[2]};
}

std::string tileFrame(int k) {
    return "hex_" + std::to_string(k) + ".png";
}

std::vector<std::string> tileFrames() {
    std::vector<std::string> names;
    for (int k = 0; k < kTileColourCount; ++k) {
        names.push_back(tileFrame(k));
    }
    return names;
}

bool within(double x, double y, double cx, double cy, double radius) {
    return std::hypot(x - cx, y - cy) <= radius;
}

}  // namespace

// In grey, or to a colour-blind eye, the symbol alone tells a piece: its pixels sit far
// in lightness from the body beside them on the same row.
TEST(TileSymbols, EachStandsOutOfItsTileInLightness) {
    const auto frames = loadSheetFrames(tileFrames());
    constexpr int kBodyX = 26;  // left of every symbol, inside the body on rows 60..150
    for (int k = 0; k < kTileColourCount; ++k) {
        const auto found = frames.find(tileFrame(k));
        if (found == frames.end()) {
            continue;
        }
        const RgbaImage& tile = found->second;
        int strong = 0;
        for (int y = 60; y <= 150; ++y) {
            const double body = toLab(colourAt(tile, kBodyX, y)).l;
            for (int x = 0; x < tile.width; ++x) {
                if (within(x, y, kSymbolX, kSymbolY, kSymbolReach) &&
                    std::abs(toLab(colourAt(tile, x, y)).l - body) >= 25) {
                    ++strong;
                }
            }
        }
        // The smallest symbols (two dots, the sun) cover about 1500 pixels.
        EXPECT_GE(strong, 700) << tileFrame(k);
    }
}

// The current stage cell is the tile itself with a white number (and an outline) on
// its middle; white symbol ink there would swallow the number.
TEST(TileSymbols, LeaveTheMiddleFreeOfWhiteForANumber) {
    const auto frames = loadSheetFrames(tileFrames());
    constexpr double kNumberRadius = 24;
    for (int k = 0; k < kTileColourCount; ++k) {
        const auto found = frames.find(tileFrame(k));
        if (found == frames.end()) {
            continue;
        }
        const RgbaImage& tile = found->second;
        int middle = 0;
        int white = 0;
        for (int y = 0; y < tile.height; ++y) {
            for (int x = 0; x < tile.width; ++x) {
                if (!within(x, y, kFrameCentreX, kFrameCentreY, kNumberRadius)) {
                    continue;
                }
                ++middle;
                const std::uint8_t* p = tile.pixel(x, y);
                white += p[0] >= 230 && p[1] >= 230 && p[2] >= 230 ? 1 : 0;
            }
        }
        EXPECT_LT(white, middle / 50) << tileFrame(k) << ": " << white << " of " << middle;
    }
}

// The levels screen lays each level's emblem (lock, number, or number with stars) over
// its tile: the emblem hides the tile's symbol wholly, so no edge of it peeks out.
TEST(LevelEmblems, HideTheSymbolOfTheTileUnderThem) {
    std::vector<std::string> names;
    for (int level = 0; level < kLevelCount; ++level) {
        for (const char* state : {"locked", "unlocked", "completed"}) {
            names.push_back(std::to_string(level) + "_" + state + ".png");
        }
    }
    const auto frames = loadSheetFrames(names);
    for (const auto& [name, emblem] : frames) {
        const double cx = emblem.width / 2.0 + (kSymbolX - kFrameCentreX) * kLevelHexScale;
        const double cy = emblem.height / 2.0 + (kSymbolY - kFrameCentreY) * kLevelHexScale;
        int open = 0;
        for (int y = 0; y < emblem.height; ++y) {
            for (int x = 0; x < emblem.width; ++x) {
                if (within(x, y, cx, cy, kSymbolReach * kLevelHexScale) &&
                    emblem.pixel(x, y)[3] < 250) {
                    ++open;
                }
            }
        }
        EXPECT_EQ(open, 0) << name << ": " << open << " pixels over the symbol let it through";
    }
}
