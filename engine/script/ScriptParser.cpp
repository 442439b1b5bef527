/*
 * Cuts a script's text first into lines and then into words, keeping each command's place in the
 * text so that errors can point to it.
 */
#include "engine/script/ScriptParser.h"

#include <sstream>

namespace engine {

namespace {

std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    // Extraction succeeds only with at least one character, so front() is valid; it also skips the
    // '\r' of a Windows line end.
    while (in >> word && word.front() != '#') {
        words.push_back(word);
    }
    return words;
}

}  // namespace

std::vector<ScriptLine> splitScriptLines(const std::string& text) {
    std::vector<ScriptLine> lines;
    std::istringstream in(text);
    std::string line;
    // Dropped lines are counted too: in "# start", "", "tap a b" the command gets number 3.
    for (int number = 1; std::getline(in, line); ++number) {
        std::vector<std::string> words = wordsOf(line);
        if (words.empty()) {
            continue;
        }
        ScriptLine parsed{number, std::move(words.front()), {}};
        parsed.args.assign(std::make_move_iterator(words.begin() + 1),
                           std::make_move_iterator(words.end()));
        lines.push_back(std::move(parsed));
    }
    return lines;
}

}  // namespace engine
