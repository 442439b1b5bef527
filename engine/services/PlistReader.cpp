/*
 * Turns property list XML into a tree of Values. tinyxml2 parses the text, parsePlist() finds the
 * root element, and parseElement() chooses a parser by element name, coming back to itself through
 * parseDict() and parseArray(). A failure at any depth is passed up as nullopt, so one bad element
 * rejects the whole document and the caller gets an empty Value, never a partial tree.
 */
#include "engine/services/PlistReader.h"

#include <tinyxml2.h>

#include <charconv>
#include <cstring>
#include <optional>
#include <string>

namespace engine {

namespace {

using tinyxml2::XMLElement;

// The result points into `text` and is valid only as long as that is. Null or blank text gives an
// empty view.
std::string_view trimmed(const char* text) {
    std::string_view view = text ? text : "";
    const auto first = view.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = view.find_last_not_of(" \t\r\n");
    // For " 42\n", first is 1 and last is 2, so two characters are kept: "42".
    return view.substr(first, last - first + 1);
}

std::optional<Value> parseInteger(const char* text) {
    std::string_view digits = trimmed(text);
    // from_chars() accepts a minus sign but not a plus, so the plus is dropped first.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    int64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The whole text must be used up: "12abc" stops early and is refused, as is a number beyond 64
    // bits.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    // 7 becomes an int, while 3000000000 does not fit in 32 bits and stays an int64_t.
    if (number >= INT32_MIN && number <= INT32_MAX) {
        return Value(static_cast<int>(number));
    }
    return Value(number);
}

// from_chars() ignores the locale, so "1.5" reads the same whatever decimal sign the user's
// language has.
std::optional<Value> parseReal(const char* text) {
    std::string_view digits = trimmed(text);
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    double number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return Value(number);
}

// Gives the 6-bit value of a digit, or -1 for other characters; parseData() deals with whitespace
// and '=' before it asks.
int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

// Base64 with whitespace anywhere (plists wrap long data) and optional padding.
std::optional<Value> parseData(const char* text) {
    std::string bytes;
    uint32_t bits = 0;
    int bitCount = 0;
    bool padding = false;
    for (const char* p = text ? text : ""; *p; ++p) {
        const char c = *p;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            continue;
        }
        if (c == '=') {
            padding = true;
            continue;
        }
        const int digit = base64Digit(c);
        // After the first '=' only whitespace and more '=' may follow.
        if (digit < 0 || padding) {
            return std::nullopt;
        }
        // Collects 6 bits per digit and takes a byte off the top once 8 are there. In "TWFu", T
        // (19) and W (22) make 12 bits, 1238; shifted right by 4 that is 77, 'M', and 4 bits wait
        // for the next digit. Older bits move out of the unsigned value or are masked off.
        bits = (bits << 6) | static_cast<uint32_t>(digit);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.push_back(static_cast<char>((bits >> bitCount) & 0xFF));
        }
    }
    // Fewer than 8 bits left over at the end are dropped.
    return Value(std::move(bytes));
}

// Declared ahead because dictionaries and arrays parse their children through it.
std::optional<Value> parseElement(const XMLElement& element);

std::optional<Value> parseDict(const XMLElement& element) {
    ValueMap map;
    for (const XMLElement* key = element.FirstChildElement(); key;
         key = key->NextSiblingElement()) {
        const XMLElement* value = key->NextSiblingElement();
        // Children must come in pairs, a key and then its value; a key without a value or a value
        // without a key fails the dictionary.
        if (std::strcmp(key->Name(), "key") != 0 || !value) {
            return std::nullopt;
        }
        auto parsed = parseElement(*value);
        if (!parsed) {
            return std::nullopt;
        }
        // An empty key element is stored under "", and a repeated key keeps its last value.
        map[key->GetText() ? key->GetText() : ""] = std::move(*parsed);
        // Steps onto the value, so that the loop's own step lands on the next key.
        key = value;
    }
    return Value(std::move(map));
}

std::optional<Value> parseArray(const XMLElement& element) {
    ValueVector vector;
    for (const XMLElement* item = element.FirstChildElement(); item;
         item = item->NextSiblingElement()) {
        auto parsed = parseElement(*item);
        if (!parsed) {
            return std::nullopt;
        }
        vector.push_back(std::move(*parsed));
    }
    return Value(std::move(vector));
}

std::optional<Value> parseElement(const XMLElement& element) {
    const std::string_view name = element.Name();
    if (name == "dict") {
        return parseDict(element);
    }
    if (name == "array") {
        return parseArray(element);
    }
    if (name == "string" || name == "date") {
        // Dates stay as their text. An empty element gives "", whereas an empty integer or real is
        // refused.
        return Value(element.GetText() ? element.GetText() : "");
    }
    if (name == "integer") {
        return parseInteger(element.GetText());
    }
    if (name == "real") {
        return parseReal(element.GetText());
    }
    if (name == "true" || name == "false") {
        return Value(name == "true");
    }
    if (name == "data") {
        return parseData(element.GetText());
    }
    return std::nullopt;
}

}  // namespace

Value parsePlist(std::string_view xml) {
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        return {};
    }
    const XMLElement* root = document.RootElement();
    // The plist wrapper is optional: a bare dict as the root is read too. An empty wrapper leaves
    // no root and gives an empty Value.
    if (root && std::strcmp(root->Name(), "plist") == 0) {
        root = root->FirstChildElement();
    }
    if (!root) {
        return {};
    }
    auto value = parseElement(*root);
    return value ? std::move(*value) : Value();
}

}  // namespace engine
