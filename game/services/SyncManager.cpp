#include "game/services/SyncManager.h"

#include <memory>

#include "engine/services/SettingsStore.h"
#include "game/app/PlatformBridge.h"

namespace {
std::unique_ptr<SyncManager>& instance() {
    static std::unique_ptr<SyncManager> manager;
    return manager;
}
}  // namespace

SyncManager::SyncManager() {
    if (PCIsFBLogined()) {
        fbId_ = engine::SettingsStore::getInstance()->getStringForKey("fb_id", "");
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
