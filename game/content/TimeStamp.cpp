/*
 * Converts a strictly decimal string to a number, refusing it at the first other character.
 */
#include "game/content/TimeStamp.h"

namespace {

constexpr size_t kMaxDigits = 19;

}  // namespace

std::optional<uint64_t> parseTimeStamp(std::string_view digits) {
    if (digits.empty() || digits.size() > kMaxDigits) {
        return std::nullopt;
    }
    // Nineteen digits always fit 64 bits unsigned.
    uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // "105" builds up as 1, 10, 105.
        value = value * 10 + uint64_t(c - '0');
    }
    return value;
}
