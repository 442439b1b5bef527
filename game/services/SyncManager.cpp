#include "game/services/SyncManager.h"

#include <memory>

namespace {
std::unique_ptr<SyncManager>& instance() {
    static std::unique_ptr<SyncManager> manager;
    return manager;
}
}  // namespace

SyncManager* SyncManager::getInstance() {
    if (!instance()) {
        instance() = std::make_unique<SyncManager>();
    }
    return instance().get();
}

void SyncManager::destroyInstance() { instance().reset(); }
