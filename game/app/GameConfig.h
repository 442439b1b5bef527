#pragma once

#include <cstdint>
#include <string>

// Which puzzle the game scene plays; travels on to the completion screens.
// Callers fill mode, level and stage; the game scene fills the rest.
struct GameConfig {
    int32_t mode = 0;  // 0 = a stage of the main levels, 1 = a weekly challenge stage
    int32_t level = 0;
    int32_t stage = 0;
    int32_t gridRows = 0;
    int32_t gridColumns = 0;
    int32_t beeCoinsAllocated = 0;

    bool operator==(const GameConfig&) const = default;
};

// What a pending reward video pays.
struct RewardVideoParams {
    std::string rewardType;
    int coins = 0;
};
