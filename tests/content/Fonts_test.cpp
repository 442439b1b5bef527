/*
 * Checks that the fonts in kGameFonts can be found, opened and used for the game's texts. Each
 * font is a test parameter, so both tests run once per font and a failure names the font. Glyphs
 * are looked up for the text as shownText returns it, with line breaks exempt.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameText.h"
#include "engine/text/Utf8.h"

namespace {

class GameFont : public ::testing::TestWithParam<const char*> {};

TEST_P(GameFont, ResolvesThroughTheLookupTableToAFontFile) {
    const std::string path = resolveGameFont(GetParam());
    ASSERT_FALSE(path.empty()) << GetParam() << " does not resolve";
    EXPECT_TRUE(openGameFont(GetParam(), 30.0f)) << path << " is not a font FreeType can open";
}

TEST_P(GameFont, HasEveryLetterOfBothStringTables) {
    const auto font = openGameFont(GetParam(), 30.0f);
    ASSERT_TRUE(font);
    for (const char* language : kLanguages) {
        for (const auto& [key, text] : loadStringTable(language)) {
            for (char32_t c : engine::utf8ToUtf32(shownText(text))) {
                if (c != U'\n') {
                    EXPECT_TRUE(font->hasGlyph(c))
                        << GetParam() << " lacks U+" << std::hex << uint32_t(c) << " of "
                        << language << " " << key;
                }
            }
        }
    }
}

// "fonts/MuseoSansRounded-700.ttf" → "MuseoSansRounded700"
std::string fontTestName(const ::testing::TestParamInfo<const char*>& font) {
    // GoogleTest accepts only letters, digits and underscores in these names, so directory,
    // extension and hyphens go. Two fonts must not shorten to the same name.
    std::string name = std::filesystem::path(font.param).stem();
    std::erase(name, '-');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Fonts, GameFont, ::testing::ValuesIn(kGameFonts), fontTestName);

}  // namespace
