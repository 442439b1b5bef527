/*
 * Finds or makes the shared atlas for a font, keyed by resolved path, size and pixel density.
 * findFontAtlas resolves the game's file name, then tries the fallback fonts in order, and both
 * routes end in getFontAtlas. The cache holds a reference to each atlas and hands out plain
 * pointers, so a caller that keeps one past destroyInstance needs its own reference.
 */
#include "engine/text/FontAtlasCache.h"

#include <iostream>
#include <memory>

#include "engine/services/FileUtils.h"

namespace engine {
namespace {

std::unique_ptr<FontAtlasCache>& instanceSlot() {
    static std::unique_ptr<FontAtlasCache> instance;
    return instance;
}

}  // namespace

FontAtlasCache* FontAtlasCache::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new FontAtlasCache());
    }
    return slot.get();
}

// The fallback list and the record of reported fonts go too; the next getInstance starts with both
// empty.
void FontAtlasCache::destroyInstance() {
    instanceSlot().reset();
}

FontAtlas* FontAtlasCache::getFontAtlas(const std::string& fontPath, float fontSize,
                                        float pixelsPerPoint) {
    // Sizes are compared exactly, so 12 points at density 2 and 24 points at density 1 are
    // separate atlases although their pixels match.
    const auto key = std::make_tuple(fontPath, fontSize, pixelsPerPoint);
    if (const auto found = atlases_.find(key); found != atlases_.end()) {
        return found->second.get();
    }
    RefPtr<FontAtlas> atlas =
        FontAtlas::create(FontFace::create(fontPath, fontSize, pixelsPerPoint));
    // Nothing is stored for a failure, so a later call opens the file again.
    if (!atlas) {
        return nullptr;
    }
    return atlases_.emplace(key, std::move(atlas)).first->second.get();
}

FontAtlas* FontAtlasCache::atlasForFile(const std::string& fontFile, float fontSize,
                                        float pixelsPerPoint) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(fontFile);
    return path.empty() ? nullptr : getFontAtlas(path, fontSize, pixelsPerPoint);
}

FontAtlas* FontAtlasCache::findFontAtlas(const std::string& fontFile, float fontSize,
                                         float pixelsPerPoint) {
    if (FontAtlas* atlas = atlasForFile(fontFile, fontSize, pixelsPerPoint)) {
        return atlas;
    }
    for (const std::string& fallback : fallbackFonts_) {
        // Already tried above.
        if (fallback == fontFile) {
            continue;
        }
        if (FontAtlas* atlas = atlasForFile(fallback, fontSize, pixelsPerPoint)) {
            // The insert succeeds just once per name, which limits the message to the first
            // failure. The atlas is filed under the fallback's own path, so the failing font is
            // looked up again on each call.
            if (reportedFonts_.insert(fontFile).second) {
                std::cerr << "Font " << fontFile << " cannot be loaded; its text is drawn in "
                          << fallback << "\n";
            }
            return atlas;
        }
    }
    if (reportedFonts_.insert(fontFile).second) {
        std::cerr << "Font " << fontFile << " cannot be loaded, nor any font in its place\n";
    }
    return nullptr;
}

void FontAtlasCache::setFallbackFonts(std::vector<std::string> fontFiles) {
    fallbackFonts_ = std::move(fontFiles);
}

}  // namespace engine
