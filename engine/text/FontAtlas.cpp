/*
 * Turns a character and style into a cached glyph: getGlyph rasterises it, blurs it if asked and
 * has pack copy it onto the newest page. Each page is filled in shelves, rows running left to
 * right and stacked downwards, and a new page is opened when the last one has no room. Packing
 * changes just the page image and notes the touched area; the texture catches up when
 * getPageTexture is called, so ask for it after the glyphs are in.
 */
#include "engine/text/FontAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/text/GlyphBlur.h"

namespace engine {
namespace {

// Clear texels between glyphs, so filtering never picks up a neighbour.
constexpr int kPadding = 2;
// Page texels are white; glyphs differ only in alpha, colour comes from the quads.
constexpr Color4B kClearTexel{255, 255, 255, 0};

// Character in the top 32 bits, outline in the next 16, blur in the lowest 16: U+0041 with outline
// 3 and blur 4 gives 0x0000004100030004. The clamp stops a large size from spilling into the
// neighbouring field.
uint64_t glyphKey(char32_t character, long outlinePixels, long blurPixels) {
    const auto clampToKey = [](long value) { return uint64_t(std::clamp(value, 0L, 0xFFFFL)); };
    return (uint64_t(character) << 32) | (clampToKey(outlinePixels) << 16) | clampToKey(blurPixels);
}

}  // namespace

RefPtr<FontAtlas> FontAtlas::create(RefPtr<FontFace> face) {
    if (!face) {
        return nullptr;
    }
    return RefPtr<FontAtlas>::adopt(new FontAtlas(std::move(face)));
}

// Sizes are rounded to whole pixels before the lookup, so an outline of 1.5 points at 2 pixels per
// point is stored as 3, and sizes that round alike share one glyph. The returned reference
// survives later calls, because an unordered_map does not move its elements when it grows and
// nothing here erases them; Label keeps pointers to them.
const AtlasGlyph& FontAtlas::getGlyph(char32_t character, float outlineSize, float blurRadius) {
    const float pixelsPerPoint = face_->getPixelsPerPoint();
    const long outlinePixels = std::lround(std::max(0.0f, outlineSize) * pixelsPerPoint);
    const long blurPixels = std::lround(std::max(0.0f, blurRadius) * pixelsPerPoint);
    const uint64_t key = glyphKey(character, outlinePixels, blurPixels);
    if (const auto found = glyphs_.find(key); found != glyphs_.end()) {
        return found->second;
    }
    GlyphBitmap bitmap = face_->rasterize(character, static_cast<int>(outlinePixels));
    if (blurPixels > 0) {
        bitmap = blurGlyph(bitmap, static_cast<int>(blurPixels));
    }
    return glyphs_.emplace(key, pack(bitmap)).first->second;
}

// Works out the same shelf break as pack without changing the page. The two conditions must stay
// in step, or pack could write past the image.
bool FontAtlas::fits(const Page& page, int width, int height) {
    const int pageWidth = page.image.getWidth();
    const int pageHeight = page.image.getHeight();
    int y = page.shelfY;
    int shelfHeight = page.shelfHeight;
    if (page.shelfX + kPadding + width > pageWidth - kPadding) {
        y += shelfHeight;
        shelfHeight = 0;
    }
    return width + 2 * kPadding <= pageWidth && y + kPadding + height <= pageHeight - kPadding;
}

// An oversized glyph gets a page of its own size plus padding: 1500 pixels wide makes a page of
// side 1504.
void FontAtlas::addPage(int width, int height) {
    Page page;
    const int side = std::max({kPageSize, width + 2 * kPadding, height + 2 * kPadding});
    page.image.initWithColor(side, side, kClearTexel);
    pages_.push_back(std::move(page));
}

AtlasGlyph FontAtlas::pack(const GlyphBitmap& bitmap) {
    const float pixelsPerPoint = face_->getPixelsPerPoint();
    AtlasGlyph glyph;
    // The bitmap's top is measured up from the baseline, so its lower edge is top - height: top 10
    // and height 12 at 2 pixels per point put the quad's bottom at -1.
    glyph.quad = Rect(static_cast<float>(bitmap.left) / pixelsPerPoint,
                      static_cast<float>(bitmap.top - bitmap.height) / pixelsPerPoint,
                      static_cast<float>(bitmap.width) / pixelsPerPoint,
                      static_cast<float>(bitmap.height) / pixelsPerPoint);
    // Leaves page at -1 and takes no room on a page.
    if (bitmap.width == 0 || bitmap.height == 0) {
        return glyph;
    }
    if (pages_.empty() || !fits(pages_.back(), bitmap.width, bitmap.height)) {
        addPage(bitmap.width, bitmap.height);
    }
    Page& page = pages_.back();
    if (page.shelfX + kPadding + bitmap.width > page.image.getWidth() - kPadding) {
        page.shelfY += page.shelfHeight;
        page.shelfX = 0;
        page.shelfHeight = 0;
    }
    const int x = page.shelfX + kPadding;
    const int y = page.shelfY + kPadding;
    page.shelfX = x + bitmap.width;
    // Includes the padding above the glyph: a 30 pixel glyph on the first shelf sits at y 2 and
    // makes the shelf 32 high, so the next shelf's glyphs start at y 34.
    page.shelfHeight = std::max(page.shelfHeight, bitmap.height + kPadding);

    uint8_t* pixels = page.image.getMutableData();
    const auto stride = size_t(page.image.getWidth()) * 4;
    for (int row = 0; row < bitmap.height; ++row) {
        for (int column = 0; column < bitmap.width; ++column) {
            // Offset 3 is the alpha byte; the white colour bytes stay as addPage set them.
            pixels[size_t(y + row) * stride + size_t(x + column) * 4 + 3] =
                bitmap.coverage[size_t(row) * size_t(bitmap.width) + size_t(column)];
        }
    }
    const Rect placed(static_cast<float>(x), static_cast<float>(y),
                      static_cast<float>(bitmap.width), static_cast<float>(bitmap.height));
    // The old rectangle counts only while hasChanges is set; after an upload it is stale and is
    // replaced, not extended.
    page.changed = page.hasChanges ? page.changed.unionWithRect(placed) : placed;
    page.hasChanges = true;

    glyph.page = static_cast<int>(pages_.size() - 1);
    glyph.pixels = placed;
    return glyph;
}

Texture2D* FontAtlas::getPageTexture(size_t page) {
    Page& entry = pages_[page];
    const Renderer* current = Director::getInstance()->getRenderer();
    // A new texture is made from the whole image, which already holds the pending glyphs, so the
    // changes are marked as done.
    if (!entry.texture || entry.texture->getRenderer() != current) {
        entry.texture = Texture2D::createWithImage(entry.image);
        entry.hasChanges = false;
    } else if (entry.hasChanges) {
        entry.texture->updateWithImage(entry.image, entry.changed);
        entry.hasChanges = false;
    }
    return entry.texture.get();
}

}  // namespace engine
