#pragma once

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/text/FontAtlas.h"

namespace engine {

// The font atlases in use, one per font file, size and pixel density, so
// labels of the same font share faces, glyphs and page textures; and the
// fonts that stand in for one that cannot be loaded (a missing or damaged
// file), so that text always shows. One per
// process; destroyInstance() drops every atlas no label holds any more (tests
// call it to start clean). Main thread only.
class FontAtlasCache {
  public:
    static FontAtlasCache* getInstance();
    static void destroyInstance();

    // fontPath is a path FreeType can open (resolve game names through
    // FileUtils first). Null when it is not a usable font; failures are not kept.
    FontAtlas* getFontAtlas(const std::string& fontPath, float fontSize, float pixelsPerPoint);
    // The atlas of the game's font file `fontFile` (found through FileUtils),
    // or, when that one cannot be loaded, of the first fallback font that can
    // (said once on stderr per font that failed). Null when none can.
    FontAtlas* findFontAtlas(const std::string& fontFile, float fontSize, float pixelsPerPoint);
    // Game font file names, tried in order by findFontAtlas.
    void setFallbackFonts(std::vector<std::string> fontFiles);
    [[nodiscard]] size_t getAtlasCount() const { return atlases_.size(); }

  private:
    FontAtlasCache() = default;
    FontAtlas* atlasForFile(const std::string& fontFile, float fontSize, float pixelsPerPoint);

    std::map<std::tuple<std::string, float, float>, RefPtr<FontAtlas>> atlases_;
    std::vector<std::string> fallbackFonts_;
    std::set<std::string> reportedFonts_;
};

}  // namespace engine
