#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/Storage.h"

namespace server {

// The JSON of the cloud-save exchange, read strictly: UTF-8 text holding one
// object with exactly the members the game sends (in any order, each once)
// and of their types. Anything else is refused with a short reason for the
// player's error reply; nothing here touches storage.
struct PlayerKey {
    std::string appId;
    std::string fbId;
};

// {"appId": string, "fbId": string}
bool parseReadBody(std::string_view body, PlayerKey& key, std::string& error);
// {"appId", "fbId", "coins": integer, "lvl": [integer, integer],
//  "lastUpdatedtime": decimal digits as a string, "appVersion", "OS"}
bool parseWriteBody(std::string_view body, SaveRecord& record, std::string& error);

// The reply to a read: {} for a player never saved, otherwise
// {"forceUpdateProgress":…,"lastUpdatedtime":"…","coins":…,"lvl":[…,…]}.
std::string progressReply(const std::optional<StoredProgress>& progress);
// {"error":"…"}
std::string errorReply(std::string_view message);

}  // namespace server
