/*
 * Works out the folder names from the environment alone; nothing is looked up or created on disk.
 */
#include "platform/desktop/XdgDirs.h"

#include <cstdlib>

namespace {

std::string userDir(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    // An unset, empty or relative value falls through to HOME: "/home/user" then gives
    // "/home/user/.config/combwork" for the config folder.
    if (value != nullptr && value[0] == '/') {
        return std::string(value) + "/combwork";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return std::string(home) + "/" + underHome + "/combwork";
    }
    return {};
}

}  // namespace

std::string combworkDataDir() {
    return userDir("XDG_DATA_HOME", ".local/share");
}

std::string combworkConfigDir() {
    return userDir("XDG_CONFIG_HOME", ".config");
}
