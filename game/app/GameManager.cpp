/*
 * Keeps the state shared between screens, partly in memory and partly in the settings store.
 * Coins, session count, cohort and the tutorial flag are read from the store on each call and
 * flushed after each write, so they outlive this object. Changes are announced by name through one
 * custom event, which listeners tell apart by its text.
 */
#include "game/app/GameManager.h"

#include <cstdio>
#include <memory>

#include "engine/app/Director.h"
#include "engine/app/TransitionFade.h"
#include "engine/events/EventDispatcher.h"
#include "engine/services/Random.h"
#include "engine/services/SettingsStore.h"
#include "game/app/DDNAManager.h"
#include "game/app/PlatformPort.h"
#include "game/services/SyncManager.h"

namespace {

// These keys name values already saved on players' devices; renaming one makes its saved value
// read as the default.
constexpr const char* kCoinsKey = "user_coins_count";
constexpr const char* kSessionKey = "session_count";
constexpr const char* kCohortKey = "cohort_number";
constexpr const char* kTutorialsKey = "tutorials_completed";
constexpr size_t kNotificationBufferSize = 30;
const engine::Color3B kSceneFadeColor{102, 65, 32};
const engine::Color3B kBlockedOutlineColor{23, 23, 23};

std::unique_ptr<GameManager>& instance() {
    static std::unique_ptr<GameManager> manager;
    return manager;
}

}  // namespace

GameManager* GameManager::getInstance() {
    if (!instance()) {
        // The constructor is private, so make_unique could not call it.
        instance().reset(new GameManager());
        instance()->init();
    }
    return instance().get();
}

void GameManager::destroyInstance() {
    instance().reset();
}

engine::SettingsStore& GameManager::settings() {
    return *engine::SettingsStore::getInstance();
}

// Bounds are inclusive and tested from the tallest down, so the first match wins. A 1280 by 800
// view has ratio 1.6 and gives 2; 1920 by 1080 is about 1.78 and gives 3.
int GameManager::screenHeightTypeForRatio(float heightOverWidth) {
    if (heightOverWidth >= 2.1f) {
        return 5;
    }
    if (heightOverWidth >= 1.98f) {
        return 4;
    }
    if (heightOverWidth >= 1.62f) {
        return 3;
    }
    if (heightOverWidth >= 1.48f) {
        return 2;
    }
    return 1;
}

int GameManager::getScreenHeightType() const {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    return screenHeightTypeForRatio(visible.height / visible.width);
}

void GameManager::loadScene(engine::Scene* scene) {
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kSceneFadeSec, scene, kSceneFadeColor));
}

// Until a balance is stored, this returns the starting amount of 35 without saving it.
int GameManager::getCoins() const {
    return settings().getIntegerForKey(
        kCoinsKey, DDNAManager::create()->getGameParamInt("startingCoinAmmount"));
}

void GameManager::setCoins(int coins) {
    settings().setIntegerForKey(kCoinsKey, coins);
    settings().flush();
    triggerNotification("notif_1");
}

void GameManager::addCoins(int n, bool notify) {
    if (n == 0) {
        return;
    }
    // The new total is stored before the notification, so a listener calling getCoins sees it. For
    // a new player, adding 5 stores 35 + 5 = 40.
    settings().setIntegerForKey(kCoinsKey, getCoins() + n);
    settings().flush();
    if (notify) {
        triggerNotification("notif_1");
    }
    SyncManager::getInstance()->writeLocalProgressToServer(false);
}

void GameManager::triggerNotification(const std::string& name) {
    char buffer[kNotificationBufferSize] = {};
    // string::copy adds no terminator; the zero-filled buffer and the byte held back supply it.
    // The buffer lives on this stack frame, so a listener must copy the text if it needs it after
    // dispatch.
    name.copy(buffer, kNotificationBufferSize - 1);
    engine::EventCustom event("custom_event");
    event.setUserData(buffer);
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

// n modulo the table length, kept non-negative so no value can index outside it.
int GameManager::colorIndex(int n) {
    const int count = int(kHexOutlineColors.size());
    // With 20 colours, 20 gives 0, and -1 gives (-1 + 20) % 20 = 19; a plain remainder would stay
    // at -1.
    return (n % count + count) % count;
}

std::string GameManager::getHexSprite(int n) const {
    // The blocked type is tested first because the modulo would turn 22 into 2 and pick an
    // ordinary tile.
    const int index = n == kHexTypeBlocked ? kHexTypeBlocked : colorIndex(n);
    char name[32];
    std::snprintf(name, sizeof name, "hex_%d.png", index);
    return name;
}

engine::Color3B GameManager::getHexOutlineColor(int n) const {
    if (n == kHexTypeBlocked) {
        return kBlockedOutlineColor;
    }
    return engine::Color3B::fromRGB(kHexOutlineColors[size_t(colorIndex(n))]);
}

int GameManager::getUserSession() const {
    return settings().getIntegerForKey(kSessionKey, 0);
}

void GameManager::incrUserSession() {
    // The count is read before it is raised, so "new_player" goes out only while the stored count
    // is 0.
    const int sessions = settings().getIntegerForKey(kSessionKey, 0);
    if (sessions == 0) {
        platformPort().trackEvent("new_player", "", 1);
    }
    settings().setIntegerForKey(kSessionKey, sessions + 1);
    settings().flush();
}

int GameManager::getCohortNumber() {
    // -1 marks a cohort not yet drawn; the first call draws and saves one, and later calls return
    // the same number.
    int cohort = settings().getIntegerForKey(kCohortKey, -1);
    if (cohort == -1) {
        cohort = engine::randomInt(1, 10);
        settings().setIntegerForKey(kCohortKey, cohort);
        settings().flush();
    }
    return cohort;
}

bool GameManager::isTutorialsCompleted() const {
    return settings().getBoolForKey(kTutorialsKey, false);
}

void GameManager::setTutorialCompleted() {
    // The flag must be stored before the banner is requested, since PCShowBannerAd checks it and
    // would otherwise skip the call.
    settings().setBoolForKey(kTutorialsKey, true);
    settings().flush();
    platformPort().showBannerAd();
}
