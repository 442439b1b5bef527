#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A time stamp as the time and cloud-save servers send it: 1 to 19 decimal
// digits (seconds since 1970), leading zeros allowed; nothing for any other
// text (empty, a sign, a space, any other character, 20 digits or more).
std::optional<uint64_t> parseTimeStamp(std::string_view digits);
