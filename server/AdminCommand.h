#pragma once

#include <string>
#include <vector>

#include "server/Storage.h"

namespace server {

// The operator's commands on the saved progress, run against the configured
// database without a listening server:
//   admin force APPID FBID   the player's next read tells the game to take
//                            the saved progress over its local copy.
// Returns the process exit status: 0 done, 1 no such player, 2 bad usage.
// What happened is said on stdout, problems on stderr.
int runAdminCommand(const std::vector<std::string>& command, Storage& storage);

}  // namespace server
