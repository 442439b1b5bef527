/*
 * Turns single words of script commands into numbers, durations and node references, giving
 * nothing for a word that does not fit as a whole, and looks such references up in the running
 * scene.
 */
#include "engine/script/ScriptArguments.h"

#include <charconv>
#include <cmath>

#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "engine/script/NodeSearch.h"

namespace engine {

namespace {

template <typename Number>
std::optional<Number> parseWhole(const std::string& word) {
    Number value{};
    const char* end = word.data() + word.size();
    // from_chars skips no leading spaces and takes no plus sign, so "+5" fails, and "12x" fails
    // because stop lands on the x.
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    if (word.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<float> parseNumber(const std::string& word) {
    const std::optional<float> value = parseWhole<float>(word);
    // from_chars also reads "inf" and "nan" as floats, which are refused here.
    return value && std::isfinite(*value) ? value : std::nullopt;
}

std::optional<float> parseSeconds(const std::string& word) {
    const std::optional<float> value = parseNumber(word);
    return value && *value >= 0 ? value : std::nullopt;
}

std::string NodeRef::describe() const {
    return "'" + (tag ? name + "#" + std::to_string(*tag) : name) + "'";
}

std::optional<NodeRef> parseNodeRef(const std::string& word) {
    // The last '#' splits the word, so "a#b#3" is the name "a#b" with tag 3, while "a#b" is
    // refused because its tag is not a number.
    const size_t hash = word.rfind('#');
    if (hash == std::string::npos) {
        return word.empty() ? std::nullopt : std::optional<NodeRef>(NodeRef{word, {}});
    }
    const std::optional<int> tag = parseWhole<int>(word.substr(hash + 1));
    if (hash == 0 || !tag) {
        return std::nullopt;
    }
    return NodeRef{word.substr(0, hash), tag};
}

Node* findInRunningScene(const NodeRef& ref) {
    return findVisibleNode(Director::getInstance()->getRunningScene(), ref.name, ref.tag);
}

}  // namespace engine
