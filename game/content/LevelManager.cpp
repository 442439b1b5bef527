/*
 * Loads the campaign's stage counts and combines them with the frontier kept in the settings
 * store. parseLevelsText checks the counts before it fetches the reward schedule and the harder
 * stages, so a malformed file leaves those two untouched. A level and stage become one global
 * number, which names the puzzle file and is looked up among the harder stages. Moving the
 * frontier clears its coins, and the next getTotalBeeCoinsInStage for a reward stage draws a new
 * allotment.
 */
#include "game/content/LevelManager.h"

#include <algorithm>
#include <memory>

#include "engine/services/FileUtils.h"
#include "engine/services/Platform.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/SettingsWriteGroup.h"
#include "game/app/DDNAManager.h"
#include "game/content/ContentLimits.h"
#include "game/content/PuzzleManager.h"

namespace {

constexpr const char* kLevelsFile = "puzzleFiles/levels.json";
constexpr const char* kLevelKey = "last_unlocked_level";
constexpr const char* kStageKey = "last_unlocked_level_stage";
constexpr const char* kAllocatedKey = "cur_level_stage_reward_allocated";
constexpr const char* kRewardedKey = "cur_level_stage_rewarded_bee_coins";

std::unique_ptr<LevelManager>& instance() {
    static std::unique_ptr<LevelManager> manager;
    return manager;
}

engine::SettingsStore& settings() {
    return *engine::SettingsStore::getInstance();
}

// Flushes after each value; changes that belong together need a SettingsWriteGroup around the
// calls.
void storeInt(const char* key, int value) {
    settings().setIntegerForKey(key, value);
    settings().flush();
}

// Splits at every ","; the items stay untrimmed text.
std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
        items.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    // Whatever follows the last comma is an item as well, even if empty: "12," gives "12" and "",
    // and empty text gives one empty item.
    items.push_back(text.substr(start));
    return items;
}

// At most kMaxLevels levels of at most kMaxStagesPerLevel stages; a count
// that is missing, negative or not an integer counts as 0 stages, as always.
bool isWithinLimits(const rapidjson::Document& levels) {
    if (levels.Size() > rapidjson::SizeType(kMaxLevels)) {
        return false;
    }
    return std::none_of(levels.Begin(), levels.End(), [](const rapidjson::Value& level) {
        if (!level.IsObject()) {
            // The test looks for levels over the limit, so false here means that an entry that is
            // not an object does not reject the file.
            return false;
        }
        const auto count = level.FindMember("stages_count");
        return count != level.MemberEnd() && count->value.IsInt() &&
               count->value.GetInt() > kMaxStagesPerLevel;
    });
}

}  // namespace

LevelManager* LevelManager::getInstance() {
    if (!instance()) {
        // Stored before init runs, so a nested getInstance call gets this same object.
        instance().reset(new LevelManager());
        instance()->init();
    }
    return instance().get();
}

void LevelManager::destroyInstance() {
    instance().reset();
}

bool LevelManager::init() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(kLevelsFile);
    if (path.empty() || !files->isFileExist(path)) {
        engine::platform().messageBox("Levels Metadata: file not exist", "Error!");
        return false;
    }
    return parseLevelsText(files->getStringFromFile(path));
}

bool LevelManager::parseLevelsText(std::string_view text) {
    levelsDoc_.Parse(text.data(), text.size());
    // The order matters: isWithinLimits calls Size, which needs an array, so the parse and type
    // tests come first.
    if (levelsDoc_.HasParseError() || !levelsDoc_.IsArray() || !isWithinLimits(levelsDoc_)) {
        levelsDoc_.SetArray();
        engine::platform().messageBox("Levels Metadata: incorrect data format", "Error!");
        return false;
    }
    setRewardSchedule(DDNAManager::create()->getGameParamString("mainPuzzleRewardSchedule"));
    applyIncreaseDifficulty();
    return true;
}

void LevelManager::setRewardSchedule(const std::string& text) {
    rewardSchedule_.apply(text);
}

void LevelManager::applyIncreaseDifficulty() {
    setIncreaseDifficultyStages(DDNAManager::create()->getGameParamString("increaseDifficulty"));
}

void LevelManager::setIncreaseDifficultyStages(const std::string& text) {
    // Empty text is handled apart because splitAtCommas would return one empty item, and the list
    // would no longer count as empty.
    increaseDifficultyStages_ = text.empty() ? std::vector<std::string>{} : splitAtCommas(text);
}

int LevelManager::getTotalLevelsCount() const {
    // The document is still null when init found no file; that counts as 0 levels.
    return levelsDoc_.IsArray() ? int(levelsDoc_.Size()) : 0;
}

// A missing or non-integer "stages_count", or a negative one, counts as 0.
int LevelManager::getTotalStagesCount(int level) const {
    if (level < 0 || level >= getTotalLevelsCount()) {
        return 0;
    }
    const rapidjson::Value& entry = levelsDoc_[rapidjson::SizeType(level)];
    if (!entry.IsObject()) {
        return 0;
    }
    const auto member = entry.FindMember("stages_count");
    if (member == entry.MemberEnd() || !member->value.IsInt() || member->value.GetInt() < 0) {
        return 0;
    }
    return member->value.GetInt();
}

// With 20 and 30 stages in the first two levels, level 2, stage 4 gives 1 + 4 + 20 + 30 = 55.
// Levels that do not exist add 0, and the limits on levels and stages keep the sum far inside an
// int.
int LevelManager::globalStageNumber(int level, int stage) const {
    int number = 1 + stage;
    for (int l = 0; l < level; ++l) {
        number += getTotalStagesCount(l);
    }
    return number;
}

bool LevelManager::parseLevelFile(int level, int stage) const {
    return PuzzleManager::getInstance()->parsePuzzle(
        "puzzleFiles/set/" + std::to_string(globalStageNumber(level, stage)) + ".json");
}

int LevelManager::getLastUnlockedLevel() const {
    return settings().getIntegerForKey(kLevelKey, 0);
}

// Moves the level alone; the stored stage and coins stay as they are, unlike in
// setLastUnlockedStage.
void LevelManager::setLastUnlockedLevel(int level) {
    storeInt(kLevelKey, level);
}

int LevelManager::getLastUnlockedStage() const {
    return settings().getIntegerForKey(kStageKey, 0);
}

// One write for the whole change: a crash never leaves the new frontier with
// the old stage's coins, nor the next level with the old stage.
void LevelManager::setLastUnlockedStage(int stage) {
    const engine::SettingsWriteGroup oneWrite;
    const int stagesInLevel = getTotalStagesCount(getLastUnlockedLevel());
    // In a level of 20 stages, index 19 stays in it, while 20 opens the next level at stage 0. A
    // larger index does the same, as the surplus is not carried over.
    if (stage >= stagesInLevel) {
        storeInt(kLevelKey, getLastUnlockedLevel() + 1);
        stage = 0;
    }
    storeInt(kStageKey, stage);
    // Both coin keys belong to the old frontier stage; an allotment of 0 makes the new one draw
    // its own.
    storeInt(kRewardedKey, 0);
    storeInt(kAllocatedKey, 0);
}

bool LevelManager::isLastUnlockedStage(int level, int stage) const {
    return level == getLastUnlockedLevel() && stage == getLastUnlockedStage();
}

// Once the campaign is done the last unlocked level is past the last level, and
// a level that does not exist offers no coins.
bool LevelManager::isStageContainsBeeCoins(int level, int stage) const {
    // Later stages of the frontier level can hold coins too; those already passed cannot, so a
    // replay offers none.
    return level == getLastUnlockedLevel() && level < getTotalLevelsCount() &&
           stage >= getLastUnlockedStage() && rewardSchedule_.isRewardStage(stage);
}

int LevelManager::getTotalBeeCoinsInStage(int level, int stage) {
    if (!isStageContainsBeeCoins(level, stage)) {
        return 0;
    }
    // 0 stands for not drawn yet. Storing the draw before it is used keeps the offer the same
    // across calls and restarts.
    if (getCurStageBeeCoinsAllocated() == 0) {
        setCurStageBeeCoinsAllocated(rewardSchedule_.drawAllotment());
    }
    return remainingBeeCoins(getCurStageBeeCoinsAllocated(), getCurStageBeeCoinsRewarded());
}

int LevelManager::getCurStageBeeCoinsAllocated() const {
    return settings().getIntegerForKey(kAllocatedKey, 0);
}

void LevelManager::setCurStageBeeCoinsAllocated(int coins) {
    storeInt(kAllocatedKey, coins);
}

int LevelManager::getCurStageBeeCoinsRewarded() const {
    return settings().getIntegerForKey(kRewardedKey, 0);
}

// Takes the total paid out so far for the frontier stage, not an amount to add.
void LevelManager::setCurStageBeeCoinsRewarded(int coins) {
    storeInt(kRewardedKey, coins);
}

bool LevelManager::isDifficultyIncreased(int level, int stage) const {
    if (increaseDifficultyStages_.empty()) {
        return false;
    }
    // Items are compared as text, so for stage 12 only "12" matches, while " 12" and "012" do not.
    const std::string number = std::to_string(globalStageNumber(level, stage));
    for (const std::string& item : increaseDifficultyStages_) {
        if (item == number) {
            return true;
        }
    }
    return false;
}
