/*
 * Turns a settings map into checksummed text and back. Writing appends the header and one
 * length-prefixed line per entry, then closes with the entry count and a CRC of all that came
 * before. Parsing walks the same layout with a Reader, which eats the text from the front, and
 * gives up at the first thing that does not fit. The map is handed out only after the count and
 * checksum agree, so a caller gets the whole set of values or nothing.
 */
#include "engine/services/SettingsFile.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace engine {

namespace {

constexpr std::string_view kHeader = "combwork-settings 1\n";
constexpr std::string_view kEndTag = "end ";

// Feeds the bytes to zlib in pieces of at most 1 GiB, carrying the running CRC from one piece to
// the next, so the result is the same as for a single call.
uint32_t checksum(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most a uInt per call.
    constexpr size_t kChunk = 1u << 30;
    for (size_t done = 0; done < bytes.size(); done += kChunk) {
        const size_t length = std::min(kChunk, bytes.size() - done);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + done),
                    static_cast<uInt>(length));
    }
    return static_cast<uint32_t>(crc);
}

std::string hex8(uint32_t n) {
    // Eight digits and the terminating NUL.
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%08x", n);
    return buffer;
}

char typeLetter(Value::Type type) {
    switch (type) {
        case Value::Type::BOOLEAN:
            return 'b';
        case Value::Type::INTEGER:
            return 'i';
        case Value::Type::FLOAT:
            return 'f';
        case Value::Type::DOUBLE:
            return 'd';
        default:
            return 's';
    }
}

// The length comes first so that the reader never has to search the bytes for a delimiter: "a b"
// becomes "3:a b".
void appendField(std::string& out, std::string_view field) {
    out += std::to_string(field.size());
    out += ':';
    out += field;
}

// The whole of `text` as a number, or nothing.
template <class Number>
std::optional<Number> parseNumber(std::string_view text) {
    Number n{};
    // from_chars stops at the first character it cannot use, so "12x" parses as 12 with end at the
    // x; comparing end with the end of the text is what refuses it.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return n;
}

// Reads the text from the front of `in`, consuming what it read.
class Reader {
  public:
    explicit Reader(std::string_view in) : in_(in) {}

    // Consumes the text only on a match, so a failed try leaves the position as it was and the
    // caller can test for something else. substr clamps, so input shorter than the text simply
    // fails to match.
    bool literal(std::string_view text) {
        if (in_.substr(0, text.size()) != text) {
            return false;
        }
        in_.remove_prefix(text.size());
        return true;
    }

    // Decimal digits up to (not including) `stop`, which is consumed.
    std::optional<size_t> count(char stop) {
        const size_t at = in_.find(stop);
        // Checks for digits before parsing, which rules out a sign, and refuses more than 12 of
        // them.
        if (at == std::string_view::npos || at == 0 || at > 12 ||
            in_.substr(0, at).find_first_not_of("0123456789") != std::string_view::npos) {
            return std::nullopt;
        }
        const auto n = parseNumber<size_t>(in_.substr(0, at));
        in_.remove_prefix(at + 1);
        return n;
    }

    std::optional<std::string_view> field() {
        const auto length = count(':');
        // The length comes from the file, so it is held against what is left; substr alone would
        // quietly return a shorter field.
        if (!length || *length > in_.size()) {
            return std::nullopt;
        }
        // A view into the caller's text, not a copy; it must not outlive that text.
        const std::string_view bytes = in_.substr(0, *length);
        in_.remove_prefix(*length);
        return bytes;
    }

    std::string_view rest() const { return in_; }

  private:
    std::string_view in_;
};

std::optional<Value> typedValue(char type, std::string_view text) {
    switch (type) {
        case 'b':
            if (text == "true" || text == "false") {
                return Value(text == "true");
            }
            return std::nullopt;
        case 'i':
            if (auto n = parseNumber<int64_t>(text)) {
                return Value(*n);
            }
            return std::nullopt;
        case 'f':
            if (auto n = parseNumber<float>(text)) {
                return Value(*n);
            }
            return std::nullopt;
        case 'd':
            if (auto n = parseNumber<double>(text)) {
                return Value(*n);
            }
            return std::nullopt;
        case 's':
            return Value(std::string(text));
        default:
            return std::nullopt;
    }
}

}  // namespace

std::string serializeSettings(const SettingsMap& values) {
    std::string out(kHeader);
    for (const auto& [key, value] : values) {
        out += typeLetter(value.getType());
        out += ' ';
        appendField(out, key);
        out += ' ';
        appendField(out, value.asString());
        out += '\n';
    }
    // Must be taken before the end tag is appended, because parseSettings computes it over the
    // bytes before that tag.
    const uint32_t crc = checksum(out);
    out += kEndTag;
    out += std::to_string(values.size());
    out += ' ';
    out += hex8(crc);
    out += '\n';
    return out;
}

std::optional<SettingsMap> parseSettings(std::string_view text) {
    Reader reader(text);
    if (!reader.literal(kHeader)) {
        return std::nullopt;
    }
    SettingsMap values;
    // An entry has a space as its second character and the end tag an "n", so the two cannot be
    // confused. Text cut off between entries leaves fewer than two characters and fails in the
    // body.
    while (!reader.literal(kEndTag)) {
        const std::string_view line = reader.rest();
        if (line.size() < 2 || line[1] != ' ') {
            return std::nullopt;
        }
        const char type = line[0];
        reader.literal(line.substr(0, 2));
        const auto key = reader.field();
        if (!key || !reader.literal(" ")) {
            return std::nullopt;
        }
        const auto valueText = reader.field();
        if (!valueText || !reader.literal("\n")) {
            return std::nullopt;
        }
        auto value = typedValue(type, *valueText);
        // emplace does not replace an existing key, so a file naming a key twice is refused.
        if (!value || !values.emplace(std::string(*key), std::move(*value)).second) {
            return std::nullopt;
        }
    }
    // The offset at which the end tag starts. With no entries the file has 35 bytes; 11 remain
    // after the tag, and 35 - 11 - 4 gives 20, the length of the header.
    const size_t bodySize = text.size() - reader.rest().size() - kEndTag.size();
    const auto entryCount = reader.count(' ');
    const std::string_view crcText = reader.rest();
    // Comparing the whole remainder also refuses extra bytes after the final line break and a
    // checksum in upper case.
    if (!entryCount || *entryCount != values.size() ||
        crcText != hex8(checksum(text.substr(0, bodySize))) + "\n") {
        return std::nullopt;
    }
    return values;
}

}  // namespace engine
