#pragma once

#include <optional>
#include <string>

namespace engine {

class Node;

// Reading the words of script commands; shared by the built-in commands and
// the ones the game registers.

// The whole word as a finite decimal number ("12", "-3.5", "1e2"), or nothing.
std::optional<float> parseNumber(const std::string& word);
// A number of seconds: a number that is not negative.
std::optional<float> parseSeconds(const std::string& word);

// A node as scripts name it: "NAME", or "NAME#TAG" with a whole-number tag.
struct NodeRef {
    std::string name;
    std::optional<int> tag;

    // As written in scripts, for messages.
    [[nodiscard]] std::string describe() const;
};
std::optional<NodeRef> parseNodeRef(const std::string& word);

// The first visible running node of the running scene that matches (see
// NodeSearch.h), or null (also when no scene runs).
Node* findInRunningScene(const NodeRef& ref);

}  // namespace engine
