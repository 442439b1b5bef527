#pragma once

#include <string>

// Addresses and credentials the game talks to. Not settings: they come from a
// config file (key = value lines), overridden by the environment
// (COMBWORK_<KEY> with the key in capitals) and by the command line. Secrets
// are never logged or shown.
struct AppConfig {
    std::string timeServerUrl = "https://127.0.0.1:8443";
    std::string cloudSaveUrl = "https://127.0.0.1:8443";
    std::string cloudSaveUser;
    std::string cloudSavePassword;
    std::string dataRequestSiteUrl = "https://127.0.0.1:8443";
    std::string moreAppsSiteUrl = "https://127.0.0.1:8443/";
    std::string legalSiteUrl = "https://127.0.0.1:8443/";
    std::string supportEmail = "support@quillfengames.com";
    // Where rating and sharing send the player.
    std::string storePageUrl =
        "https://play.google.com/store/apps/details?id=com.quillfengames.favohummle";
    std::string urlSchemeWord = "combwork";
    std::string caFile;  // extra CA bundle for TLS verification (empty: the system's)

    // Applies "key = value" lines; unknown keys and malformed lines are skipped.
    // Returns false when the file cannot be read.
    bool loadFile(const std::string& path);
    // Applies COMBWORK_<KEY> variables that are set.
    void applyEnvironment();
    // Sets one value by its key name ("time_server_url" …); false for an unknown key.
    bool set(const std::string& key, const std::string& value);
};

// The process-wide configuration.
AppConfig& appConfig();
