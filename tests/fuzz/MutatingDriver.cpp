// Runs a libFuzzer target without libFuzzer (for compilers that lack it): each
// input file given on the command line (or found in a folder given there) is
// fed as it is, then in mutated forms (bytes changed, inserted, removed, the
// tail cut), from a fixed seed so a failure repeats. The sanitizer build turns
// any memory error into a failure. --mutations N spreads N mutated inputs over
// all the files (default 50000 per file).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

constexpr int kMutationsPerInput = 50000;

void run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

std::string mutate(std::string input, std::mt19937& random) {
    const int edits = std::uniform_int_distribution<int>(1, 4)(random);
    for (int i = 0; i < edits; ++i) {
        const size_t at = input.empty() ? 0 : random() % (input.size() + 1);
        const char byte = static_cast<char>(random() & 0xFF);
        switch (random() % 4) {
            case 0:
                if (at < input.size()) {
                    input[at] = byte;
                }
                break;
            case 1:
                input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), byte);
                break;
            case 2:
                if (at < input.size()) {
                    input.erase(at, 1 + random() % 8);
                }
                break;
            default:
                input.resize(at);
                break;
        }
    }
    return input;
}

bool readFile(const std::string& path, std::string& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        out.append(buffer, got);
    }
    std::fclose(file);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) {
        LLVMFuzzerInitialize(&argc, &argv);
    }
    long mutations = -1;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mutations") == 0 && i + 1 < argc) {
            mutations = std::strtol(argv[++i], nullptr, 10);
        } else if (std::filesystem::is_directory(argv[i])) {
            for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
                paths.push_back(entry.path().string());
            }
        } else {
            paths.emplace_back(argv[i]);
        }
    }
    std::sort(paths.begin(), paths.end());
    const long perInput = paths.empty()   ? 0
                          : mutations < 0 ? kMutationsPerInput
                                          : std::max(1L, mutations / long(paths.size()));
    std::mt19937 random(20240611);
    for (const std::string& path : paths) {
        std::string input;
        if (!readFile(path, input)) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 1;
        }
        run(input);
        for (long m = 0; m < perInput; ++m) {
            run(mutate(input, random));
        }
    }
    std::printf("%zu inputs, %ld mutated forms each\n", paths.size(), perInput);
    return 0;
}
