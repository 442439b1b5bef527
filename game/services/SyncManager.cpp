#include "game/services/SyncManager.h"

#include <memory>

#include "engine/services/SettingsStore.h"
#include "game/app/PlatformPort.h"

namespace {
constexpr const char* kFbIdKey = "fb_id";

std::unique_ptr<SyncManager>& instance() {
    static std::unique_ptr<SyncManager> manager;
    return manager;
}
}  // namespace

SyncManager::SyncManager() {
    if (platformPort().isFBLogined()) {
        fbId_ = engine::SettingsStore::getInstance()->getStringForKey(kFbIdKey, "");
    }
}

SyncManager* SyncManager::getInstance() {
    if (!instance()) {
        instance() = std::make_unique<SyncManager>();
    }
    return instance().get();
}

void SyncManager::destroyInstance() {
    instance().reset();
}

void SyncManager::setFBId(const std::string& id) {
    fbId_ = id;
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    settings->setStringForKey(kFbIdKey, id);
    settings->flush();
}
