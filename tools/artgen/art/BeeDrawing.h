#pragma once

#include <cairo.h>

namespace artgen {

// The mascot, drawn in its own units: body about 130 wide, centred on the origin,
// facing right. The pose moves the parts; the rest pose is all zero.
struct BeePose {
    double wing = 0;         // wing beat: 0 rest (raised back), 1 fully down
    double wingGhosts = 0;   // 0..1: motion-blur copies of the wings for fast beats
    double tilt = 0;         // body rotation, radians, clockwise
    double antennaBend = 0;  // -1..1: antennae sway back or forward
    double squash = 0;       // -1..1: body squashed (+) or stretched (-)
    bool happyEyes = false;  // closed, smiling eyes
};

// Draws the bee with its centre at (x, y), scaled by `scale`.
void drawBee(cairo_t* cr, double x, double y, double scale, const BeePose& pose);

}  // namespace artgen
