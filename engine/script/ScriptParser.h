#pragma once

#include <string>
#include <vector>

namespace engine {

// One command line of a script: its number in the file (from 1), the command
// word and the words after it.
struct ScriptLine {
    int number = 0;
    std::string command;
    std::vector<std::string> args;
};

// Splits a script into command lines: words are separated by spaces or tabs, a
// word that starts with '#' begins a comment that runs to the end of the line
// (so "tap cell#3" is a tag, "tap cell #3" a comment), and blank or
// comment-only lines are dropped. Windows line ends are accepted.
std::vector<ScriptLine> splitScriptLines(const std::string& text);

}  // namespace engine
