/*
 * Checks the text format that holds the settings: a header line, one line per value, and an end
 * line with the value count and a CRC-32. Serialising and parsing must return an equal map, while
 * a cut, altered or extended text must be refused as a whole. One test writes the format by hand,
 * so a matching mistake in writer and reader cannot hide.
 */
#include "engine/services/SettingsFile.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>

namespace engine {
namespace {

// The explicit length of 16 keeps the embedded NUL and what follows it. The key with a line break
// and colon works because lengths, not separators, mark where texts end.
const SettingsMap kSample{
    {"sound_enabled", Value(true)},
    {"user_coins_count", Value(-1234)},
    {"scale", Value(0.1f)},
    {"ratio", Value(1.0 / 3.0)},
    {"language", Value("es")},
    {"odd key\nwith: space", Value(std::string("line\nbreak \0 nul", 16))},
    {"", Value("")},
};

TEST(SettingsFile, RoundTripsEveryKindExactly) {
    const auto parsed = parseSettings(serializeSettings(kSample));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, kSample);
}

TEST(SettingsFile, ReadsAFileWrittenToTheDocumentedFormat) {
    // Each text is preceded by its byte length, as in "5:false". The leading letter gives the
    // kind.
    const std::string body =
        "combwork-settings 1\n"
        "b 13:sound_enabled 5:false\n"
        "i 16:user_coins_count 2:42\n"
        "s 8:language 2:es\n";
    // Eight hex digits and the terminating NUL.
    char crc[9];
    std::snprintf(
        crc, sizeof crc, "%08lx",
        crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    const auto parsed = parseSettings(body + "end 3 " + crc + "\n");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, (SettingsMap{{"sound_enabled", Value(false)},
                                    {"user_coins_count", Value(42)},
                                    {"language", Value("es")}}));
    // The checksum covers only the body, so it still matches here; the wrong count alone must
    // cause the refusal.
    EXPECT_FALSE(parseSettings(body + "end 2 " + crc + "\n"));
}

TEST(SettingsFile, EmptyStoreIsAValidFile) {
    const auto parsed = parseSettings(serializeSettings({}));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_TRUE(parsed->empty());
}

TEST(SettingsFile, EveryTruncationIsDetected) {
    const std::string text = serializeSettings(kSample);
    // Goes up to size - 1, so even losing just the final line break counts as damage.
    for (size_t length = 0; length < text.size(); ++length) {
        EXPECT_FALSE(parseSettings(text.substr(0, length))) << "cut at " << length;
    }
}

TEST(SettingsFile, EveryChangedByteIsDetected) {
    const std::string text = serializeSettings(kSample);
    for (size_t at = 0; at < text.size(); ++at) {
        for (const char replacement : {'0', '9', 'x', ' ', '\n', '\0'}) {
            // Writing the same byte again would leave the file intact, and it would rightly parse.
            if (text[at] == replacement) {
                continue;
            }
            std::string damaged = text;
            damaged[at] = replacement;
            EXPECT_FALSE(parseSettings(damaged)) << "byte " << at << " changed";
        }
    }
}

TEST(SettingsFile, TrailingBytesAreDetected) {
    EXPECT_FALSE(parseSettings(serializeSettings(kSample) + "\n"));
    EXPECT_FALSE(parseSettings(serializeSettings(kSample) + serializeSettings(kSample)));
}

}  // namespace
}  // namespace engine
