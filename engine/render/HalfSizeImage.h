#pragma once

#include <optional>

#include "engine/render/Image.h"

namespace engine {

// A copy of `image` at half its width and height, each pixel the mean of the
// 2 × 2 pixels it covers, channel by channel as they are stored (straight
// RGBA): what a linear filter reads from the full image at half size, so an
// upright picture drawn from it at twice the scale looks as before, and a
// turned or smaller one reads a quarter of the texels without skipping any.
// None for an image with an odd side (its half would not map texel for
// texel onto the same texture coordinates).
std::optional<Image> halfSizeImage(const Image& image);

}  // namespace engine
