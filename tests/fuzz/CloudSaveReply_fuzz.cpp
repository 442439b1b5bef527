// The cloud save's read reply, through the whole merge: whatever the server
// sends, the progress the game keeps is one it could have made itself (a
// stage of the campaign or every level done) and the coin balance is never
// negative.
#include <cstdlib>
#include <string>

#include "engine/services/SettingsStore.h"
#include "game/app/GameManager.h"
#include "game/content/LevelManager.h"
#include "game/services/SyncManager.h"
#include "tests/fuzz/FuzzEnvironment.h"

namespace {

// Levels of 3, 4 and 2 stages.
constexpr const char* kLevels = R"([{"stages_count":3},{"stages_count":4},{"stages_count":2}])";

bool progressInRange() {
    const LevelManager* levels = LevelManager::getInstance();
    const int count = levels->getTotalLevelsCount();
    const int level = levels->getLastUnlockedLevel();
    const int stage = levels->getLastUnlockedStage();
    if (level == count) {
        return stage == 0;
    }
    return level >= 0 && level < count && stage >= 0 && stage < levels->getTotalStagesCount(level);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    const FuzzEnvironment& environment = FuzzEnvironment::get();
    environment.write("puzzleFiles/levels.json", kLevels);
    if (LevelManager::getInstance()->getTotalLevelsCount() != 3) {
        std::abort();
    }
    GameManager::getInstance()->setCoins(50);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each reply meets a fresh start with an old local copy, so that any
    // time stamp it carries is newer and its members are applied.
    SyncManager::destroyInstance();
    engine::SettingsStore::getInstance()->setStringForKey("last_updated_time", "0");
    SyncManager::getInstance()->onCompletedRead(std::string(FuzzEnvironment::text(data, size)));
    if (!progressInRange() || GameManager::getInstance()->getCoins() < 0) {
        std::abort();
    }
    return 0;
}
