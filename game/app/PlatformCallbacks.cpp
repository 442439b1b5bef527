/*
 * Handles what the Java layer reports back: rewards, banner size, login and the consent request.
 * Each handler updates the shared managers or saved settings and, where screens need to know,
 * sends a named notification after the state is in place.
 */
#include "game/app/PlatformCallbacks.h"

#include "engine/scene/Scene.h"
#include "engine/services/SettingsStore.h"
#include "game/app/GameManager.h"
#include "game/app/PlatformBridge.h"
#include "game/scenes/HandOver.h"
#include "game/services/SyncManager.h"

namespace {

constexpr const char* kVideoWatcherKey = "Video Watcher";
constexpr const char* kDoubleRewardType = "DOUBLE_YOUR_REWARD";

}  // namespace

void handleRewardVideoSuccess() {
    GameManager* game = GameManager::getInstance();
    const RewardVideoParams params = game->getRewardVideoSavedParams();
    // No "notif_1" is sent here; the coins are already saved when the reward notification goes
    // out.
    game->addCoins(params.coins, false);
    game->triggerNotification(params.rewardType == kDoubleRewardType ? "notif_12" : "notif_11");
    PCTrackEvent("video_ad_view", "", 1);
    PCTrackEvent("Video Ad View", "", 2);
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    // A missing key reads as true, so the first rewarded video sends this extra event and stores
    // false, which silences it afterwards.
    if (settings->getBoolForKey(kVideoWatcherKey, true)) {
        PCTrackEvent("Video Watcher", "", 2);
        settings->setBoolForKey(kVideoWatcherKey, false);
        settings->flush();
    }
}

void handleRewardCoins(int coins) {
    GameManager::getInstance()->addCoins(coins, true);
}

void handleBannerAdLoaded(int width, int height) {
    GameManager* game = GameManager::getInstance();
    // Stored before "notif_6", so listeners can read the new size from GameManager.
    game->setBannerAdSize({float(width), float(height)});
    game->triggerNotification("notif_6");
}

void handleFBLoginSuccess(const std::string& fbId) {
    SyncManager* sync = SyncManager::getInstance();
    // The id is set first, so it is in place for both the "notif_7" listeners and init.
    sync->setFBId(fbId);
    GameManager::getInstance()->triggerNotification("notif_7");
    sync->init();
    PCTrackEvent("Facebook Log In", "", 2);
}

void handlePromptConsent() {
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    settings->setBoolForKey("show_terms", true);
    settings->setBoolForKey("consent_dialog_shown", true);
    settings->flush();
    GameManager* game = GameManager::getInstance();
    // While the splash still runs, the request is only recorded in consentPending and no scene is
    // replaced.
    if (game->splashFinished) {
        game->loadScene(createConsentScreen(false));
    } else {
        game->consentPending = true;
    }
}
