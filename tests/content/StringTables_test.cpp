/*
 * Checks the built string tables for matching keys, required keys and well-formed text. The
 * parameterised tests run once per entry of kLanguages and load the table afresh each time. The
 * loops over a table's texts do nothing when it is empty, so it is the required-keys test that
 * catches a table that failed to load.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "GameText.h"
#include "ListFile.h"
#include "engine/text/Utf8.h"

namespace {

std::set<std::string> keysOf(const std::map<std::string, std::string>& table) {
    std::set<std::string> keys;
    for (const auto& entry : table) {
        keys.insert(entry.first);
    }
    return keys;
}

// The slide menu turns its entry texts (and the language entry's
// "kChooseyourlanguage") into capitals, but only the ASCII letters.
bool isCapitalisedByTheMenu(const std::string& key) {
    return key.starts_with("menu_") || key == "kChooseyourlanguage";
}

// Lower-case letters of Latin-1 (à … ÿ, ß) that ASCII capitalising leaves alone.
bool isLowerCaseBeyondAscii(char32_t c) {
    // U+00F7 is the division sign, which lies within the range but is no letter.
    return (c >= U'\u00DF' && c <= U'\u00FF' && c != U'\u00F7');
}

class StringTable : public ::testing::TestWithParam<const char*> {};

TEST(StringTables, BothLanguagesHoldTheSameKeys) {
    const auto english = loadStringTable("en");
    const auto spanish = loadStringTable("es");
    // Two tables that both failed to load would compare equal.
    ASSERT_FALSE(english.empty());
    EXPECT_EQ(keysOf(english), keysOf(spanish));
}

TEST_P(StringTable, HoldsEveryKeyTheGameAsksFor) {
    const auto table = loadStringTable(GetParam());
    const auto required =
        readListFile(COMBWORK_SOURCE_DIR "/assets/localizationFiles/required-keys.txt");
    // A missing list reads as empty, and the loop would then pass without checking a key.
    ASSERT_GE(required.size(), 50u);
    for (const std::string& key : required) {
        EXPECT_TRUE(table.contains(key)) << key;
    }
}

TEST_P(StringTable, TextsAreNonEmptyUtf8WithEscapedLineBreaks) {
    for (const auto& [key, text] : loadStringTable(GetParam())) {
        ASSERT_FALSE(text.empty()) << key;
        EXPECT_EQ(text.find_first_of("\n\r\t"), std::string::npos)
            << key << ": line breaks are written as \\n";
        // A backslash at the very end yields a one-character substring, so it fails as well.
        for (size_t at = text.find('\\'); at != std::string::npos; at = text.find('\\', at + 1)) {
            EXPECT_EQ(text.substr(at, 2), "\\n") << key << ": the game drops any other backslash";
        }
        // This relies on the decoder putting U+FFFD in place of malformed bytes; a text that
        // really holds that character fails too.
        EXPECT_EQ(engine::utf8ToUtf32(text).find(U'\uFFFD'), std::u32string::npos)
            << key << ": not UTF-8";
        EXPECT_NE(text.front(), ' ') << key << ": leading space";
        EXPECT_NE(text.back(), ' ') << key << ": trailing space";
    }
}

TEST_P(StringTable, MenuTextsSurviveAsciiCapitalising) {
    for (const auto& [key, text] : loadStringTable(GetParam())) {
        if (!isCapitalisedByTheMenu(key)) {
            continue;
        }
        // The check needs code points, because a letter such as é is two bytes in UTF-8.
        for (char32_t c : engine::utf8ToUtf32(text)) {
            EXPECT_FALSE(isLowerCaseBeyondAscii(c))
                << key << " has a letter the menu cannot capitalise";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, StringTable, ::testing::ValuesIn(kLanguages));

}  // namespace
