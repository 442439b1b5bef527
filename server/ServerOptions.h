#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace server {

// What `combwork-server` is asked to do: the flags of its command line over
// the "key = value" lines of its config file (the flag wins). The cloud-save
// credentials come only from the file, so that they never show in a process
// list.
struct ServerOptions {
    bool help = false;
    bool version = false;
    std::string configFile;
    std::string listenHost = "127.0.0.1";
    int listenPort = 8443;  // 0: any free port (see portFile)
    std::string certFile;
    std::string keyFile;
    std::string database = "sqlite:combwork-server.sqlite";
    std::int64_t clockOffsetSec = 0;
    std::string portFile;  // the bound port is written here once the server listens
    int threads = 64;      // connections served at once
    int databaseConnections = 8;
    std::string cloudSaveUser;
    std::string cloudSavePassword;
    // Words after the flags: empty to serve, or "admin force APPID FBID".
    std::vector<std::string> command;
};

// Reads the command line and the config file it names. False, with the reason
// in `error`, for an unknown flag or key, a missing or malformed value, or an
// unreadable config file. Flags take "--flag VALUE" or "--flag=VALUE"; "--"
// ends the flags.
bool parseServerOptions(int argc, const char* const argv[], ServerOptions& options,
                        std::string& error);

// The --help text.
std::string serverUsage();

}  // namespace server
