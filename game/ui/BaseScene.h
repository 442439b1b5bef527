#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {
class ImageView;
class Widget;
}  // namespace engine

// Something on the popup overlay that the back key closes (popups, the slide
// menu, the more-apps page).
class BackKeyDismissable {
  public:
    virtual void dismissByBackKey() = 0;

  protected:
    ~BackKeyDismissable() = default;
};

// The base of every screen but the two start-up ones: three overlays made on
// first use, the notification listener, the back key (single press after 0.4 s,
// a double press under 300 ms asks whether to quit), the tutorial hook and
// switching named widgets' touch handling in one call.
class BaseScene : public engine::Scene {
  public:
    ~BaseScene() override;
    void onEnter() override;
    void onExit() override;
    bool init() override;

    virtual void onClick(engine::Node* sender);
    virtual void onNewCustomEvent(const std::string& name);
    virtual void onBackButtonPressed(float dt);
    virtual void showTutorial();

    engine::ImageView* getPopupOverlay();
    engine::ImageView* getMsgOverlay();
    engine::ImageView* getTutorialOverlay();
    // Finds each named widget anywhere below (children first, level by level)
    // and switches its touch handling; unknown names are skipped.
    void setTouchEnabled(const std::vector<std::string>& names, bool enabled);

    const engine::Size& getVisibleSize() const { return visibleSize; }
    int getScreenHeightType() const { return screenHeightType; }

    static constexpr float kSinglePressDelaySec = 0.4f;
    static constexpr int64_t kDoublePressMs = 299;

  protected:
    BaseScene() = default;
    // The back key was released (after the tutorial and popup checks).
    void onBackKeyReleased();
    // Offers to quit the game: the leave popup.
    virtual void showLeavePopup();

    BaseScene* rootNode = nullptr;
    engine::ImageView* popupOverlay = nullptr;
    engine::ImageView* msgOverlay = nullptr;
    engine::ImageView* tutorialOverlay = nullptr;
    engine::Size visibleSize{800, 1280};
    int screenHeightType = 1;
    int64_t lastBackKeyTime = 0;

  private:
    engine::ImageView* makeOverlay(const char* name, int z);
};
