/*
 * Answers parameter lookups by name from two constant tables, one for integers and one for text.
 * The object itself holds no data, so destroying and rebuilding it changes no answer.
 */
#include "game/app/DDNAManager.h"

#include <array>
#include <memory>
#include <string_view>

namespace {

std::unique_ptr<DDNAManager>& instance() {
    static std::unique_ptr<DDNAManager> manager;
    return manager;
}

struct IntParam {
    std::string_view name;
    int value;
};
struct StringParam {
    std::string_view name;
    std::string_view value;
};

constexpr std::array kIntParams{IntParam{"startingCoinAmmount", 35}};
constexpr std::array kStringParams{
    StringParam{"mainPuzzleRewardSchedule", "0,5,2,10"},
    StringParam{"weeklyPuzzleRewardSchedule", "0,3,5,10"},
    StringParam{"increaseDifficulty", ""},
};

}  // namespace

// Returns the shared object, built on first use and still owned here. Callers must not delete it,
// and the pointer dangles after destroyInstance.
DDNAManager* DDNAManager::create() {
    if (!instance()) {
        instance() = std::make_unique<DDNAManager>();
    }
    return instance().get();
}

void DDNAManager::destroyInstance() {
    instance().reset();
}

// Every Boolean parameter of the table ("suppressBanners", "suppressInterstitials") is false.
bool DDNAManager::getGameParamBool(const std::string& /*name*/) const {
    return false;
}

// Names must match exactly, odd spelling included: "startingCoinAmmount" gives 35, the default
// GameManager::getCoins relies on, while any other name gives 0.
int DDNAManager::getGameParamInt(const std::string& name) const {
    for (const auto& param : kIntParams) {
        if (param.name == name) {
            return param.value;
        }
    }
    return 0;
}

std::string DDNAManager::getGameParamString(const std::string& name) const {
    for (const auto& param : kStringParams) {
        if (param.name == name) {
            return std::string(param.value);
        }
    }
    return {};
}
