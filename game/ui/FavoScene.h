#pragma once

#include "game/ui/BaseScene.h"

namespace engine {
class Layer;
}
class Bee;
class CLabel;

// The base of every in-game screen: tiled background on brown ground, the top
// bar with back, menu and the live coin counter (with its bee and shine), the
// content layer the concrete screen fills, the black band behind the banner
// ad, and the earn-coin animation after a reward video paid out.
class FavoScene : public BaseScene {
  public:
    ~FavoScene() override;
    void onEnter() override;
    void onExit() override;
    bool init() override;
    void onClick(engine::Node* sender) override;
    void onNewCustomEvent(const std::string& name) override;

    void onBannerAdUpdated();
    void showEarnCoinAnim(int coins);
    void setBannerFrameVisible(bool visible);

    engine::Layer* getContentLayer() const { return contentLayer; }
    engine::Layer* getNavBar() const { return navBar; }
    CLabel* getCoinsLabel() const { return coinsLabel; }
    Bee* getBee() const { return bee; }
    float getTopBarHeight() const { return topBarHeight; }
    float getBannerAreaHeight() const { return bannerAreaHeight; }

    static constexpr float kWiggleFirstSec = 6;
    static constexpr float kWiggleEverySec = 5;
    // The ground behind the screens: a brown with the honeycomb tile over it.
    static constexpr engine::Color3B kGroundColor{102, 65, 32};
    static constexpr const char* kGroundTileImage = "pngFiles/bg_tile.png";
    static constexpr uint8_t kGroundTileOpacity = 165;

  protected:
    FavoScene() = default;

    engine::Layer* contentLayer = nullptr;
    engine::Layer* navBar = nullptr;
    CLabel* coinsLabel = nullptr;
    Bee* bee = nullptr;
    float topBarHeight = 175;
    float bannerAreaHeight = 120;

  private:
    void buildBackground();
    void buildTopBar();
    void swallowTouchesOn(engine::Node* bar);
    void buildCoinCounter(float buttonsY);
};
