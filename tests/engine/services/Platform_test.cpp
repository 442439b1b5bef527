/*
 * Covers three parts of the platform service: deriving a language code from a locale name, the
 * recording platform used by tests, and the console platform's message output. The recorder test
 * installs a global platform, drives it through platform() and removes it again. The console test
 * uses a local object and redirects std::cerr to see what it prints.
 */
#include "engine/services/Platform.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "engine/backend/headless/RecordingPlatform.h"
#include "engine/services/ConsolePlatform.h"

namespace engine {
namespace {

struct LocaleCase {
    const char* locale;
    const char* code;
};

class LanguageFromLocale : public testing::TestWithParam<LocaleCase> {};

TEST_P(LanguageFromLocale, TakesTheTwoLetterLanguage) {
    EXPECT_EQ(languageCodeFromLocale(GetParam().locale), GetParam().code);
}

// Case and suffix are dropped, so "FR" gives "fr" and "pt-BR" gives "pt". Anything without a
// two-letter language falls back to "en": "C", "POSIX", empty text, the three-letter "fil_PH" and
// "1x".
INSTANTIATE_TEST_SUITE_P(Locales, LanguageFromLocale,
                         testing::Values(LocaleCase{"es_ES.UTF-8", "es"}, LocaleCase{"en_US", "en"},
                                         LocaleCase{"FR", "fr"}, LocaleCase{"de", "de"},
                                         LocaleCase{"pt-BR", "pt"}, LocaleCase{"C", "en"},
                                         LocaleCase{"C.UTF-8", "en"}, LocaleCase{"POSIX", "en"},
                                         LocaleCase{"", "en"}, LocaleCase{"fil_PH", "en"},
                                         LocaleCase{"1x", "en"}));

TEST(Platform, RecorderKeepsMessageBoxesAndURLs) {
    auto recorder = std::make_unique<RecordingPlatform>();
    RecordingPlatform& recording = *recorder;
    setPlatform(std::move(recorder));
    recording.setLanguageCode("es");

    EXPECT_EQ(platform().currentLanguageCode(), "es");
    platform().messageBox("Challenges Metadata not exists", "Error!");
    EXPECT_TRUE(platform().openURL("https://example.org/privacy_policy.php"));
    // A refused URL is still recorded, which is why both addresses appear in the list below.
    recording.setOpenURLSucceeds(false);
    EXPECT_FALSE(platform().openURL("https://example.org/index1.html?app=x"));

    EXPECT_EQ(
        recording.messageBoxes(),
        (std::vector<RecordingPlatform::MessageBox>{{"Challenges Metadata not exists", "Error!"}}));
    EXPECT_EQ(recording.openedURLs(),
              (std::vector<std::string>{"https://example.org/privacy_policy.php",
                                        "https://example.org/index1.html?app=x"}));
    setPlatform(nullptr);
    // platform() returns a reference even after the recorder is removed, so the check is that the
    // object behind it is of another type.
    EXPECT_EQ(dynamic_cast<RecordingPlatform*>(&platform()), nullptr);
}

TEST(Platform, TheConsoleEchoesAMessageBoxWithItsTitleIfItHasOne) {
    ConsolePlatform console;
    std::ostringstream echoed;
    // The old buffer must go back before echoed is destroyed, or std::cerr would keep writing to a
    // dead buffer.
    std::streambuf* const before = std::cerr.rdbuf(echoed.rdbuf());
    console.messageBox("Challenges Metadata not exists", "Error!");
    console.messageBox("Your progress could not be saved", "");
    std::cerr.rdbuf(before);
    EXPECT_EQ(echoed.str(),
              "Error!: Challenges Metadata not exists\nYour progress could not be saved\n");
}

}  // namespace
}  // namespace engine
