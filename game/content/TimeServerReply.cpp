#include "game/content/TimeServerReply.h"

#include <limits>

#include <rapidjson/document.h>

namespace {

constexpr size_t kMaxDigits = 19;

}  // namespace

std::optional<int32_t> parseTimeServerReply(std::string_view body) {
    rapidjson::Document doc;
    doc.Parse(body.data(), body.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        return std::nullopt;
    }
    if (!doc.HasMember("dateString") || !doc["dateString"].IsString()) {
        return std::nullopt;
    }
    const rapidjson::Value& text = doc["dateString"];
    const std::string_view digits(text.GetString(), text.GetStringLength());
    if (digits.empty() || digits.size() > kMaxDigits) {
        return std::nullopt;
    }
    // Nineteen digits always fit 64 bits unsigned.
    uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + uint64_t(c - '0');
    }
    if (value > uint64_t(std::numeric_limits<int32_t>::max())) {
        return std::nullopt;
    }
    return int32_t(value);
}
