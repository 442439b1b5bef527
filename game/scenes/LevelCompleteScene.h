#pragma once

#include "game/ui/FavoScene.h"

// The celebration after the last stage of a level: it pays the level bonus the
// moment it is built (the top bar shows it when the coin flight lands), shows
// the star burst, the bouncing title and the coin with the bonus, and leads
// back to the levels screen, which then plays its own level-complete
// animation. Every way out requests a full-screen ad. It has no tutorial.
class LevelCompleteScene : public FavoScene {
  public:
    static engine::RefPtr<LevelCompleteScene> createScene(int level);
    ~LevelCompleteScene() override;
    void onExit() override;
    bool init() override;
    void onClick(engine::Node* sender) override;
    void onBackButtonPressed(float dt) override;
    const char* getTypeName() const override { return "LevelCompleteScene"; }

    void onActionBack();

    int getLevel() const { return level; }

    static constexpr int kSceneTag = 5;
    static constexpr int kLevelBonus = 25;
    // The coins leave once the title, the coin and Continue have popped in.
    static constexpr float kCoinFlightStartSec = 1.3666667f;

  private:
    explicit LevelCompleteScene(int completedLevel) : level(completedLevel) {}

    // 0-based index of the level just completed.
    int level;
    int levelBonus = kLevelBonus;
};
