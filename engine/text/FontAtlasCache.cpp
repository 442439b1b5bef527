#include "engine/text/FontAtlasCache.h"

#include <memory>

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

void FontAtlasCache::destroyInstance() {
    instanceSlot().reset();
}

FontAtlas* FontAtlasCache::getFontAtlas(const std::string& fontPath, float fontSize,
                                        float pixelsPerPoint) {
    const auto key = std::make_tuple(fontPath, fontSize, pixelsPerPoint);
    if (const auto found = atlases_.find(key); found != atlases_.end()) {
        return found->second.get();
    }
    RefPtr<FontAtlas> atlas =
        FontAtlas::create(FontFace::create(fontPath, fontSize, pixelsPerPoint));
    if (!atlas) {
        return nullptr;
    }
    return atlases_.emplace(key, std::move(atlas)).first->second.get();
}

}  // namespace engine
