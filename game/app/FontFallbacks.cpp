/*
 * Builds the ordered list of fallback fonts and hands it to the font atlas cache. The fixed names
 * go in first and the font files found in the fonts folder follow, so order in the list is order
 * of preference.
 */
#include "game/app/FontFallbacks.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/FileUtils.h"
#include "engine/text/FontAtlasCache.h"

namespace {

// The five names the game's labels ask for, boldest first: a heavy face
// stands in best for a title.
constexpr const char* kGameFonts[] = {
    "fonts/MuseoSansRounded-1000.ttf", "fonts/MuseoSansRounded-900.ttf",
    "fonts/MuseoSansRounded-700.ttf",  "fonts/Roboto-Bold.ttf",
    "fonts/HWTArtzRegular.ttf",
};

bool isFontFile(const std::string& name) {
    // The match is case-sensitive, so "a.ttf" and "a.TTF" pass but "a.Ttf" is left out.
    constexpr std::string_view kExtensions[] = {".ttf", ".otf", ".TTF", ".OTF"};
    return std::ranges::any_of(
        kExtensions, [&name](std::string_view extension) { return name.ends_with(extension); });
}

}  // namespace

void installFontFallbacks() {
    std::vector<std::string> fonts(std::begin(kGameFonts), std::end(kGameFonts));
    for (std::string& shipped : engine::FileUtils::getInstance()->listFiles("fonts")) {
        if (isFontFile(shipped)) {
            fonts.push_back(std::move(shipped));
        }
    }
    engine::FontAtlasCache::getInstance()->setFallbackFonts(std::move(fonts));
}
