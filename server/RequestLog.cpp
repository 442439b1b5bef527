/*
 * Builds a request's log line from the current UTC time, the escaped method and path, the status
 * and the duration, and writes finished lines to stderr.
 */
#include "server/RequestLog.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace server {

namespace {

constexpr std::size_t kMaxLoggedPathBytes = 200;

void appendPrintable(std::string& line, std::string_view text) {
    const std::string_view shown = text.substr(0, kMaxLoggedPathBytes);
    for (const char c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        // A space is escaped too, so the fields stay separable: `a b` becomes `a\x20b`. So is the
        // backslash, or a path holding the literal text `\x0a` would look like an escaped line
        // break.
        if (byte < 0x21 || byte > 0x7e || c == '\\') {
            std::array<char, 5> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\x%02x", byte);
            line += escaped.data();
        } else {
            line += c;
        }
    }
    if (shown.size() < text.size()) {
        line += "...";
    }
}

std::string utcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm broken{};
    // The reentrant form, since several threads may log at the same time.
    gmtime_r(&seconds, &broken);
    std::array<char, 32> text{};
    const size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%S", &broken);
    // Padded to three digits, so 7 ms reads `.007Z`.
    std::snprintf(text.data() + length, text.size() - length, ".%03dZ", static_cast<int>(millis));
    return text.data();
}

}  // namespace

std::string requestLogLine(std::string_view method, std::string_view path, int status,
                           double durationMs) {
    std::string line = utcNow() + " ";
    appendPrintable(line, method);
    line += ' ';
    appendPrintable(line, path);
    std::array<char, 48> tail{};
    std::snprintf(tail.data(), tail.size(), " %d %.2f ms", status, durationMs);
    line += tail.data();
    return line;
}

void writeLogLine(const std::string& line) {
    // Text and line break go out in one fwrite, so that lines from several threads do not mix.
    const std::string whole = line + "\n";
    std::fwrite(whole.data(), 1, whole.size(), stderr);
}

}  // namespace server
