#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include <rapidjson/document.h>

#include "game/content/RewardSchedule.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// The weekly challenges: a list of puzzles per week (Wednesday 00:00 to the
// next, local time), the week taken from the time server and kept running with
// the device's monotonic clock, so setting the device's time of day moves
// nothing. Detects a new week, resets the weekly progress, raises the
// exclamation mark and announces "notif_2". Progress lives in the settings store.
//
// The time server is asked with at most one request under way. A request that
// fails, answers something that is not a time, or is still unanswered when the
// "timeServerTimeout" timer fires is repeated by that timer: 2 s after the
// first request, then with the wait doubled each time up to 60 s, and back to
// 2 s after a success. Owned by its static instance; main thread only.
class ChallengeManager {
  public:
    static ChallengeManager* getInstance();
    static void destroyInstance();
    virtual int32_t getEpochTimeNow() const { return epochTimeNow_; }
    virtual bool getNetworkTimeLoaded() const { return networkTimeLoaded_; }
    virtual ~ChallengeManager();

    bool init();
    void loadCurrentDataTime();
    void onDataTimeResponse(engine::HttpClient* client, engine::HttpResponse* response);
    void updateTimeVariables();
    void checkPuzzlesAvailability();
    void setRewardSchedule(const std::string& text);

    std::tm getLocalTime() const;
    static std::tm convertEpochToLocalTime(long seconds);
    // Days (day of month − 1), hours and minutes left this week, rounded up to the minute.
    std::tm getResetInTime() const;

    int getTotalStagesCount() const;
    bool parseChallengeFile(int stage) const;

    int getLastUnlockedWeek() const;
    void setLastUnlockedWeek(int week);
    int getLastUnlockedStage() const;
    void setLastUnlockedStage(int stage);
    bool isLastUnlockedStage(int stage) const;

    bool isStageContainsBeeCoins(int stage) const;
    int getTotalBeeCoinsInStage(int stage);
    int getCurStageBeeCoinsAllocated() const;
    void setCurStageBeeCoinsAllocated(int coins);
    int getCurStageBeeCoinsRewarded() const;
    void setCurStageBeeCoinsRewarded(int coins);
    bool getCurWeekChallengesStarted() const;
    void setCurWeekChallengesStarted(bool started);
    bool isExclaMarkEnabled() const;
    void setExclaMarkEnabled(bool enabled);

    int32_t getWeekStartTime() const { return weekStartTime_; }
    int32_t getWeekEndTime() const { return weekEndTime_; }
    int32_t getReferenceWeekStart() const { return referenceWeekStart_; }
    const RewardSchedule& getRewardSchedule() const { return rewardSchedule_; }

    [[nodiscard]] bool isTimeRequestInFlight() const { return requestInFlight_; }
    // The wait before the timer asks the time server again.
    [[nodiscard]] float getTimeServerRetrySec() const { return retryDelaySec_; }

    static constexpr int32_t kSecondsPerWeek = 604800;
    static constexpr float kTimeServerRetrySec = 2.0f;
    static constexpr float kTimeServerMaxRetrySec = 60.0f;

  private:
    ChallengeManager();
    // The week list in use, or null when the file has no weeks.
    const rapidjson::Value* currentWeek() const;
    void advanceClock();
    void onTimeServerTimeout();

    rapidjson::Document challengesDoc_;
    int32_t epochTimeNow_ = 0;
    // The monotonic clock in whole seconds when epochTimeNow_ was last advanced.
    int64_t lastClockSeconds_ = 0;
    bool networkTimeLoaded_ = false;
    int32_t weekStartTime_ = 0;
    int32_t weekEndTime_ = 0;
    int32_t referenceWeekStart_ = 0;
    RewardSchedule rewardSchedule_;
    bool requestInFlight_ = false;
    float retryDelaySec_ = kTimeServerRetrySec;
};
