#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/base/Types.h"
#include "game/app/GameConfig.h"

namespace engine {
class Scene;
class SettingsStore;
}  // namespace engine

// The state every screen shares: coins, session count, cohort, tutorial flag,
// tile artwork and outline colours, the screen-shape class, a pending reward
// video, the shared scene transition and the notifications that tell live
// screens about shared changes. A singleton for the process; tests reset it
// with destroyInstance().
class GameManager {
  public:
    static GameManager* getInstance();
    static void destroyInstance();

    virtual ~GameManager() = default;
    bool init() { return true; }

    virtual bool getUserIntractionEnabled() const { return userIntractionEnabled_; }
    virtual void setUserIntractionEnabled(bool enabled) { userIntractionEnabled_ = enabled; }
    virtual GameConfig getLastPlayedGameConfig() const { return lastPlayedGameConfig_; }
    virtual void setLastPlayedGameConfig(const GameConfig& config) {
        lastPlayedGameConfig_ = config;
    }
    virtual RewardVideoParams getRewardVideoSavedParams() const { return rewardVideoSavedParams_; }
    virtual void setRewardVideoSavedParams(const RewardVideoParams& params) {
        rewardVideoSavedParams_ = params;
    }
    virtual int getGameScreenEnterCount() const { return gameScreenEnterCount_; }
    virtual void setGameScreenEnterCount(int count) { gameScreenEnterCount_ = count; }
    virtual engine::Size getBannerAdSize() const { return bannerAdSize_; }
    virtual void setBannerAdSize(const engine::Size& size) { bannerAdSize_ = size; }

    // Screen shape class 1 … 5 from the visible aspect ratio (height / width).
    int getScreenHeightType() const;
    static int screenHeightTypeForRatio(float heightOverWidth);

    // Replaces the running scene through the shared 0.25 s fade.
    void loadScene(engine::Scene* scene);

    int getCoins() const;
    void setCoins(int coins);
    // n = 0 does nothing; callers that animate coins pass notify = false and
    // announce "notif_1" when the coins arrive.
    void addCoins(int n, bool notify);

    // Dispatches "custom_event" synchronously with the name (cut to 29 characters).
    void triggerNotification(const std::string& name);

    std::string getHexSprite(int n) const;
    engine::Color3B getHexOutlineColor(int n) const;

    int getUserSession() const;
    void incrUserSession();
    int getCohortNumber();
    bool isTutorialsCompleted() const;
    void setTutorialCompleted();

    static constexpr int kHexTypeBlocked = 22;
    static constexpr float kSceneFadeSec = 0.25f;

    // A consent screen was asked for before the splash finished.
    bool consentPending = false;
    // The splash has handed over to the next screen.
    bool splashFinished = false;

  private:
    GameManager() = default;
    static engine::SettingsStore& settings();
    static int colorIndex(int n);

    static constexpr std::array<uint32_t, 20> kHexOutlineColors = {
        0x0073C4, 0x80247C, 0x156C30, 0xC05000, 0x5B0011, 0x008271, 0x33338A,
        0x4C7800, 0x7F0000, 0x7F3000, 0x4C88B2, 0xC23EBE, 0x0F5324, 0xDC601C,
        0x8A204B, 0x209687, 0x5324C3, 0x4C7800, 0x420404, 0x7F3000};

    bool userIntractionEnabled_ = true;
    GameConfig lastPlayedGameConfig_;
    RewardVideoParams rewardVideoSavedParams_;
    int gameScreenEnterCount_ = 0;
    engine::Size bannerAdSize_;
};
