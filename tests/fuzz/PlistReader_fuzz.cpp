/*
 * Parses raw bytes as a property list, then reads the resulting tree, so a failure in either the
 * parser or the value conversions shows up.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/services/PlistReader.h"

namespace {

// Walks the whole tree so every value's conversions run at least once.
size_t visit(const engine::Value& value) {
    // Masking with 1 keeps the integer's share at 0 or 1, so a negative value such as -3 adds 1,
    // not a huge size_t.
    size_t count = value.asString().size() + static_cast<size_t>(value.asInt() & 1);
    for (const engine::Value& item : value.asValueVector()) {
        count += visit(item);
    }
    for (const auto& [key, item] : value.asValueMap()) {
        count += key.size() + visit(item);
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::Value root =
        engine::parsePlist(std::string_view(reinterpret_cast<const char*>(data), size));
    volatile size_t sink = visit(root);
    (void)sink;
    return 0;
}
