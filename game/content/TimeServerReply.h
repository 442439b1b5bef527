#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The time in the time server's reply to "GET /time": a JSON object whose
// member "dateString" is a JSON string of 1 to 19 decimal digits, seconds since
// 1970-01-01 00:00 UTC, that fits the game's 32-bit time. Other members are
// ignored. Anything else (not JSON, no such member, a number, "", a sign, any
// other character, a value past 2038) is no time.
std::optional<int32_t> parseTimeServerReply(std::string_view body);
