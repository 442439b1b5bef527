#pragma once

#include "Canvas.h"
#include "SheetPlist.h"

namespace artgen {

// The part of a frame that holds visible pixels: the smallest rectangle around every
// pixel with alpha > 0, grown by a pixel where needed so that the trimmed centre and the
// source centre differ by whole pixels (offsets stay integers). A fully transparent frame
// keeps a 2 x 2 rectangle at its centre.
IntRect opaqueBounds(const Bitmap& bitmap);

Bitmap crop(const Bitmap& bitmap, const IntRect& rect);

}  // namespace artgen
