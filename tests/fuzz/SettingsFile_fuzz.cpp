#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/services/SettingsFile.h"

// Whatever the parser accepts must write back to a file that reads the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parsed =
        engine::parseSettings(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) {
        return 0;
    }
    const std::string written = engine::serializeSettings(*parsed);
    const auto reread = engine::parseSettings(written);
    if (!reread || engine::serializeSettings(*reread) != written) {
        std::abort();
    }
    return 0;
}
