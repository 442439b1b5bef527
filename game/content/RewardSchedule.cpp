/*
 * Decides which stages carry bee coins and draws how many, from a schedule read out of
 * comma-separated text.
 */
#include "game/content/RewardSchedule.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/services/Random.h"

namespace {

// Splits at every ","; a trailing comma gives no extra item.
std::vector<std::string> splitItems(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    // An empty item between commas is kept: "1,,3,4" gives four items, and atoi turns the empty
    // one into 0.
    while (start < text.size()) {
        const size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            items.push_back(text.substr(start));
            break;
        }
        items.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

}  // namespace

void RewardSchedule::apply(const std::string& text) {
    if (text.empty()) {
        *this = RewardSchedule{};
        return;
    }
    const std::vector<std::string> items = splitItems(text);
    if (items.size() != 4) {
        return;
    }
    firstStage = std::atoi(items[0].c_str());
    interval = std::atoi(items[1].c_str());
    min = std::atoi(items[2].c_str());
    max = std::atoi(items[3].c_str());
}

bool RewardSchedule::isRewardStage(int stage) const {
    if (interval == 0) {
        return false;
    }
    // With firstStage 3 and interval 2, index 2 gives 1 and index 4 gives 2, both whole; index 3
    // gives 1.5. Index 0 gives 0, which x > 0 rejects.
    const float x = float(stage - firstStage + 1) / float(interval) + 1.0f;
    return x > 0 && x == std::trunc(x);
}

int RewardSchedule::drawAllotment() const {
    return engine::randomInt(min, max);
}
