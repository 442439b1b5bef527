#pragma once

#include "engine/ui/ListView.h"
#include "game/ui/FavoScene.h"

// Every level of the campaign as one row of a scrolling list: the level's hex
// and an emblem saying locked, unlocked (current) or completed. An open row
// leads to that level's stages. Right after a level was finished the finished
// emblem turns completed and the next level's lock opens.
class LevelsScene : public FavoScene {
  public:
    static engine::RefPtr<LevelsScene> createScene();
    ~LevelsScene() override;
    bool init() override;
    void onClick(engine::Node* sender) override;
    void onBackButtonPressed(float dt) override;
    void showTutorial() override;
    const char* getTypeName() const override { return "LevelsScene"; }

    void selectedItemEvent(engine::ListView* sender, engine::ListView::EventType type);
    void showAnimLevelComplete();
    void onActionBack();

    // Items: a top spacer, one row per level, a bottom spacer.
    engine::ListView* getLevelList() const { return levelList; }

    static constexpr int kSceneTag = 3;
    static constexpr float kRowHeight = 276;
    static constexpr float kTopSpacerHeight = 110;
    static constexpr float kHexScale = 1.79f;
    static constexpr float kTutorialDelaySec = 0.5f;

  private:
    LevelsScene() = default;
    void buildRow(engine::Widget* row, int level, int lastUnlocked, bool animationPending);
    void buildTutorial();

    engine::ListView* levelList = nullptr;
};
