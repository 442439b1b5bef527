#pragma once

#include <map>
#include <string>
#include <tuple>

#include "engine/base/Ref.h"
#include "engine/text/FontAtlas.h"

namespace engine {

// The font atlases in use, one per font file, size and pixel density, so
// labels of the same font share faces, glyphs and page textures. One per
// process; destroyInstance() drops every atlas no label holds any more (tests
// call it to start clean). Main thread only.
class FontAtlasCache {
  public:
    static FontAtlasCache* getInstance();
    static void destroyInstance();

    // fontPath is a path FreeType can open (resolve game names through
    // FileUtils first). Null when it is not a usable font; failures are not kept.
    FontAtlas* getFontAtlas(const std::string& fontPath, float fontSize, float pixelsPerPoint);
    size_t getAtlasCount() const { return atlases_.size(); }

  private:
    FontAtlasCache() = default;

    std::map<std::tuple<std::string, float, float>, RefPtr<FontAtlas>> atlases_;
};

}  // namespace engine
