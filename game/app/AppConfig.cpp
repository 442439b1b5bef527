/*
 * Fills one process-wide settings object from a file, from environment variables or from single
 * key assignments. One table pairs each key name with a pointer to the string member it fills, and
 * both set and applyEnvironment walk it, so a new setting needs a member and one row. Each write
 * replaces the value before it, so the caller's order of calls decides which source wins.
 */
#include "game/app/AppConfig.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>

namespace {

struct Field {
    const char* key;
    std::string AppConfig::*member;
};

constexpr std::array kFields{
    Field{"time_server_url", &AppConfig::timeServerUrl},
    Field{"cloud_save_url", &AppConfig::cloudSaveUrl},
    Field{"cloud_save_user", &AppConfig::cloudSaveUser},
    Field{"cloud_save_password", &AppConfig::cloudSavePassword},
    Field{"data_request_site_url", &AppConfig::dataRequestSiteUrl},
    Field{"more_apps_site_url", &AppConfig::moreAppsSiteUrl},
    Field{"legal_site_url", &AppConfig::legalSiteUrl},
    Field{"support_email", &AppConfig::supportEmail},
    Field{"store_page_url", &AppConfig::storePageUrl},
    Field{"url_scheme_word", &AppConfig::urlSchemeWord},
    Field{"ca_file", &AppConfig::caFile},
};

std::string trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    // The cast matters because isspace is undefined for negative char values. Trimming also
    // removes the carriage return that getline leaves on lines ending in CR LF.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) {
        ++begin;
    }
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    return text.substr(begin, end - begin);
}

}  // namespace

AppConfig& appConfig() {
    static AppConfig config;
    return config;
}

bool AppConfig::set(const std::string& key, const std::string& value) {
    for (const Field& field : kFields) {
        if (key == field.key) {
            this->*field.member = value;
            return true;
        }
    }
    return false;
}

bool AppConfig::loadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        const std::string text = trim(line);
        // Only the first equals sign splits the line, so "ca_file = a=b" stores "a=b".
        const size_t equals = text.find('=');
        if (text.empty() || text[0] == '#' || equals == std::string::npos) {
            continue;
        }
        set(trim(text.substr(0, equals)), trim(text.substr(equals + 1)));
    }
    return true;
}

void AppConfig::applyEnvironment() {
    for (const Field& field : kFields) {
        std::string name = "COMBWORK_";
        for (const char* c = field.key; *c; ++c) {
            name += char(std::toupper(static_cast<unsigned char>(*c)));
        }
        // An unset variable gives null and leaves the earlier value alone.
        if (const char* value = std::getenv(name.c_str())) {
            this->*field.member = value;
        }
    }
}
