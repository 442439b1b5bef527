#pragma once

#include "TilePalette.h"

namespace tilepalette {

// CIE L*a*b* under D65 of an sRGB colour.
struct Lab {
    double l = 0;
    double a = 0;
    double b = 0;
};
Lab toLab(Srgb8 colour);

// The CIE76 colour difference: the straight distance in L*a*b*.
double deltaE76(Srgb8 first, Srgb8 second);

enum class Vision { Normal, Protanopia, Deuteranopia };

// How a colour looks to a viewer without working red (protanopia) or green
// (deuteranopia) cones, after Machado, Oliveira and Fernandes (2009) at full
// severity, applied in linear light.
Srgb8 asSeenWith(Srgb8 colour, Vision vision);

}  // namespace tilepalette
