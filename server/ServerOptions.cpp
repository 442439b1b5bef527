/*
 * Turns the command line and an optional config file into `ServerOptions`. Both sources end in the
 * table `kSettings`, whose entries check a value and store it, so a setting follows the same rules
 * wherever it comes from. The command line is read first, but its settings are only collected; the
 * config file is applied next and the collected flags last, which lets them win. Words that are
 * not flags go into `options.command`. A failure gives false and a message in `error`, and may
 * leave the options partly filled.
 */
#include "server/ServerOptions.h"

#include <array>
#include <cctype>
#include <charconv>
#include <fstream>
#include <string_view>
#include <utility>

namespace server {

namespace {

using Apply = bool (*)(ServerOptions& options, const std::string& value, std::string& error);

// One setting: its config-file key and, unless it is a secret, its flag.
struct Setting {
    const char* key;
    const char* flag;  // nullptr: config file only
    Apply apply;
};

// Accepts only a text that is a number from end to end: `12x`, `+5`, a leading space and the empty
// text all fail. `value` means something only when the result is true, as `12x` still leaves 12 in
// it.
template <typename Integer>
bool parseInteger(const std::string& text, Integer& value) {
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    return !text.empty() && problem == std::errc() && stop == end;
}

// Both bounds are allowed. `value` is written before the range is checked, so use it only when the
// result is true.
bool parseCount(const std::string& text, int low, int high, int& value) {
    return parseInteger(text, value) && value >= low && value <= high;
}

// The last colon divides host and port, so a bracketed IPv6 host can hold colons: `[::1]:8443`
// gives port 8443 and, with the brackets removed, host `::1`. An empty host, as in `:8443`, is
// refused. Nothing is stored until the port has passed.
bool applyListen(ServerOptions& options, const std::string& value, std::string& error) {
    const size_t colon = value.rfind(':');
    int port = 0;
    if (colon == std::string::npos || colon == 0 ||
        !parseCount(value.substr(colon + 1), 0, 65535, port)) {
        error = "--listen takes HOST:PORT (port 0 for any free port), not '" + value + "'";
        return false;
    }
    std::string host = value.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    options.listenHost = host;
    options.listenPort = port;
    return true;
}

// Makes a plain function for each member given as template argument, which is what lets it stand
// in the table as an `Apply`. The value is stored unchecked, even when empty.
template <std::string ServerOptions::*member>
bool applyText(ServerOptions& options, const std::string& value, std::string& /*error*/) {
    options.*member = value;
    return true;
}

// An entry here is enough to make a setting work in the config file and, if it has a flag, on the
// command line; the help text in serverUsage is kept separately. The lambdas must capture nothing,
// or they would not convert to `Apply`.
constexpr std::array kSettings{
    Setting{"listen", "--listen", applyListen},
    Setting{"cert", "--cert", applyText<&ServerOptions::certFile>},
    Setting{"key", "--key", applyText<&ServerOptions::keyFile>},
    Setting{"database", "--database", applyText<&ServerOptions::database>},
    Setting{"clock_offset", "--clock-offset",
            [](ServerOptions& options, const std::string& value, std::string& error) {
                if (!parseInteger(value, options.clockOffsetSec)) {
                    error = "--clock-offset takes whole seconds, not '" + value + "'";
                    return false;
                }
                return true;
            }},
    Setting{"port_file", "--port-file", applyText<&ServerOptions::portFile>},
    Setting{"threads", "--threads",
            [](ServerOptions& options, const std::string& value, std::string& error) {
                if (!parseCount(value, 1, 1024, options.threads)) {
                    error = "--threads takes a number from 1 to 1024, not '" + value + "'";
                    return false;
                }
                return true;
            }},
    Setting{"database_connections", "--database-connections",
            [](ServerOptions& options, const std::string& value, std::string& error) {
                if (!parseCount(value, 1, 256, options.databaseConnections)) {
                    error =
                        "--database-connections takes a number from 1 to 256, not '" + value + "'";
                    return false;
                }
                return true;
            }},
    Setting{"cloud_save_user", nullptr,
            [](ServerOptions& options, const std::string& value, std::string& error) {
                if (value.find(':') != std::string::npos) {
                    error = "cloud_save_user cannot hold a colon";
                    return false;
                }
                options.cloudSaveUser = value;
                return true;
            }},
    Setting{"cloud_save_password", nullptr, applyText<&ServerOptions::cloudSavePassword>},
};

// The pointer leads into the constant table, so it may be kept; null means an unknown key.
const Setting* settingByKey(std::string_view key) {
    for (const Setting& setting : kSettings) {
        if (key == setting.key) {
            return &setting;
        }
    }
    return nullptr;
}

const Setting* settingByFlag(std::string_view flag) {
    for (const Setting& setting : kSettings) {
        // Config-only settings have a null flag, and comparing a string_view with a null pointer
        // would be undefined.
        if (setting.flag != nullptr && flag == setting.flag) {
            return &setting;
        }
    }
    return nullptr;
}

// Also removes the carriage return left by Windows line ends. The casts are needed because isspace
// is undefined for negative char values.
std::string trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])) != 0) {
        ++begin;
    }
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])) != 0) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// Applies the lines in order, so a repeated key keeps its last value. Stops at the first bad line,
// with the lines before it already applied.
bool loadConfigFile(const std::string& path, ServerOptions& options, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the config file " + path;
        return false;
    }
    std::string line;
    // Blank and comment lines are counted too, so that the number in a message matches the line in
    // the file.
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string text = trim(line);
        // Only a whole line can be a comment: in `threads = 8 # few` the value is `8 # few`, which
        // is refused as a number.
        if (text.empty() || text[0] == '#') {
            continue;
        }
        const std::string where = path + ":" + std::to_string(number) + ": ";
        // The first equals sign divides, so a value may hold more of them, as a database URI with
        // options does.
        const size_t equals = text.find('=');
        if (equals == std::string::npos) {
            error = where + "expected key = value";
            return false;
        }
        const std::string key = trim(text.substr(0, equals));
        const Setting* setting = settingByKey(key);
        if (setting == nullptr) {
            error = where + "unknown key '" + key + "'";
            return false;
        }
        if (!setting->apply(options, trim(text.substr(equals + 1)), error)) {
            error = where + error;
            return false;
        }
    }
    return true;
}

}  // namespace

bool parseServerOptions(int argc, const char* const argv[], ServerOptions& options,
                        std::string& error) {
    // Settings held back until the config file has been applied. Their values are checked only
    // then, so a mistake in the file is reported before a bad flag value.
    std::vector<std::pair<const Setting*, std::string>> flags;
    bool flagsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // A word with a single dash, such as `-v`, is also taken as a command word, and so is
        // everything after a bare `--`.
        if (flagsEnded || argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
            options.command.push_back(argument);
            continue;
        }
        if (argument == "--") {
            flagsEnded = true;
            continue;
        }
        if (argument == "--help") {
            options.help = true;
            continue;
        }
        if (argument == "--version") {
            options.version = true;
            continue;
        }
        const size_t equals = argument.find('=');
        const std::string flag = argument.substr(0, equals);
        const Setting* setting = settingByFlag(flag);
        if (setting == nullptr && flag != "--config") {
            error = "unknown flag " + flag + " (see --help)";
            return false;
        }
        std::string value;
        // `--threads=8` and `--threads 8` mean the same; the second form uses up the next
        // argument. `--cert=` gives an empty value and leaves the next argument alone.
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            error = flag + " needs a value";
            return false;
        }
        if (setting != nullptr) {
            flags.emplace_back(setting, value);
        } else {
            // --config is not in the table, so a config file cannot name another one. When it is
            // repeated, the last path counts.
            options.configFile = value;
        }
    }
    // An empty path means no file. The file has to be valid even in settings that a flag then
    // replaces.
    if (!options.configFile.empty() && !loadConfigFile(options.configFile, options, error)) {
        return false;
    }
    // Applied in the order given, so the last of a repeated flag wins. With `threads = 8` in the
    // file and `--threads 16` on the command line, 16 remains.
    for (const auto& [setting, value] : flags) {
        if (!setting->apply(options, value, error)) {
            return false;
        }
    }
    return true;
}

// The defaults, keys and flags are typed out as text, so a change to a default or to kSettings has
// to be repeated here.
std::string serverUsage() {
    return "Usage: combwork-server [FLAGS]                    serve time and cloud saves over "
           "HTTPS\n"
           "       combwork-server [FLAGS] admin force APPID FBID\n"
           "                                      make the player's next read replace the\n"
           "                                      game's local progress with the saved one\n"
           "\n"
           "Flags (each also a config-file key: listen, cert, key, database, clock_offset,\n"
           "port_file, threads, database_connections):\n"
           "  --config FILE              key = value lines; the flags below win over them.\n"
           "                             The credentials are read only from here:\n"
           "                             cloud_save_user = NAME, cloud_save_password = SECRET\n"
           "  --listen HOST:PORT         where to listen (default 127.0.0.1:8443; port 0 picks\n"
           "                             a free port)\n"
           "  --cert FILE, --key FILE    the server's certificate chain and private key (PEM)\n"
           "  --database DB              sqlite:PATH (default sqlite:combwork-server.sqlite)\n"
           "                             or a libpq URI postgresql://USER@HOST/DBNAME\n"
           "  --clock-offset SECONDS     shift the clock that GET /time reports\n"
           "  --port-file FILE           write the port bound to FILE once listening\n"
           "  --threads N                connections served at once (default 64)\n"
           "  --database-connections N   database connections kept open (default 8)\n"
           "  --help, --version\n";
}

}  // namespace server
