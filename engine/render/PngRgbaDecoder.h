#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The quick way through the PNGs the game ships: 8-bit RGBA, not interlaced,
// with no chunk that changes colours (palette, transparency key, gamma, colour
// profile). The whole zlib stream is inflated in one call (libdeflate, several
// times zlib's speed) and the rows are unfiltered in place, a pixel's
// four channels at once; every chunk's CRC and the stream's Adler-32 are
// checked. Any other file, a damaged one included, it declines (false), and
// Image::initWithData hands it to libpng: what a file decodes to, and which
// files fail, stays libpng's. Files wider or higher than maxSidePixels are
// declined before anything is allocated. No shared state: any thread may call it.
bool decodeRgbaPng(const uint8_t* data, size_t size, int maxSidePixels, std::vector<uint8_t>& rgba,
                   int& width, int& height);

}  // namespace engine
