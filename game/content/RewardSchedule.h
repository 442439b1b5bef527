#pragma once

#include <string>

// Which stages carry bee coins and how many: four comma-separated integers
// (first stage, interval, minimum, maximum). Shared by the main levels and the
// weekly challenges.
struct RewardSchedule {
    int firstStage = 0;  // 1-based stage number of the first bee-coin stage
    int interval = 0;    // 0 switches bee coins off
    int min = 0;
    int max = 0;

    // Empty text: all four become 0. Exactly four items: each converted like
    // atoi. Any other number of items leaves the schedule as it was.
    void apply(const std::string& text);
    // Whether the 0-based stage index falls on the schedule.
    bool isRewardStage(int stage) const;
    // A fresh allotment for a bee-coin stage, uniform in [min, max].
    int drawAllotment() const;
};

// Bee coins still to collect from an allotment, never below 0.
inline int remainingBeeCoins(int allocated, int rewarded) {
    const int remaining = allocated - rewarded;
    return remaining < 1 ? 0 : remaining;
}
