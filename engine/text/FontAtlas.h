#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/text/FontFace.h"

namespace engine {

// Where one rasterised glyph lives and where it is drawn.
struct AtlasGlyph {
    int page = -1;  // -1: the glyph has no ink (a space) and draws nothing
    Rect pixels;    // in the page image: x from the left, y from the top
    Rect quad;      // in points, relative to the pen on the baseline (y up)
};

// The glyph pages of one font face. Glyphs are rasterised in the core on first
// use, each style of a character separately (the fill, an outline of a given
// width, a blurred shadow source), and packed into page Images; the pages go
// to the renderer as ordinary textures, so the headless backend sees the same
// textures, quads and batches as the desktop. Owned by FontAtlasCache;
// labels keep a reference. Main thread only.
class FontAtlas : public Ref {
  public:
    static constexpr int kPageSize = 1024;

    static RefPtr<FontAtlas> create(RefPtr<FontFace> face);

    const FontFace& getFontFace() const { return *face_; }

    // outlineSize > 0 gives the outline grown by that many points; blurRadius
    // > 0 blurs the result over that many points (for soft shadows).
    const AtlasGlyph& getGlyph(char32_t character, float outlineSize = 0, float blurRadius = 0);

    size_t getPageCount() const { return pages_.size(); }
    const Image& getPageImage(size_t page) const { return pages_[page].image; }
    // The page as a texture, brought up to date with the glyphs added since
    // the last call (and made again on the current renderer if the one it was
    // made on is gone).
    Texture2D* getPageTexture(size_t page);

  private:
    struct Page {
        Image image;
        RefPtr<Texture2D> texture;
        int shelfX = 0;
        int shelfY = 0;
        int shelfHeight = 0;
        Rect changed;
        bool hasChanges = false;
    };

    explicit FontAtlas(RefPtr<FontFace> face) : face_(std::move(face)) {}
    AtlasGlyph pack(const GlyphBitmap& bitmap);
    static bool fits(const Page& page, int width, int height);
    void addPage(int width, int height);

    RefPtr<FontFace> face_;
    std::vector<Page> pages_;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
};

}  // namespace engine
