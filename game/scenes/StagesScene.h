#pragma once

#include <vector>

#include "engine/ui/ScrollView.h"
#include "game/scenes/StageCells.h"
#include "game/ui/FavoScene.h"

// The stages of one level as a honeycomb of numbered cells: completed, current,
// carrying bee coins, or locked. The current stage and completed ones start
// that puzzle. Built from the progression as it stands when the screen is made.
class StagesScene : public FavoScene {
  public:
    static engine::RefPtr<StagesScene> createScene(int level);
    ~StagesScene() override;
    bool init() override;
    void onClick(engine::Node* sender) override;
    void onBackButtonPressed(float dt) override;
    void showTutorial() override;
    const char* getTypeName() const override { return "StagesScene"; }

    void onActionBack();

    // The number of stages in each row, top row first: greedy rows of 8 and 7
    // alternately, or of 5 on the tallest screens.
    static std::vector<int> splitIntoRows(int stageCount, int screenHeightType);

    int getLevel() const { return level; }
    engine::ScrollView* getStageArea() const { return stageArea; }

    static constexpr int kSceneTag = 4;
    static constexpr float kTutorialDelaySec = 0.5f;

  private:
    explicit StagesScene(int shownLevel) : level(shownLevel) {}

    StageLook lookOf(int stage, int lastUnlockedLevel, int lastUnlockedStage) const;
    void buildTutorial();

    const int level;
    engine::ScrollView* stageArea = nullptr;
};
