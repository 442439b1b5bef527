#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/Value.h"

namespace engine {

using SettingsMap = std::map<std::string, Value>;

// The settings store's file format: text that shows what it holds, and that
// tells a complete file from a damaged or cut-off one.
//
//   combwork-settings 1\n
//   <type> <key length>:<key> <value length>:<value>\n      one line per entry, keys sorted
//   end <entry count> <crc32>\n
//
// type is b (boolean, "true"/"false"), i (integer, decimal), f (float) or
// d (double; both the shortest decimal that reads back exactly), s (string, any
// bytes). Lengths are decimal byte counts, so keys and values may hold spaces,
// line breaks or NULs. crc32 is 8 lower-case hex digits of the CRC-32 (zlib's)
// of every byte before the "end" line. Nothing may follow the end line.
std::string serializeSettings(const SettingsMap& values);

// nullopt unless `text` is exactly such a file with a matching count and checksum.
std::optional<SettingsMap> parseSettings(std::string_view text);

}  // namespace engine
