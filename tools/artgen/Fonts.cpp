/*
 * Looks up a fixed set of typefaces through fontconfig and uses them to measure text and build
 * text outlines. Loading fills a global table with one Cairo face per entry and stops at the first
 * family it cannot find; the text functions then just index that table. Loading must therefore
 * finish before any text call.
 */
#include "Fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <array>
#include <string>

namespace artgen {

namespace {

struct FaceSource {
    const char* pattern;  // fontconfig pattern
    const char* family;   // the family that must be found, not a fallback
};

// The order must follow the Face enum, whose values index this table and the resolved faces.
constexpr std::array<FaceSource, 4> kSources = {{
    {"Dosis:extrabold", "Dosis"},
    {"Comfortaa:bold", "Comfortaa"},
    {"Cherry Bomb", "Cherry Bomb"},
    {"Roboto:bold", "Roboto"},
}};

// Resolved once by loadFonts before any drawing thread starts, read-only afterwards.
std::array<cairo_font_face_t*, kSources.size()> gFaces{};

}  // namespace

bool loadFonts(std::string* error) {
    if (FcInit() == FcFalse) {
        *error = "fontconfig cannot start";
        return false;
    }
    for (size_t i = 0; i < kSources.size(); ++i) {
        FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>(kSources[i].pattern));
        // Fontconfig expects both substitution steps before a match; they apply the configured
        // rules and fill in unset properties.
        FcConfigSubstitute(nullptr, want, FcMatchPattern);
        FcDefaultSubstitute(want);
        FcResult result = FcResultNoMatch;
        FcPattern* found = FcFontMatch(nullptr, want, &result);
        FcPatternDestroy(want);
        FcChar8* family = nullptr;
        // A match returns the closest font even when the wanted one is absent, so the family name
        // is compared to reject a substitute. The string belongs to the found pattern, which must
        // outlive the comparison.
        if (found == nullptr || FcPatternGetString(found, FC_FAMILY, 0, &family) != FcResultMatch ||
            std::string(reinterpret_cast<const char*>(family)) != kSources[i].family) {
            if (found != nullptr) {
                FcPatternDestroy(found);
            }
            *error = std::string("font family not installed: ") + kSources[i].family;
            return false;
        }
        gFaces[i] = cairo_ft_font_face_create_for_pattern(found);
        FcPatternDestroy(found);
    }
    return true;
}

cairo_font_face_t* fontFace(Face face) {
    return gFaces[static_cast<size_t>(face)];
}

void textInkSize(cairo_t* cr, Face face, double size, std::string_view text, double* w, double* h) {
    cairo_save(cr);
    cairo_set_font_face(cr, fontFace(face));
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    // A string view need not end in a zero byte, which Cairo's text calls require.
    std::string s(text);
    cairo_text_extents(cr, s.c_str(), &ext);
    cairo_restore(cr);
    *w = ext.width;
    *h = ext.height;
}

void centredTextPath(cairo_t* cr, Face face, double size, std::string_view text, double cx,
                     double cy) {
    cairo_set_font_face(cr, fontFace(face));
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    std::string s(text);
    cairo_text_extents(cr, s.c_str(), &ext);
    // Bearings run from the text origin to the ink box. With cx 100, x bearing 2 and width 40 the
    // origin is 78, so the ink spans 80 to 120.
    cairo_move_to(cr, cx - ext.x_bearing - ext.width / 2, cy - ext.y_bearing - ext.height / 2);
    cairo_text_path(cr, s.c_str());
}

}  // namespace artgen
