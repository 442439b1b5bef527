/*
 * Checks how script text becomes numbered command lines with their words split off, through
 * comments, blank lines, tabs and both kinds of line end.
 */
#include "engine/script/ScriptParser.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using Words = std::vector<std::string>;

TEST(ScriptParserTest, SplitsCommandLinesKeepingTheirNumbers) {
    const std::string script =
        "# a comment line\n"
        "\n"
        "wait 1.5\n"
        "   tap\tplay   \n"
        "tap cell#3   # the third cell\n"
        "drag 1 2 3 4\r\n"
        "#tap never\n"
        "quit";
    const std::vector<ScriptLine> lines = splitScriptLines(script);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[0].command, "wait");
    EXPECT_EQ(lines[0].args, Words{"1.5"});
    EXPECT_EQ(lines[1].number, 4);
    EXPECT_EQ(lines[1].args, Words{"play"});
    EXPECT_EQ(lines[2].number, 5);
    EXPECT_EQ(lines[2].args, Words{"cell#3"});
    EXPECT_EQ(lines[3].number, 6);
    // The outer parentheses stop the macro from splitting the list at its commas.
    EXPECT_EQ(lines[3].args, (Words{"1", "2", "3", "4"}));
    EXPECT_EQ(lines[4].number, 8);
    EXPECT_EQ(lines[4].command, "quit");
}

TEST(ScriptParserTest, TheLastLineNeedsNoLineEnd) {
    const std::vector<ScriptLine> lines = splitScriptLines("back\nquit");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].number, 2);
    EXPECT_EQ(lines[1].command, "quit");
    EXPECT_TRUE(lines[1].args.empty());
}

}  // namespace
}  // namespace engine
