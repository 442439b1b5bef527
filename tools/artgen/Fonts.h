#pragma once

#include <cairo.h>

#include <string>
#include <string_view>

namespace artgen {

// The typefaces baked into the art, each from a Debian font package (see
// scripts/packages.txt). Numbers, Title and Plain are the faces the game's own labels use
// (heavy rounded sans, the home title face, the consent screen's sans), so baked text
// matches the text the game draws; Wordmark is the studio's logo face.
enum class Face { Numbers, Wordmark, Title, Plain };

// Finds every face through fontconfig. Call once before drawing (and before starting
// threads); false, with the missing family in `error`, when a font is not installed.
bool loadFonts(std::string* error);

cairo_font_face_t* fontFace(Face face);

// Adds the outline of `text` to the path, its ink box centred on (cx, cy).
void centredTextPath(cairo_t* cr, Face face, double size, std::string_view text, double cx,
                     double cy);

// Ink width and height of `text` at `size`.
void textInkSize(cairo_t* cr, Face face, double size, std::string_view text, double* w, double* h);

}  // namespace artgen
