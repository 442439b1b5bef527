#pragma once

#include "engine/backend/sdl/PixelRect.h"

namespace engine {

class Image;

// The pixels of `rect` of the bound framebuffer (its read buffer: the back
// buffer of a window), as RGBA8 with the top row first; false for an empty
// rectangle. Needs a current GL context.
bool readBoundPixels(const PixelRect& rect, Image& out);

}  // namespace engine
