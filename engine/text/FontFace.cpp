/*
 * Wraps one FreeType face at a fixed size and gives its metrics in points and its glyphs as 8-bit
 * coverage. create runs open, and the other methods rely on open having succeeded. Advances and
 * kernings are cached on first use, while rasterize makes a new bitmap each time and leaves
 * caching to its caller. The methods that load a glyph share the face's single glyph slot, so each
 * must take what it needs before the next load.
 */
#include "engine/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <cstring>

namespace engine {
namespace {

// FreeType's 26.6 fixed point: 64 units to a pixel.
constexpr float k26Dot6 = 64.0f;
// FreeType's 16.16 fixed point, used for linear advances.
constexpr float k16Dot16 = 65536.0f;
// Unhinted outlines keep shapes and advances consistent with the layout.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING;
constexpr FT_Pos kMaxGlyphSidePixels = 2048;

// Owns an FT_Glyph for the length of one rasterisation.
struct GlyphHolder {
    FT_Glyph glyph = nullptr;
    GlyphHolder() = default;
    // Not copyable, since two holders of one glyph would free it twice.
    GlyphHolder(const GlyphHolder&) = delete;
    GlyphHolder& operator=(const GlyphHolder&) = delete;
    ~GlyphHolder() {
        if (glyph) {
            FT_Done_Glyph(glyph);
        }
    }
};

}  // namespace

// When open fails, dropping the reference runs the destructor, which releases whatever had been
// opened by then.
RefPtr<FontFace> FontFace::create(const std::string& path, float fontSize, float pixelsPerPoint) {
    auto face = RefPtr<FontFace>::adopt(new FontFace());
    if (!face->open(path, fontSize, pixelsPerPoint)) {
        return nullptr;
    }
    return face;
}

bool FontFace::open(const std::string& path, float fontSize, float pixelsPerPoint) {
    if (path.empty() || fontSize <= 0 || pixelsPerPoint <= 0) {
        return false;
    }
    if (FT_Init_FreeType(&library_) != 0) {
        // Handles are put back to null on failure so the destructor does not release something
        // that was never made.
        library_ = nullptr;
        return false;
    }
    if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) {
        face_ = nullptr;
        return false;
    }
    if (!FT_IS_SCALABLE(face_)) {
        return false;
    }
    // At 72 dpi a point equals a pixel, so the size passed is already in pixels: 12 points at
    // density 2 gives 1536, an em of 24 pixels.
    const auto pixelSize26Dot6 = static_cast<FT_F26Dot6>(fontSize * pixelsPerPoint * k26Dot6);
    if (FT_Set_Char_Size(face_, 0, pixelSize26Dot6, 72, 72) != 0) {
        return false;
    }
    path_ = path;
    fontSize_ = fontSize;
    pixelsPerPoint_ = pixelsPerPoint;
    // From the design units, not the size metrics FreeType rounds to whole pixels.
    const float pointsPerUnit = fontSize / static_cast<float>(face_->units_per_EM);
    // With 1000 units per em, an ascender of 800 at size 20 is 16 points.
    ascender_ = static_cast<float>(face_->ascender) * pointsPerUnit;
    descender_ = static_cast<float>(face_->descender) * pointsPerUnit;
    return true;
}

// The library goes last because the stroker and the face were made from it.
FontFace::~FontFace() {
    if (stroker_) {
        FT_Stroker_Done(stroker_);
    }
    if (face_) {
        FT_Done_Face(face_);
    }
    if (library_) {
        FT_Done_FreeType(library_);
    }
}

// Gives 0 for a character the font lacks, and glyph 0 is the font's missing-glyph box, so such
// characters still load, measure and draw.
unsigned int FontFace::glyphIndex(char32_t character) const {
    return FT_Get_Char_Index(face_, character);
}

bool FontFace::hasGlyph(char32_t character) const {
    return glyphIndex(character) != 0;
}

float FontFace::getAdvance(char32_t character) const {
    if (const auto found = advances_.find(character); found != advances_.end()) {
        return found->second;
    }
    float advance = 0;
    if (FT_Load_Glyph(face_, glyphIndex(character), kLoadFlags) == 0) {
        // From 16.16 pixels to points: 786432 is 12 pixels, or 6 points at density 2.
        advance = static_cast<float>(face_->glyph->linearHoriAdvance) / k16Dot16 / pixelsPerPoint_;
    }
    // A glyph that fails to load is remembered too, with advance 0.
    advances_.emplace(character, advance);
    return advance;
}

float FontFace::getKerning(char32_t left, char32_t right) const {
    if (!FT_HAS_KERNING(face_)) {
        return 0;
    }
    // Order matters in the key, since the pair A, V may be kerned differently from V, A.
    const uint64_t key = (uint64_t(left) << 32) | uint64_t(right);
    if (const auto found = kernings_.find(key); found != kernings_.end()) {
        return found->second;
    }
    FT_Vector delta{0, 0};
    float kerning = 0;
    // Unfitted kerning is scaled but not rounded to whole pixels, in line with the unhinted
    // advances. A delta of -64 is -1 pixel, or -0.5 points at density 2.
    if (FT_Get_Kerning(face_, glyphIndex(left), glyphIndex(right), FT_KERNING_UNFITTED, &delta) ==
        0) {
        kerning = static_cast<float>(delta.x) / k26Dot6 / pixelsPerPoint_;
    }
    kernings_.emplace(key, kerning);
    return kerning;
}

GlyphBitmap FontFace::rasterize(char32_t character, int outlinePixels) const {
    GlyphBitmap result;
    if (FT_Load_Glyph(face_, glyphIndex(character), kLoadFlags) != 0) {
        return result;
    }
    GlyphHolder holder;
    // Takes a copy out of the face's slot, which the stroker and the renderer can then replace.
    if (FT_Get_Glyph(face_->glyph, &holder.glyph) != 0) {
        holder.glyph = nullptr;
        return result;
    }
    if (outlinePixels > 0 && holder.glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Made at the first outline and kept for later ones; the destructor releases it.
        if (!stroker_ && FT_Stroker_New(library_, &stroker_) != 0) {
            stroker_ = nullptr;
            return result;
        }
        // The radius is in 26.6 units, so 3 pixels becomes 192.
        FT_Stroker_Set(stroker_, static_cast<FT_Fixed>(outlinePixels) * 64,
                       FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        // The outside border alone, filled, is the glyph grown by the radius.
        if (FT_Glyph_StrokeBorder(&holder.glyph, stroker_, /*inside=*/0, /*destroy=*/1) != 0) {
            return result;
        }
    }
    // A damaged font can describe a glyph of any size; none of ours comes near this.
    FT_BBox box{};
    // Measured before rendering, so an enormous glyph is turned away before a buffer is allocated
    // for it.
    FT_Glyph_Get_CBox(holder.glyph, FT_GLYPH_BBOX_PIXELS, &box);
    if (box.xMax - box.xMin > kMaxGlyphSidePixels || box.yMax - box.yMin > kMaxGlyphSidePixels) {
        return result;
    }
    if (FT_Glyph_To_Bitmap(&holder.glyph, FT_RENDER_MODE_NORMAL, nullptr, /*destroy=*/1) != 0) {
        return result;
    }
    const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(holder.glyph);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return result;
    }
    // Set ahead of the empty check, so a glyph without pixels still reports its placement.
    result.left = bitmapGlyph->left;
    result.top = bitmapGlyph->top;
    // A glyph with no pixels (a space, or a hairline of no width) has no buffer to copy.
    if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.buffer == nullptr) {
        return result;
    }
    result.width = static_cast<int>(bitmap.width);
    result.height = static_cast<int>(bitmap.rows);
    result.coverage.resize(size_t(result.width) * size_t(result.height));
    // A negative pitch stores the rows bottom up.
    const ptrdiff_t pitch = bitmap.pitch;
    // With pitch -16 and 3 rows the top row is at buffer + 32, and adding the pitch steps to 16
    // and then 0. Copying row by row also drops any padding at the row ends.
    const unsigned char* topRow =
        pitch >= 0 ? bitmap.buffer : bitmap.buffer - pitch * (result.height - 1);
    for (int row = 0; row < result.height; ++row) {
        std::memcpy(result.coverage.data() + size_t(row) * size_t(result.width),
                    topRow + pitch * row, size_t(result.width));
    }
    return result;
}

}  // namespace engine
