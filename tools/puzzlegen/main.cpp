// puzzlegen: writes the campaign and the weekly challenges (--out), or re-checks a written
// set (--verify). The files are committed; generation is run by hand when the content
// changes, verification by the test suite.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "ContentGenerator.h"
#include "PuzzleFile.h"
#include "Verifier.h"

namespace fs = std::filesystem;

namespace {

// Used when --seed is absent, so a plain run starts from the same seed each time.
constexpr uint64_t kDefaultSeed = 20180711;

int usage() {
    std::cerr << "usage: puzzlegen --out DIR [--seed N] [--jobs N]\n"
                 "       puzzlegen --verify DIR\n";
    // Exit status 2 marks a bad command line, apart from the 1 that failed generation or
    // verification returns.
    return 2;
}

bool writeFile(const fs::path& path, const std::string& text) {
    // Binary mode keeps "\n" untranslated, so the bytes written don't depend on the platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // A failed open sets failbit and turns the insertion into a no-op, so this one test covers
    // opening too.
    return static_cast<bool>(out);
}

int generate(const fs::path& folder, uint64_t seed, int jobs) {
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    // Content is built in memory before the folder is touched, so a failed generation leaves the
    // old set in place.
    const std::optional<ContentSet> content = generateContent(seed, jobs, error);
    if (!content) {
        std::cerr << "puzzlegen: " << error << "\n";
        return 1;
    }
    const fs::path set = folder / "set";
    fs::create_directories(set);
    // Clears the old puzzles first: going from 100 puzzles to 80 would otherwise leave 81.json to
    // 100.json behind.
    for (const fs::directory_entry& entry : fs::directory_iterator(set)) {
        if (entry.path().extension() == ".json") {
            fs::remove(entry.path());
        }
    }
    bool written = writeFile(folder / "levels.json", levelsText(content->stageCounts)) &&
                   writeFile(folder / "weekly_challenges.json", weeksText(content->weeks));
    for (std::size_t i = 0; i < content->puzzles.size() && written; ++i) {
        // File names count from 1, so puzzles[0] becomes 1.json. The loop stops at the first
        // failed write.
        written =
            writeFile(set / (std::to_string(i + 1) + ".json"), puzzleText(content->puzzles[i]));
    }
    if (!written) {
        std::cerr << "puzzlegen: cannot write into " << folder << "\n";
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "wrote " << content->puzzles.size() << " puzzles, " << content->stageCounts.size()
              << " levels and " << content->weeks.size() << " weeks (seed " << seed << ", " << jobs
              << " threads) in " << seconds << " s\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string verifyFolder;
    std::string outFolder;
    uint64_t seed = kDefaultSeed;
    // hardware_concurrency() may return 0 when the count is unknown.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Each option takes a value, so a name in last place is a usage error.
        if (i + 1 >= argc) {
            return usage();
        }
        const std::string value = argv[++i];
        if (arg == "--verify") {
            verifyFolder = value;
        } else if (arg == "--out") {
            outFolder = value;
        } else if (arg == "--seed") {
            seed = std::strtoull(value.c_str(), nullptr, 10);
        } else if (arg == "--jobs") {
            // atoi gives 0 for text that isn't a number, which becomes one job here.
            jobs = std::max(1, std::atoi(value.c_str()));
        } else {
            return usage();
        }
    }
    // Equal means both folders were given or neither was; exactly one mode must be chosen.
    if (verifyFolder.empty() == outFolder.empty()) {
        return usage();
    }
    if (!outFolder.empty()) {
        return generate(outFolder, seed, jobs);
    }
    // The fault count is reduced to 0 or 1 because POSIX keeps only the low 8 bits of an exit
    // status: 256 faults would read as success.
    return verifyContent(verifyFolder, std::cout) == 0 ? 0 : 1;
}
