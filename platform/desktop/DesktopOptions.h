#pragma once

#include <string>

// What the `combwork` command line asks for. Paths left empty take their
// defaults in main (XDG directories, the build's assets).
struct DesktopOptions {
    bool help = false;
    bool version = false;
    int windowWidth = 500;  // window points; 500 × 800 shows the 800 × 1280 design
    int windowHeight = 800;
    std::string dataDir;
    std::string configFile;
    std::string assetsDir;
    std::string scriptFile;
    bool fixedStep = false;
    bool stats = false;
};

// False, with the reason in `error`, for an unknown flag, a missing value or
// a malformed window size. Values come as "--flag VALUE" or "--flag=VALUE".
bool parseDesktopOptions(int argc, const char* const argv[], DesktopOptions& options,
                         std::string& error);

// The --help text.
std::string desktopUsage();

// "500x800" → 500, 800; false unless both are positive whole numbers.
bool parseWindowSize(const std::string& text, int& width, int& height);
