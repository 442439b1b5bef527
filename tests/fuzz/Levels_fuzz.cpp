// The levels file reader, and what the screens ask of what it accepted:
// stage counts and global stage numbers for every level, within the limits.
#include <cstdlib>

#include "game/content/ContentLimits.h"
#include "game/content/LevelManager.h"
#include "tests/fuzz/FuzzEnvironment.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    FuzzEnvironment::get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LevelManager* levels = LevelManager::getInstance();
    if (!levels->parseLevelsText(FuzzEnvironment::text(data, size))) {
        if (levels->getTotalLevelsCount() != 0) {
            std::abort();
        }
        return 0;
    }
    const int count = levels->getTotalLevelsCount();
    if (count > kMaxLevels) {
        std::abort();
    }
    for (int level = 0; level <= count; ++level) {
        const int stages = levels->getTotalStagesCount(level);
        if (stages < 0 || stages > kMaxStagesPerLevel) {
            std::abort();
        }
        if (levels->globalStageNumber(level, stages) < 1) {
            std::abort();
        }
    }
    return 0;
}
