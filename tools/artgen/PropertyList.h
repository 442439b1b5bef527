#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace artgen {

// One value of an XML property list: the subset sheet and string-table files use
// (dict, array, string, integer, real, true/false). A dict keeps its keys in file order.
struct PlistValue {
    enum class Kind { String, Integer, Real, Bool, Dict, Array };

    Kind kind = Kind::String;
    std::string text;
    long long integer = 0;
    double real = 0.0;
    bool boolean = false;
    std::vector<std::pair<std::string, PlistValue>> members;  // Dict
    std::vector<PlistValue> items;                            // Array

    // The member of a Dict under `key`, or null when absent (or not a Dict).
    [[nodiscard]] const PlistValue* find(std::string_view key) const;
};

// Parses a whole property-list document (XML declaration and DOCTYPE allowed) and
// returns its root value; on malformed input returns nothing and says why in `error`.
std::optional<PlistValue> parsePropertyList(std::string_view xml, std::string* error);

}  // namespace artgen
