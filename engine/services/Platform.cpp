/*
 * Holds the platform in use and makes a ConsolePlatform on first need; setting another destroys
 * the old one, so references from platform() should not be kept.
 */
#include "engine/services/Platform.h"

#include "engine/services/ConsolePlatform.h"

namespace engine {

namespace {

std::unique_ptr<Platform>& currentPlatform() {
    static std::unique_ptr<Platform> platform;
    return platform;
}

}  // namespace

Platform& platform() {
    auto& current = currentPlatform();
    if (!current) {
        current = std::make_unique<ConsolePlatform>();
    }
    return *current;
}

void setPlatform(std::unique_ptr<Platform> platform) {
    currentPlatform() = std::move(platform);
}

}  // namespace engine
