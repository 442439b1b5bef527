/*
 * Checks the conversion of UTF-8 bytes to code points with a table of cases, each run as its own
 * test, covering sequences of one to four bytes and malformed input.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Utf8Case {
    const char* name;
    std::string text;
    std::u32string expected;
};

class Utf8Decoding : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, GivesOneCodePointPerCharacter) {
    EXPECT_EQ(utf8ToUtf32(GetParam().text), GetParam().expected);
}

// Malformed bytes become U+FFFD instead of stopping the conversion. Overlong, surrogate and
// out-of-range sequences give one per byte, so their expected lengths are 2, 3 and 4. The last
// argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decoding,
    ::testing::Values(Utf8Case{"Ascii", "Hex!", U"Hex!"},
                      Utf8Case{"SpanishLetters", "Año ñandú", U"A\u00F1o \u00F1and\u00FA"},
                      Utf8Case{"ThreeByteEuro", "5\xE2\x82\xAC", U"5\u20AC"},
                      Utf8Case{"FourByteEmoji", "\xF0\x9F\x98\x9F", U"\U0001F61F"},
                      Utf8Case{"TruncatedSequence", "a\xC3", U"a\uFFFD"},
                      Utf8Case{"StrayContinuation", "\x80z", U"\uFFFDz"},
                      Utf8Case{"OverlongNul", "\xC0\x80", U"\uFFFD\uFFFD"},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
                      Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace engine
