/*
 * Turns the argument list into a DesktopOptions in one pass from left to right. An argument is
 * split at its first '=', looked up among the switches, then among the text options; --window is
 * handled apart because it fills two numbers. The tables hold pointers to members, so a further
 * switch or text option needs a field, a row and a usage line but no parsing code. Parsing stops
 * at the first error, and fields set before it keep their new values.
 */
#include "platform/desktop/DesktopOptions.h"

#include <charconv>
#include <optional>

namespace {

struct Switch {
    const char* flag;
    bool DesktopOptions::*member;
};

struct ValueFlag {
    const char* flag;
    std::string DesktopOptions::*member;
};

constexpr Switch kSwitches[] = {
    {"--help", &DesktopOptions::help},
    {"--version", &DesktopOptions::version},
    {"--fixed-step", &DesktopOptions::fixedStep},
    {"--stats", &DesktopOptions::stats},
};

constexpr ValueFlag kValues[] = {
    {"--data-dir", &DesktopOptions::dataDir},
    {"--config", &DesktopOptions::configFile},
    {"--assets", &DesktopOptions::assetsDir},
    {"--script", &DesktopOptions::scriptFile},
};

// Works on both tables because it needs only a `flag` member. The match is exact, so abbreviations
// are unknown, and the result points into a table that lives as long as the program.
template <typename Entry, size_t N>
const Entry* find(const Entry (&table)[N], const std::string& flag) {
    for (const Entry& entry : table) {
        if (flag == entry.flag) {
            return &entry;
        }
    }
    return nullptr;
}

// from_chars reports an error for empty text and for a number too big for int. The check on `next`
// refuses trailing text, so "500px" fails, and "0" or "-5" parse but fail the last test.
bool parsePositive(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const auto [next, problem] = std::from_chars(text.data(), end, value);
    return problem == std::errc() && next == end && value > 0;
}

}  // namespace

bool parseWindowSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    int w = 0;
    int h = 0;
    // "500x800" splits at index 3 into "500" and "800". "5x6x7" leaves "6x7" as the height, which
    // fails. With nothing after the 'x', substr starts at the end and gives an empty view, which
    // fails too.
    if (!parsePositive(std::string_view(text).substr(0, x), w) ||
        !parsePositive(std::string_view(text).substr(x + 1), h)) {
        return false;
    }
    // Written only now, so a malformed size leaves the caller's numbers as they were.
    width = w;
    height = h;
    return true;
}

std::string desktopUsage() {
    return "Usage: combwork [options]\n"
           "  --help               show this text\n"
           "  --version            show the version\n"
           "  --window WxH         window size in points (default 500x800)\n"
           "  --data-dir DIR       where the settings are kept (default: the XDG data dir)\n"
           "  --config FILE        server addresses and credentials (key = value lines)\n"
           "  --assets DIR         where the game's assets are (default: the build's)\n"
           "  --fixed-step         advance whole 1/60 s frames, whatever the clock says\n"
           "  --stats              print, once a second and at the end, frames drawn, wall and\n"
           "                       CPU time, draw calls and the share of the frame redrawn\n"
           "  --script FILE        play a script of input (wait, tap, drag, back, screenshot,\n"
           "                       dump, expect, quit); exits non-zero when it fails\n";
}

bool parseDesktopOptions(int argc, const char* const argv[], DesktopOptions& options,
                         std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        std::optional<std::string> value;
        // Splitting at the first '=' lets a value hold more of them: "--data-dir=/a=b" gives
        // "/a=b". The value is copied out before resize cuts it off the flag.
        if (const size_t equals = flag.find('=');
            flag.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = flag.substr(equals + 1);
            flag.resize(equals);
        }
        if (const auto* on = find(kSwitches, flag)) {
            if (value) {
                error = flag + " takes no value";
                return false;
            }
            options.*(on->member) = true;
            continue;
        }
        const auto* text = find(kValues, flag);
        const bool window = flag == "--window";
        if (text == nullptr && !window) {
            error = "unknown option '" + std::string(argv[i]) + "' (see --help)";
            return false;
        }
        // An inline value wins, even an empty one: "--config=" does not take the next argument and
        // is refused below. Otherwise the next argument is consumed whatever it looks like, dashes
        // included.
        if (!value && i + 1 < argc) {
            value = argv[++i];
        }
        if (!value || value->empty()) {
            error = flag + " needs a value";
            return false;
        }
        if (text != nullptr) {
            options.*(text->member) = *value;
        } else if (!parseWindowSize(*value, options.windowWidth, options.windowHeight)) {
            error = "--window wants WIDTHxHEIGHT, such as 500x800, not '" + *value + "'";
            return false;
        }
    }
    return true;
}
