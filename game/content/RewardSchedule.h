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
};
