#pragma once

#include "game/ui/BaseScene.h"

// The title screen: the two-colour title, the home bee, the main menu (play,
// weekly challenges), the save-progress offer and the two legal links. No top
// bar; the banner ad stays hidden while it is shown. During the first-puzzle
// tutorial only a copy of the play button reacts.
class HomeScene : public BaseScene {
  public:
    static engine::RefPtr<HomeScene> createScene();
    ~HomeScene() override;
    void onEnter() override;
    void onExit() override;
    bool init() override;
    void onClick(engine::Node* sender) override;
    void onNewCustomEvent(const std::string& name) override;
    void onBackButtonPressed(float dt) override;
    void showTutorial() override;
    const char* getTypeName() const override { return "HomeScene"; }

    // The buzz over the title's second word, every kBuzzEverySec.
    void showBuzzEffect(float dt);

    float getMenuBaseY() const { return menuBaseY; }

    static constexpr const char* kBeeImage = "pngFiles/bee_home.png";
    static constexpr float kMenuEntryHeight = 72;
    static constexpr float kBuzzEverySec = 5;
    static constexpr float kTutorialDelaySec = 1;

  protected:
    HomeScene() = default;

  private:
    void addTitle();
    engine::Node* addHomeBee(float titleY);
    void addMainMenu();
    void addSaveProgressButton(float slideDistance);
    void addLinks();
    void buildTutorial();

    // The lower edge of the main menu and of the save-progress button.
    float menuBaseY = 140;
};
