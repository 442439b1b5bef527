/*
 * Opens a write group on the shared store at construction and closes it at destruction, ignoring
 * the flush result.
 */
#include "engine/services/SettingsWriteGroup.h"

#include "engine/services/SettingsStore.h"

namespace engine {

SettingsWriteGroup::SettingsWriteGroup() : store_(*SettingsStore::getInstance()) {
    store_.openWriteGroup();
}

SettingsWriteGroup::~SettingsWriteGroup() {
    store_.closeWriteGroup();
}

}  // namespace engine
