// The puzzle file reader: whatever it accepts is what the board generator
// relies on (rows as many as the size says, none shorter than the columns,
// all within the content limits).
#include <cstdlib>

#include "game/content/ContentLimits.h"
#include "game/content/PuzzleManager.h"
#include "tests/fuzz/FuzzEnvironment.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    FuzzEnvironment::get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PuzzleManager* puzzles = PuzzleManager::getInstance();
    if (!puzzles->parsePuzzleText(FuzzEnvironment::text(data, size))) {
        if (!puzzles->getStageData().empty()) {
            std::abort();
        }
        return 0;
    }
    const auto [rows, columns] = puzzles->getGridSize();
    const PuzzleManager::Rows stage = puzzles->getStageData();
    if (rows != int(stage.size()) || rows < 1 || rows > kMaxGridRows || columns > kMaxGridColumns) {
        std::abort();
    }
    for (const auto& row : stage) {
        if (int(row.size()) < columns || int(row.size()) > kMaxGridColumns) {
            std::abort();
        }
    }
    return 0;
}
