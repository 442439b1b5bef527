#include "game/services/SyncManager.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/app/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/services/HttpClient.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/SettingsWriteGroup.h"
#include "game/app/AppConfig.h"
#include "game/app/GameManager.h"
#include "game/app/PlatformPort.h"
#include "game/content/ChallengeManager.h"
#include "game/content/LevelManager.h"
#include "game/content/TimeStamp.h"
#include "game/services/CloudSaveReply.h"
#include "game/services/CloudSaveRequests.h"

namespace {

constexpr const char* kFbIdKey = "fb_id";
constexpr const char* kLastUpdatedTimeKey = "last_updated_time";
constexpr const char* kReadPath = "/getData";
constexpr const char* kWritePath = "/saveData";
constexpr const char* kOwedUploadKey = "waitForNetworkTime";
constexpr float kNetworkTimeCheckSec = 1.0f;

std::unique_ptr<SyncManager>& instance() {
    static std::unique_ptr<SyncManager> manager;
    return manager;
}

engine::SettingsStore& settings() {
    return *engine::SettingsStore::getInstance();
}

engine::Scheduler& scheduler() {
    return *engine::Director::getInstance()->getScheduler();
}

// The credentials travel in every request, so never over plain HTTP.
bool isHttpsAddress(const std::string& url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() < kScheme.size()) {
        return false;
    }
    for (size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) {
            return false;
        }
    }
    return true;
}

std::vector<int> campaignStages() {
    const LevelManager* levels = LevelManager::getInstance();
    std::vector<int> stages(size_t(std::max(0, levels->getTotalLevelsCount())));
    for (size_t level = 0; level < stages.size(); ++level) {
        stages[level] = levels->getTotalStagesCount(int(level));
    }
    return stages;
}

void applySavedLevel(const SavedLevel& saved) {
    LevelManager* levels = LevelManager::getInstance();
    const int levelCount = levels->getTotalLevelsCount();
    if (saved.level < levelCount) {
        levels->setLastUnlockedLevel(saved.level);
        levels->setLastUnlockedStage(saved.stage);
        return;
    }
    // Every level done: reached the way play reaches it, by advancing past
    // the last stage of the last level (advancing to stage 0 there would
    // count one more level done).
    const int lastLevel = levelCount - 1;
    levels->setLastUnlockedLevel(lastLevel);
    levels->setLastUnlockedStage(levels->getTotalStagesCount(lastLevel));
}

}  // namespace

SyncManager* SyncManager::getInstance() {
    if (!instance()) {
        instance() = std::make_unique<SyncManager>();
    }
    return instance().get();
}

void SyncManager::destroyInstance() {
    instance().reset();
}

SyncManager::SyncManager() {
    if (platformPort().isFBLogined()) {
        fbId_ = settings().getStringForKey(kFbIdKey, "");
    }
    lastUpdatedTime_ =
        parseTimeStamp(settings().getStringForKey(kLastUpdatedTimeKey, "0")).value_or(0);
}

SyncManager::~SyncManager() {
    if (engine::Director::hasInstance()) {
        scheduler().unscheduleAllForTarget(this);
    }
}

void SyncManager::setFBId(const std::string& id) {
    fbId_ = id;
    settings().setStringForKey(kFbIdKey, id);
    settings().flush();
}

void SyncManager::init() {
    if (!fbId_.empty() && !syncInitialized_) {
        readSavedProgressFromServer();
    }
}

void SyncManager::readSavedProgressFromServer() {
    if (!fbId_.empty()) {
        sendToServer(kReadPath, kReadTag, false, cloudSaveReadBody(fbId_));
    }
}

void SyncManager::writeLocalProgressToServer(bool force) {
    if (fbId_.empty() || !(force || syncInitialized_)) {
        return;
    }
    const ChallengeManager* challenges = ChallengeManager::getInstance();
    if (!challenges->getNetworkTimeLoaded()) {
        owe(force);
        return;
    }
    const std::string now = std::to_string(challenges->getEpochTimeNow());
    const LevelManager* levels = LevelManager::getInstance();
    const LocalProgress progress{fbId_,
                                 GameManager::getInstance()->getCoins(),
                                 {levels->getLastUnlockedLevel(), levels->getLastUnlockedStage()},
                                 now,
                                 platformPort().getAppVersion(),
                                 platformPort().getPlatform()};
    if (!sendToServer(kWritePath, kWriteTag, true, cloudSaveWriteBody(progress))) {
        return;
    }
    // Stored at once, without waiting for the reply; lastUpdatedTime_ keeps
    // the value loaded, so that a later read in this process compares with it.
    settings().setStringForKey(kLastUpdatedTimeKey, now);
    settings().flush();
}

// The network time is not there yet. Without waiting for it, the merge's
// forced upload would be lost for the whole process (and with it every
// ordinary upload, which waits for a completed exchange); so the upload is
// owed and sent, with the state of that moment, once the time has come.
void SyncManager::owe(bool force) {
    owedUploadForced_ = owedUploadForced_ || force;
    if (uploadOwed_) {
        return;
    }
    uploadOwed_ = true;
    scheduler().schedule([this](float) { sendOwedUpload(); }, this, kNetworkTimeCheckSec,
                         engine::kRepeatForever, 0.0f, false, kOwedUploadKey);
}

void SyncManager::sendOwedUpload() {
    if (!ChallengeManager::getInstance()->getNetworkTimeLoaded()) {
        return;
    }
    scheduler().unschedule(kOwedUploadKey, this);
    const bool force = owedUploadForced_;
    uploadOwed_ = false;
    owedUploadForced_ = false;
    writeLocalProgressToServer(force);
}

bool SyncManager::sendToServer(const char* path, const char* tag, bool forWrite,
                               const std::string& body) {
    const AppConfig& config = appConfig();
    if (!isHttpsAddress(config.cloudSaveUrl)) {
        return false;
    }
    auto request = engine::HttpRequest::create();
    request->setUrl(config.cloudSaveUrl + path);
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setHeaders(cloudSaveHeaders(forWrite, config.cloudSaveUser, config.cloudSavePassword));
    request->setRequestData(body);
    request->setTag(tag);
    // A reply that comes after this instance is gone (tests, a second start)
    // finds nobody to answer.
    request->setResponseCallback([this, alive = std::weak_ptr<const bool>(alive_)](
                                     engine::HttpClient* client, engine::HttpResponse* response) {
        if (!alive.expired()) {
            onResponseFromServer(client, response);
        }
    });
    engine::HttpClient::getInstance()->send(request);
    return true;
}

void SyncManager::onResponseFromServer(engine::HttpClient* /*client*/,
                                       engine::HttpResponse* response) {
    if (response == nullptr || !response->isSucceed()) {
        return;
    }
    const std::string body = response->getResponseDataString();
    const std::string& tag = response->getHttpRequest()->getTag();
    if (tag == kReadTag) {
        onCompletedRead(body);
    } else if (tag == kWriteTag) {
        onCompletedWrite(body);
    }
}

void SyncManager::onCompletedWrite(const std::string& /*body*/) {
    syncInitialized_ = true;
}

void SyncManager::onCompletedRead(const std::string& body) {
    const std::optional<CloudSaveReply> reply = parseCloudSaveReply(body, campaignStages());
    if (!reply) {
        return;
    }
    if (!reply->hasMembers) {
        writeLocalProgressToServer(true);
        return;
    }
    if (reply->forceUpdateProgress.value_or(false)) {
        writeServerProgressToLocal(*reply);
        return;
    }
    if (reply->lastUpdatedTime) {
        if (*reply->lastUpdatedTime > lastUpdatedTime_) {
            writeServerProgressToLocal(*reply);
        } else if (*reply->lastUpdatedTime < lastUpdatedTime_) {
            writeLocalProgressToServer(true);
        } else {
            syncInitialized_ = true;
        }
    }
}

// Field by field: the server copy replaces what it carries, and the whole of
// it is one write of the settings.
void SyncManager::writeServerProgressToLocal(const CloudSaveReply& reply) {
    const engine::SettingsWriteGroup oneWrite;
    if (reply.coins) {
        GameManager::getInstance()->setCoins(*reply.coins);
    }
    if (reply.lvl) {
        applySavedLevel(*reply.lvl);
    }
    if (reply.lastUpdatedTime) {
        lastUpdatedTime_ = *reply.lastUpdatedTime;
        settings().setStringForKey(kLastUpdatedTimeKey, reply.lastUpdatedTimeText);
        settings().flush();
    }
    syncInitialized_ = true;
}
