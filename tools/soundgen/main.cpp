// soundgen NAMES_FILE OUT_DIR: renders every effect named in NAMES_FILE (one
// per line) and writes OUT_DIR/NAME.mp3. Fails when a name has no recipe or a
// recipe is missing from the list, so the two never drift apart.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Mastering.h"
#include "tools/soundgen/Mp3Encoder.h"

namespace {

std::vector<std::string> readNames(const std::filesystem::path& file) {
    std::vector<std::string> names;
    // A file that cannot be opened gives an empty list rather than an error here; main then
    // reports each recipe as unlisted.
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // On a blank line the search returns npos, and adding 1 wraps it to 0, so the whole line
        // is erased. Stripping \r lets lists with Windows line ends match.
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (!line.empty() && line.front() != '#') {
            names.push_back(line);
        }
    }
    return names;
}

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // If the open failed, the write does nothing and the function returns false.
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: soundgen NAMES_FILE OUT_DIR\n");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    const std::vector<std::string> names = readNames(argv[1]);
    const std::filesystem::path outDir = argv[2];
    // An existing directory is fine; a failure throws and ends the run.
    std::filesystem::create_directories(outDir);

    int failures = 0;
    // A mismatch in either direction only raises the count, so one run reports them all and still
    // renders the names that do have a recipe.
    for (const soundgen::Effect& effect : soundgen::allEffects()) {
        if (std::find(names.begin(), names.end(), effect.name) == names.end()) {
            std::fprintf(stderr, "soundgen: recipe %.*s is not in %s\n", int(effect.name.size()),
                         effect.name.data(), argv[1]);
            ++failures;
        }
    }
    for (const std::string& name : names) {
        const soundgen::Effect* effect = soundgen::findEffect(name);
        if (effect == nullptr) {
            std::fprintf(stderr, "soundgen: no recipe for %s\n", name.c_str());
            ++failures;
            continue;
        }
        soundgen::Signal signal = effect->render();
        // Must precede encoding: the MP3 and the figures printed below are both taken from the
        // mastered signal.
        soundgen::master(signal);
        const std::vector<std::uint8_t> mp3 = soundgen::encodeMp3(signal);
        // An empty result counts as an encoder failure, and no file is written for it.
        if (mp3.empty() || !writeFile(outDir / (name + ".mp3"), mp3)) {
            std::fprintf(stderr, "soundgen: could not encode or write %s\n", name.c_str());
            ++failures;
            continue;
        }
        // A peak of 1.0 prints as 0.0 dBFS, and 0.5 as -6.0.
        std::printf("%-20s %6.3f s  peak %5.1f dBFS  %6zu bytes\n", name.c_str(),
                    soundgen::secondsOf(signal), 20.0 * std::log10(soundgen::peakOf(signal)),
                    mp3.size());
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("soundgen: %zu effects in %.2f s\n", names.size(), elapsed);
    return failures == 0 ? 0 : 1;
}
