#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Image;

// What the texels a linear sample inside a cell can read (the cell widened
// by one texel each side, clamped to the image) say about its alpha.
enum class AlphaTest : uint8_t {
    AnyInk,     // some texel has alpha above 0
    AllOpaque,  // every texel has alpha 255
};

// One byte per cell of `cellTexels` a side, row by row: 1 where `test`
// holds. The image's alpha bytes are read once, combined without branches.
std::vector<uint8_t> measureAlphaCells(const Image& image, int cellTexels, AlphaTest test);

}  // namespace engine
