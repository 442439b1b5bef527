/*
 * Decodes UTF-8 strictly, one sequence at a time. decodeOne reports a bad sequence as length 0,
 * and its output value then means nothing; utf8ToUtf32 puts in the replacement and decides how far
 * to move on.
 */
#include "engine/text/Utf8.h"

#include <cstdint>

namespace engine {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool isContinuation(uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// Decodes the sequence starting at text[i]; returns its length, 0 when malformed.
size_t decodeOne(std::string_view text, size_t i, char32_t& out) {
    const auto lead = static_cast<uint8_t>(text[i]);
    size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        out = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
        out = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
        out = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
        out = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<uint8_t>(text[i + k]);
        if (!isContinuation(byte)) {
            return 0;
        }
        out = (out << 6) | (byte & 0x3F);
    }
    const bool surrogate = out >= 0xD800 && out <= 0xDFFF;
    // A value below the minimum for its length is an overlong form: C0 AF decodes to 0x2F, under
    // 0x80, and is refused.
    if (out < minimum || out > 0x10FFFF || surrogate) {
        return 0;
    }
    return length;
}

}  // namespace

std::u32string utf8ToUtf32(std::string_view text) {
    std::u32string result;
    // Each step emits one code point for at least one byte, so the byte count is always enough.
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t codePoint = 0;
        const size_t length = decodeOne(text, i, codePoint);
        if (length == 0) {
            result.push_back(kReplacementCharacter);
            // Skipping a single byte retries at the next one, so E2 82 41 gives two replacements
            // and then 'A'.
            ++i;
        } else {
            result.push_back(codePoint);
            i += length;
        }
    }
    return result;
}

}  // namespace engine
