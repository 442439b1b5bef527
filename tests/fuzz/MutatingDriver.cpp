// Runs a libFuzzer target without libFuzzer (for compilers that lack it): each
// seed file given on the command line is fed as it is, then in many mutated
// forms (bytes changed, inserted, removed, the tail cut), from a fixed seed so
// a failure repeats. The sanitizer build turns any memory error into a failure.
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

constexpr int kMutationsPerSeed = 50000;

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

}  // namespace

int main(int argc, char** argv) {
    std::mt19937 random(20240611);
    for (int i = 1; i < argc; ++i) {
        std::FILE* file = std::fopen(argv[i], "rb");
        if (!file) {
            std::fprintf(stderr, "cannot read seed %s\n", argv[i]);
            return 1;
        }
        std::string seed;
        char buffer[4096];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
            seed.append(buffer, got);
        }
        std::fclose(file);
        run(seed);
        for (int m = 0; m < kMutationsPerSeed; ++m) {
            run(mutate(seed, random));
        }
    }
    std::printf("%d seeds, %d mutated inputs each\n", argc - 1, kMutationsPerSeed);
    return 0;
}
