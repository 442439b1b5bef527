/*
 * Turns a time given by the server into the current challenge week and keeps that week's progress
 * in the settings store. init parses the puzzle list, sends the first time request and sets the
 * reward schedule; the first valid reply sets the clock, checks the week and starts a one-second
 * tick that repeats the check. Until that reply, epochTimeNow_ holds the device's wall clock as
 * read at construction. Stage and coin getters read the store on each call, so a weekly reset
 * shows at once.
 */
#include "game/content/ChallengeManager.h"

#include <algorithm>
#include <memory>

#include "engine/app/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/MonotonicClock.h"
#include "engine/services/Platform.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/SettingsWriteGroup.h"
#include "engine/services/WallClock.h"
#include "game/app/AppConfig.h"
#include "game/app/DDNAManager.h"
#include "game/app/GameManager.h"
#include "game/content/ChallengeWeek.h"
#include "game/content/ChallengesMetadata.h"
#include "game/content/PuzzleManager.h"
#include "game/content/TimeServerReply.h"

namespace {

constexpr const char* kChallengesFile = "puzzleFiles/weekly_challenges.json";
constexpr const char* kWeekKey = "last_unlocked_week";
constexpr const char* kStageKey = "last_unlocked_week_stage";
constexpr const char* kAllocatedKey = "cur_week_stage_reward_allocated";
constexpr const char* kRewardedKey = "cur_week_stage_rewarded_bee_coins";
constexpr const char* kStartedKey = "weekly_challenge_started";
constexpr const char* kExclaKey = "excla_mark";
constexpr const char* kTimeoutKey = "timeServerTimeout";
constexpr const char* kTickKey = "updateTimeVariables";

std::unique_ptr<ChallengeManager>& instance() {
    static std::unique_ptr<ChallengeManager> manager;
    return manager;
}

engine::SettingsStore& settings() {
    return *engine::SettingsStore::getInstance();
}

// Each call flushes by itself, so keys that must change together need a SettingsWriteGroup held
// around the calls.
template <class T>
void store(const char* key, T value) {
    if constexpr (std::is_same_v<T, bool>) {
        settings().setBoolForKey(key, value);
    } else {
        settings().setIntegerForKey(key, value);
    }
    settings().flush();
}

int64_t wallClockSeconds() {
    return engine::wallClock().nowMs() / 1000;
}

int64_t monotonicSeconds() {
    return engine::monotonicClock().nowMs() / 1000;
}

engine::Scheduler& scheduler() {
    return *engine::Director::getInstance()->getScheduler();
}

}  // namespace

ChallengeManager* ChallengeManager::getInstance() {
    if (!instance()) {
        // The pointer is stored before init runs, so a getInstance call made during init finds
        // this object instead of building a second one.
        instance().reset(new ChallengeManager());
        instance()->init();
    }
    return instance().get();
}

void ChallengeManager::destroyInstance() {
    instance().reset();
}

ChallengeManager::ChallengeManager()
    : epochTimeNow_(int32_t(wallClockSeconds())),
      lastClockSeconds_(monotonicSeconds()),
      referenceWeekStart_(int32_t(ChallengeWeek::referenceWeekStart())) {
    // A new rapidjson document is null; as an empty array it reads as a list without weeks.
    challengesDoc_.SetArray();
}

ChallengeManager::~ChallengeManager() {
    // The timer callbacks capture this, so they have to be removed before the object goes. Without
    // a Director there is no scheduler to ask.
    if (engine::Director::hasInstance()) {
        scheduler().unscheduleAllForTarget(this);
    }
}

// A missing or malformed file returns before the time request and the schedule; getInstance keeps
// the instance all the same, with no weeks in it.
bool ChallengeManager::init() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(kChallengesFile);
    if (path.empty() || !files->isFileExist(path)) {
        engine::platform().messageBox("Challenges Metadata not exists", "Error!");
        return false;
    }
    if (!parseChallengesMetadata(files->getStringFromFile(path), challengesDoc_)) {
        engine::platform().messageBox("Challenges Metadata error", "Error!");
        return false;
    }
    loadCurrentDataTime();
    setRewardSchedule(DDNAManager::create()->getGameParamString("weeklyPuzzleRewardSchedule"));
    return true;
}

void ChallengeManager::setRewardSchedule(const std::string& text) {
    rewardSchedule_.apply(text);
}

void ChallengeManager::loadCurrentDataTime() {
    if (!requestInFlight_) {
        auto request = engine::HttpRequest::create();
        request->setUrl(appConfig().timeServerUrl + "/time");
        request->setRequestType(engine::HttpRequest::Type::GET);
        request->setTag("GET Time");
        request->setResponseCallback(
            [this](engine::HttpClient* client, engine::HttpResponse* response) {
                onDataTimeResponse(client, response);
            });
        // Set before sending: if the response came back inside sendImmediate, setting the flag
        // afterwards would leave it true with nothing under way, and no further request would be
        // sent.
        requestInFlight_ = true;
        engine::HttpClient::getInstance()->sendImmediate(request);
    }
    // Re-scheduling a pending key only updates it, so the timeout is never doubled.
    scheduler().schedule([this](float) { onTimeServerTimeout(); }, this, retryDelaySec_, 0, 0.0f,
                         false, kTimeoutKey);
}

// No time yet: the last request failed or is still under way. Either way the
// next wait is longer, and a request still under way is not joined by another.
void ChallengeManager::onTimeServerTimeout() {
    // Ends a timer that fires after a reply was already accepted.
    if (networkTimeLoaded_) {
        return;
    }
    // The waits run 2, 4, 8, 16, 32 and then 60 seconds, as 64 is cut to the maximum.
    retryDelaySec_ = std::min(retryDelaySec_ * 2, kTimeServerMaxRetrySec);
    loadCurrentDataTime();
}

// A failure is not asked again here: the pending timeout does that, so a server
// that fails at once is not asked at the pace of frames.
void ChallengeManager::onDataTimeResponse(engine::HttpClient* /*client*/,
                                          engine::HttpResponse* response) {
    // Cleared ahead of the early returns, so that after a failed or unreadable reply the pending
    // timeout can send a new request.
    requestInFlight_ = false;
    // A reply that arrives once the time is loaded is dropped; it would set the clock and schedule
    // the tick again.
    if (response == nullptr || !response->isSucceed() || networkTimeLoaded_) {
        return;
    }
    const std::optional<int32_t> serverTime =
        parseTimeServerReply(response->getResponseDataString());
    if (!serverTime) {
        return;
    }
    // The time and the monotonic reading belong together: advanceClock adds the seconds since
    // lastClockSeconds_, so keeping the old reading would add the wait for the server on top of
    // its time.
    epochTimeNow_ = *serverTime;
    lastClockSeconds_ = monotonicSeconds();
    scheduler().unschedule(kTimeoutKey, this);
    retryDelaySec_ = kTimeServerRetrySec;
    advanceClock();
    checkPuzzlesAvailability();
    scheduler().schedule([this](float) { updateTimeVariables(); }, this, 1.0f,
                         engine::kRepeatForever, 0.0f, false, kTickKey);
    // Set after the week check, so once this is true the week bounds and the stored progress
    // already match the server's time.
    networkTimeLoaded_ = true;
}

// Adds the measured difference, not one second per tick, so late or skipped ticks lose no time:
// with a last reading of 100 and a new one of 107, the time moves on by 7. Both readings are cut
// to whole seconds of the same clock, so the rounding does not add up.
void ChallengeManager::advanceClock() {
    const int64_t now = monotonicSeconds();
    epochTimeNow_ = int32_t(epochTimeNow_ + (now - lastClockSeconds_));
    lastClockSeconds_ = now;
}

void ChallengeManager::updateTimeVariables() {
    advanceClock();
    checkPuzzlesAvailability();
}

void ChallengeManager::checkPuzzlesAvailability() {
    const ChallengeWeek current = ChallengeWeek::at(epochTimeNow_, referenceWeekStart_);
    // The bounds of the weeks at either end of the 32-bit range lie outside it
    // and wrap, as the fields are 32 bits wide.
    weekStartTime_ = int32_t(current.startTime);
    weekEndTime_ = int32_t(current.endTime);
    // Any difference counts as a new week, an earlier index included. On a first run the stored
    // week is -1, so week 0 also resets the progress and announces itself.
    if (current.index == getLastUnlockedWeek()) {
        return;
    }
    {
        // The new week and its cleared progress are one write.
        const engine::SettingsWriteGroup oneWrite;
        store(kWeekKey, current.index);
        store(kStageKey, 0);
        store(kRewardedKey, 0);
        store(kAllocatedKey, 0);
        store(kStartedKey, false);
        store(kExclaKey, true);
    }
    // The write group's scope has ended by now, so the announcement follows the complete change.
    GameManager::getInstance()->triggerNotification("notif_2");
}

std::tm ChallengeManager::convertEpochToLocalTime(long seconds) {
    const std::time_t time = seconds;
    std::tm result{};
    localtime_r(&time, &result);
    return result;
}

std::tm ChallengeManager::getLocalTime() const {
    return convertEpochToLocalTime(epochTimeNow_);
}

std::tm ChallengeManager::getResetInTime() const {
    // The 59 extra seconds round up to the minute: 61 seconds left become 120 and read as 2
    // minutes, while 60 become 119 and read as 1. gmtime_r then treats the span as a moment after
    // 1970-01-01 without a zone offset, so 2 days and 3 hours give day of month 3, hour 3.
    const std::time_t left = std::time_t(weekEndTime_) - epochTimeNow_ + 59;
    std::tm result{};
    gmtime_r(&left, &result);
    return result;
}

const rapidjson::Value* ChallengeManager::currentWeek() const {
    if (!challengesDoc_.IsArray() || challengesDoc_.Empty()) {
        return nullptr;
    }
    // Weeks past the end of the list start it over: with 10 lists, week 23 uses index 3. The
    // unsigned cast keeps a negative week in range too, as -1 becomes 4294967295 and gives index
    // 5.
    const uint32_t index = uint32_t(getLastUnlockedWeek()) % challengesDoc_.Size();
    return &challengesDoc_[index];
}

int ChallengeManager::getTotalStagesCount() const {
    const rapidjson::Value* week = currentWeek();
    return week ? int(week->Size()) : 0;
}

bool ChallengeManager::parseChallengeFile(int stage) const {
    const rapidjson::Value* week = currentWeek();
    if (!week || stage < 0 || stage >= int(week->Size())) {
        return false;
    }
    // GetInt needs an integer, which parseChallengesMetadata has checked for each entry. An entry
    // of 57 leads to "puzzleFiles/set/57.json".
    const int puzzle = (*week)[rapidjson::SizeType(stage)].GetInt();
    return PuzzleManager::getInstance()->parsePuzzle("puzzleFiles/set/" + std::to_string(puzzle) +
                                                     ".json");
}

int ChallengeManager::getLastUnlockedWeek() const {
    return settings().getIntegerForKey(kWeekKey, -1);
}
// Changes the week alone; stage, coins and flags keep their values. If the number differs from the
// clock's week, the next checkPuzzlesAvailability resets them.
void ChallengeManager::setLastUnlockedWeek(int week) {
    store(kWeekKey, week);
}
int ChallengeManager::getLastUnlockedStage() const {
    return settings().getIntegerForKey(kStageKey, 0);
}

void ChallengeManager::setLastUnlockedStage(int stage) {
    const engine::SettingsWriteGroup oneWrite;
    store(kStageKey, stage);
    // The coin keys describe just the frontier stage, so they go back to 0 whenever it is set,
    // even to the same stage.
    store(kRewardedKey, 0);
    store(kAllocatedKey, 0);
}

bool ChallengeManager::isLastUnlockedStage(int stage) const {
    return stage == getLastUnlockedStage();
}

bool ChallengeManager::isStageContainsBeeCoins(int stage) const {
    // Stages before the frontier offer nothing, so replaying one brings no coins.
    return stage >= getLastUnlockedStage() && rewardSchedule_.isRewardStage(stage);
}

int ChallengeManager::getTotalBeeCoinsInStage(int stage) {
    if (!isStageContainsBeeCoins(stage)) {
        return 0;
    }
    // An allotment of 0 means none has been drawn. The draw is stored at once, so later calls,
    // even after a restart, work from the same amount until the stage or week changes.
    if (getCurStageBeeCoinsAllocated() == 0) {
        setCurStageBeeCoinsAllocated(rewardSchedule_.drawAllotment());
    }
    return remainingBeeCoins(getCurStageBeeCoinsAllocated(), getCurStageBeeCoinsRewarded());
}

int ChallengeManager::getCurStageBeeCoinsAllocated() const {
    return settings().getIntegerForKey(kAllocatedKey, 0);
}
void ChallengeManager::setCurStageBeeCoinsAllocated(int coins) {
    store(kAllocatedKey, coins);
}
int ChallengeManager::getCurStageBeeCoinsRewarded() const {
    return settings().getIntegerForKey(kRewardedKey, 0);
}
void ChallengeManager::setCurStageBeeCoinsRewarded(int coins) {
    store(kRewardedKey, coins);
}
bool ChallengeManager::getCurWeekChallengesStarted() const {
    return settings().getBoolForKey(kStartedKey, false);
}
void ChallengeManager::setCurWeekChallengesStarted(bool started) {
    store(kStartedKey, started);
}
// Raised by checkPuzzlesAvailability on a week change and kept in the store, so it survives a
// restart until it is set to false.
bool ChallengeManager::isExclaMarkEnabled() const {
    return settings().getBoolForKey(kExclaKey, false);
}
void ChallengeManager::setExclaMarkEnabled(bool enabled) {
    store(kExclaKey, enabled);
}
