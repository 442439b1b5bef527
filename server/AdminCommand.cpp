/*
 * Checks the words of an operator's command, asks storage to flag the player's saved progress, and
 * turns the outcome into a message and an exit status.
 */
#include "server/AdminCommand.h"

#include <cstdio>

namespace server {

int runAdminCommand(const std::vector<std::string>& command, Storage& storage) {
    // The size is tested first, so the indexing that follows stays within the vector.
    if (command.size() != 4 || command[0] != "admin" || command[1] != "force") {
        std::fprintf(stderr, "combwork-server: the admin command is: admin force APPID FBID\n");
        return 2;
    }
    const std::string& appId = command[2];
    const std::string& fbId = command[3];
    if (!storage.markForceUpdate(appId, fbId)) {
        std::fprintf(stderr, "combwork-server: no saved progress for app '%s', player '%s'\n",
                     appId.c_str(), fbId.c_str());
        return 1;
    }
    std::printf("The next read of app '%s', player '%s' replaces the game's local progress.\n",
                appId.c_str(), fbId.c_str());
    return 0;
}

}  // namespace server
