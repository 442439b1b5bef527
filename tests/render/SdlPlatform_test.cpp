// The desktop's platform services: the language from the locale, message
// boxes on stderr when there is no display, URLs handed to xdg-open without
// a shell (the test puts its own xdg-open first on PATH).
#include "engine/backend/sdl/SdlPlatform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/engine/services/TempDir.h"

namespace engine {
namespace {

// Sets an environment variable for the scope of a test.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
            hadOld_ = true;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (hadOld_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

struct LocaleCase {
    const char* name;
    const char* lcAll;
    const char* lang;
    const char* expected;
};

class SdlPlatformLanguage : public testing::TestWithParam<LocaleCase> {};

TEST_P(SdlPlatformLanguage, ComesFromTheDesktopLocale) {
    const ScopedEnv lcAll("LC_ALL", GetParam().lcAll);
    const ScopedEnv messages("LC_MESSAGES", nullptr);
    const ScopedEnv lang("LANG", GetParam().lang);
    SdlPlatform platform(false);
    EXPECT_EQ(platform.currentLanguageCode(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    SdlPlatform, SdlPlatformLanguage,
    testing::Values(LocaleCase{"LangSpanish", nullptr, "es_ES.UTF-8", "es"},
                    LocaleCase{"LcAllWins", "en_GB.UTF-8", "es_ES.UTF-8", "en"},
                    LocaleCase{"UpperCase", nullptr, "ES", "es"},
                    LocaleCase{"PosixIsEnglish", nullptr, "C", "en"},
                    LocaleCase{"NothingSet", nullptr, nullptr, "en"}),
    [](const testing::TestParamInfo<LocaleCase>& test) { return std::string(test.param.name); });

TEST(SdlPlatformTest, MessageBoxWithoutADisplayGoesToStderr) {
    SdlPlatform platform(true);
    testing::internal::CaptureStderr();
    platform.messageBox("The puzzle file is missing", "Error!");
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("Error!"), std::string::npos);
    EXPECT_NE(printed.find("The puzzle file is missing"), std::string::npos);
}

// The URL carries shell syntax; a shell would run it (and make `pwned`), the
// handler must receive it as one argument, byte for byte.
TEST(SdlPlatformTest, OpenUrlHandsTheUrlToTheDesktopHandlerWithoutAShell) {
    TempDir dir;
    const std::string received = dir.file("received.txt");
    const std::string opener =
        dir.write("bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + received + ".part'\nmv '" +
                                      received + ".part' '" + received + "'\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const std::string path =
        dir.file("bin") + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    const ScopedEnv pathEnv("PATH", path.c_str());
    const std::string url =
        "https://127.0.0.1/index1.html?app=x&y=1;touch " + dir.file("pwned") + " $(id)";

    SdlPlatform platform(false);
    ASSERT_TRUE(platform.openURL(url));
    // The handler runs in a process of its own; give it a few seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(received); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(received);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), url);
    EXPECT_FALSE(std::filesystem::exists(dir.file("pwned")));
}

TEST(SdlPlatformTest, EmptyUrlIsNotOpened) {
    SdlPlatform platform(false);
    EXPECT_FALSE(platform.openURL(""));
}

}  // namespace
}  // namespace engine
