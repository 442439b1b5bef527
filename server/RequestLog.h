#pragma once

#include <string>
#include <string_view>

namespace server {

// The one line the server logs per request: time (UTC), method, path, status
// and duration. Nothing else of the request goes in — no header, no query,
// no body — so no credential or player data reaches the log. Bytes that
// could forge a line or a terminal sequence are shown as \xNN.
std::string requestLogLine(std::string_view method, std::string_view path, int status,
                           double durationMs);

// Writes a whole line to stderr at once, from any thread.
void writeLogLine(const std::string& line);

}  // namespace server
