// The combwork command line and the XDG folders it defaults to.
#include "platform/desktop/DesktopOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/desktop/XdgDirs.h"

namespace {

// Runs parseDesktopOptions on the given flags as main would. The vector is taken by value so that
// the program name can go in front as argv[0], and a test's own list, such as a BadCase's words,
// stays unchanged.
bool parse(std::vector<const char*> words, DesktopOptions& options, std::string& error) {
    words.insert(words.begin(), "combwork");
    return parseDesktopOptions(int(words.size()), words.data(), options, error);
}

// Valued flags come both as two words ("--window", "640x960") and joined by an equals sign
// ("--data-dir=/d"); switches stand alone. All go through one call, so a flag that swallowed its
// neighbour would show up in the checks below.
TEST(DesktopOptionsTest, EveryFlagInBothSpellings) {
    DesktopOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--window", "640x960", "--data-dir=/d", "--config", "c.conf", "--assets=a",
                       "--script", "s.txt", "--fixed-step", "--stats", "--help", "--version"},
                      options, error))
        << error;
    EXPECT_EQ(options.windowWidth, 640);
    EXPECT_EQ(options.windowHeight, 960);
    EXPECT_EQ(options.dataDir, "/d");
    EXPECT_EQ(options.configFile, "c.conf");
    EXPECT_EQ(options.assetsDir, "a");
    EXPECT_EQ(options.scriptFile, "s.txt");
    EXPECT_TRUE(options.fixedStep);
    EXPECT_TRUE(options.stats);
    EXPECT_TRUE(options.help);
    EXPECT_TRUE(options.version);
}

TEST(DesktopOptionsTest, DefaultsWithoutFlags) {
    DesktopOptions options;
    std::string error;
    // With no words, argv holds the program name alone, which must parse as a plain start.
    ASSERT_TRUE(parse({}, options, error));
    EXPECT_EQ(options.windowWidth, 500);
    EXPECT_EQ(options.windowHeight, 800);
    EXPECT_FALSE(options.fixedStep || options.stats || options.help || options.version);
    EXPECT_TRUE(options.dataDir.empty() && options.scriptFile.empty());
}

struct BadCase {
    const char* name;
    std::vector<const char*> words;
    // A piece of the message, not the whole, so the wording around it may change.
    const char* errorMentions;
};

class DesktopOptionsRejects : public testing::TestWithParam<BadCase> {};

TEST_P(DesktopOptionsRejects, SayingWhy) {
    DesktopOptions options;
    std::string error;
    EXPECT_FALSE(parse(GetParam().words, options, error));
    EXPECT_NE(error.find(GetParam().errorMentions), std::string::npos) << error;
}

// "0x800" has the right form but a zero width, and "640x960px" starts with a valid size; both must
// still be refused. The lambda makes each name part of the test's name, so names must be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    DesktopOptions, DesktopOptionsRejects,
    testing::Values(BadCase{"UnknownFlag", {"--fullscreen"}, "--fullscreen"},
                    BadCase{"MissingValue", {"--script"}, "needs a value"},
                    BadCase{"EmptyValue", {"--data-dir="}, "needs a value"},
                    BadCase{"ValueOnASwitch", {"--stats=yes"}, "takes no value"},
                    BadCase{"WindowWithoutX", {"--window", "640"}, "WIDTHxHEIGHT"},
                    BadCase{"WindowNotNumbers", {"--window", "wide x tall"}, "WIDTHxHEIGHT"},
                    BadCase{"WindowZero", {"--window=0x800"}, "WIDTHxHEIGHT"},
                    BadCase{"WindowTrailing", {"--window", "640x960px"}, "WIDTHxHEIGHT"}),
    [](const testing::TestParamInfo<BadCase>& test) { return std::string(test.param.name); });

TEST(DesktopOptionsTest, UsageListsEveryFlag) {
    const std::string usage = desktopUsage();
    for (const char* flag : {"--help", "--version", "--window", "--data-dir", "--config",
                             "--assets", "--fixed-step", "--stats", "--script"}) {
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    }
}

TEST(XdgDirsTest, FollowTheXdgVariablesThenHome) {
    // Copied into a string because the setenv below may invalidate the pointer getenv returns.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    // A relative path in an XDG variable counts as unset, so the config folder falls back to
    // .config under HOME.
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    EXPECT_EQ(combworkDataDir(), "/xdg/data/combwork");
    EXPECT_EQ(combworkConfigDir(), "/home/player/.config/combwork");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(combworkDataDir(), "/home/player/.local/share/combwork");
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", home.c_str(), 1);
}

}  // namespace
