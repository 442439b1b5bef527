#pragma once

#include <array>
#include <cstdint>

namespace tilepalette {

struct Srgb8 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};

inline constexpr int kTileColourCount = 20;

// The bright body of each tile colour (hex_k.png), kept in the hue of the
// game's outline colour k, and spread so that any two differ by at least 20
// (CIE76) even where outlines repeat (7 and 17, 9 and 19) or sit close.
inline constexpr std::array<Srgb8, kTileColourCount> kTileFills = {{
    {69, 146, 252},   // 0 blue
    {188, 34, 167},   // 1 purple
    {64, 175, 87},    // 2 green
    {230, 99, 20},    // 3 orange
    {178, 68, 93},    // 4 rose
    {62, 237, 189},   // 5 aquamarine
    {50, 85, 210},    // 6 indigo
    {169, 250, 100},  // 7 lime
    {173, 17, 37},    // 8 red
    {163, 93, 36},    // 9 brown
    {132, 203, 252},  // 10 sky
    {209, 139, 220},  // 11 lilac
    {42, 107, 55},    // 12 forest
    {240, 174, 125},  // 13 peach
    {231, 56, 138},   // 14 raspberry
    {119, 211, 194},  // 15 sea green
    {153, 77, 247},   // 16 violet
    {208, 219, 110},  // 17 pale olive
    {110, 28, 26},    // 18 maroon
    {217, 170, 56},   // 19 honey
}};

}  // namespace tilepalette
