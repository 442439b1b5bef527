#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/services/CloudSaveReply.h"

// The bodies and headers of the two cloud-save requests, as the server reads
// them: compact JSON objects with their members in a fixed order (written by
// RapidJSON, so every text is escaped), and HTTP Basic credentials.

// What an upload carries.
struct LocalProgress {
    std::string fbId;
    int coins = 0;
    SavedLevel lvl;
    // The network time of the upload, in decimal digits.
    std::string lastUpdatedTime;
    std::string appVersion;
    std::string os;
};

// {"appId":"favohummle","fbId":…}
std::string cloudSaveReadBody(std::string_view fbId);
// {"appId":"favohummle","fbId":…,"coins":…,"lvl":[…,…],"lastUpdatedtime":…,"appVersion":…,"OS":…}
std::string cloudSaveWriteBody(const LocalProgress& progress);

// The read's headers in order; the write's add "Accept: application/json".
std::vector<std::string> cloudSaveHeaders(bool forWrite, std::string_view user,
                                          std::string_view password);

// Base64 (RFC 4648, with padding) of `bytes`.
std::string base64Encode(std::string_view bytes);
