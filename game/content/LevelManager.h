#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>

#include "game/content/RewardSchedule.h"

// The main campaign: levels and their stage counts (from "puzzleFiles/levels.json"),
// the frontier stage, each stage's puzzle file, the bee coins of the frontier
// stage and the harder stages. Progress lives only in the settings store; this
// class caches the metadata and the schedules. Indices are 0-based.
class LevelManager {
  public:
    static LevelManager* getInstance();
    static void destroyInstance();
    virtual ~LevelManager() = default;

    bool init();
    // init's work on the text of the levels file; a file over the limits of
    // ContentLimits.h is malformed.
    bool parseLevelsText(std::string_view text);
    void setRewardSchedule(const std::string& text);
    void applyIncreaseDifficulty();
    // Global stage numbers as comma-separated text; the items stay untrimmed.
    void setIncreaseDifficultyStages(const std::string& text);

    int getTotalLevelsCount() const;
    int getTotalStagesCount(int level) const;
    // 1 + stage + the stage counts of every earlier level.
    int globalStageNumber(int level, int stage) const;
    bool parseLevelFile(int level, int stage) const;

    int getLastUnlockedLevel() const;
    void setLastUnlockedLevel(int level);
    int getLastUnlockedStage() const;
    // Called with the index after the stage just completed; wraps into the next
    // level when the stage is past the end of the current one.
    void setLastUnlockedStage(int stage);
    bool isLastUnlockedStage(int level, int stage) const;

    bool isStageContainsBeeCoins(int level, int stage) const;
    int getTotalBeeCoinsInStage(int level, int stage);
    int getCurStageBeeCoinsAllocated() const;
    void setCurStageBeeCoinsAllocated(int coins);
    int getCurStageBeeCoinsRewarded() const;
    void setCurStageBeeCoinsRewarded(int coins);

    bool isDifficultyIncreased(int level, int stage) const;

    virtual bool getShowLevelCompleteAnim() const { return showLevelCompleteAnim_; }
    virtual void setShowLevelCompleteAnim(bool show) { showLevelCompleteAnim_ = show; }

    const RewardSchedule& getRewardSchedule() const { return rewardSchedule_; }

  private:
    LevelManager() = default;

    rapidjson::Document levelsDoc_;
    std::vector<std::string> increaseDifficultyStages_;
    RewardSchedule rewardSchedule_;
    bool showLevelCompleteAnim_ = false;
};
