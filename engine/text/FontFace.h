#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct FT_StrokerRec_;

namespace engine {

// One rasterised glyph: 8-bit coverage, top row first, in pixels.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;  // from the pen to the leftmost column
    int top = 0;   // from the baseline up to the top row
    std::vector<uint8_t> coverage;
};

// A TrueType face opened at one size. Metrics are in design points (the font
// size is the em size in points); glyphs are rasterised at size × pixels per
// point so text stays crisp at the content scale factor. Layout uses the
// unhinted metrics, so positions do not depend on the pixel grid.
// Owns its own FreeType library handle: faces share nothing. Main thread only.
class FontFace : public Ref {
  public:
    // Null when the file is missing or is not a font FreeType can scale.
    static RefPtr<FontFace> create(const std::string& path, float fontSize, float pixelsPerPoint);

    const std::string& getPath() const { return path_; }
    float getFontSize() const { return fontSize_; }
    float getPixelsPerPoint() const { return pixelsPerPoint_; }

    float getAscender() const { return ascender_; }    // above the baseline
    float getDescender() const { return descender_; }  // below the baseline, negative
    // Baseline to baseline of tightly stacked lines: ascender − descender.
    float getLineHeight() const { return ascender_ - descender_; }

    // Characters the font lacks are drawn with its missing-glyph box.
    bool hasGlyph(char32_t character) const;
    float getAdvance(char32_t character) const;
    // Pair adjustment from the font's kerning table (0 when it has none).
    float getKerning(char32_t left, char32_t right) const;

    // outlinePixels 0 gives the glyph itself; otherwise its outline: the glyph
    // grown by outlinePixels on every side, meant to be drawn under the fill.
    // Empty for a glyph without pixels, and for one over 2048 pixels a side
    // (only a damaged font has those).
    GlyphBitmap rasterize(char32_t character, int outlinePixels) const;

  private:
    FontFace() = default;
    ~FontFace() override;
    bool open(const std::string& path, float fontSize, float pixelsPerPoint);
    unsigned int glyphIndex(char32_t character) const;

    std::string path_;
    float fontSize_ = 0;
    float pixelsPerPoint_ = 1;
    float ascender_ = 0;
    float descender_ = 0;
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    mutable FT_StrokerRec_* stroker_ = nullptr;
    mutable std::unordered_map<char32_t, float> advances_;
    mutable std::unordered_map<uint64_t, float> kernings_;
};

}  // namespace engine
