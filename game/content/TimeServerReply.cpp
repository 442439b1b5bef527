/*
 * Extracts the time from a JSON reply, leaving the digit rules to parseTimeStamp and adding the
 * 32-bit limit.
 */
#include "game/content/TimeServerReply.h"

#include <limits>

#include <rapidjson/document.h>

#include "game/content/TimeStamp.h"

std::optional<int32_t> parseTimeServerReply(std::string_view body) {
    rapidjson::Document doc;
    doc.Parse(body.data(), body.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        return std::nullopt;
    }
    // HasMember comes first because operator[] requires the member to exist.
    if (!doc.HasMember("dateString") || !doc["dateString"].IsString()) {
        return std::nullopt;
    }
    const rapidjson::Value& text = doc["dateString"];
    const std::optional<uint64_t> value =
        parseTimeStamp(std::string_view(text.GetString(), text.GetStringLength()));
    if (!value) {
        return std::nullopt;
    }
    // Compared at 64 bits, before the cast could change the value.
    if (*value > uint64_t(std::numeric_limits<int32_t>::max())) {
        return std::nullopt;
    }
    return int32_t(*value);
}
