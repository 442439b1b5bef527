/*
 * Answers GET /time with the system clock plus a fixed offset, read anew for each request; caching
 * is forbidden because a stored reply would be out of date.
 */
#include "server/TimeRoute.h"

#include <chrono>
#include <string>

namespace server {

std::int64_t serverTimeSec(std::int64_t clockOffsetSec) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The cast drops the fraction: 12.9 s with offset -2 gives 10.
    return std::chrono::duration_cast<std::chrono::seconds>(now).count() + clockOffsetSec;
}

void addTimeRoute(httplib::Server& routes, std::int64_t clockOffsetSec) {
    routes.Get("/time", [clockOffsetSec](const httplib::Request&, httplib::Response& response) {
        response.set_header("Cache-Control", "no-store");
        response.set_content(
            R"({"dateString":")" + std::to_string(serverTimeSec(clockOffsetSec)) + R"("})",
            "application/json");
    });
}

}  // namespace server
