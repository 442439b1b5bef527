#pragma once

#include "engine/ui/ScrollView.h"
#include "game/ui/FavoScene.h"

namespace engine {
class Layer;
}

// This week's challenge stages as a honeycomb of numbered cells under the
// "Weekly Challenge" title and a countdown to the weekly reset; the current
// stage and completed ones start that puzzle in challenge mode. Without
// stages, only a "no challenges" text. Built from the week's progress as it
// stands when the screen is made, and made anew when a new week begins.
// Opening it clears the home screen's new-challenges mark.
class ChallengesScene : public FavoScene {
  public:
    static engine::RefPtr<ChallengesScene> createScene();
    ~ChallengesScene() override;
    bool init() override;
    void onClick(engine::Node* sender) override;
    void onNewCustomEvent(const std::string& name) override;
    void onBackButtonPressed(float dt) override;
    const char* getTypeName() const override { return "ChallengesScene"; }

    // Redraws the countdown when a number in it changed.
    void updateTimer(float dt);
    void onActionBack();

    // Null when the week has no stages.
    [[nodiscard]] engine::ScrollView* getStageArea() const { return stageArea; }
    [[nodiscard]] engine::Layer* getTimerLayer() const { return timerLayer; }

    static constexpr int kSceneTag = 7;
    static constexpr float kTimerIntervalSec = 1.0f;

  private:
    ChallengesScene() = default;

    void buildNoChallengesText();
    void buildStageArea(int stageCount);
    void buildTitleAndTimer(float innerHeight);

    engine::ScrollView* stageArea = nullptr;
    engine::Layer* timerLayer = nullptr;
    // The countdown last drawn.
    int shownDays = 0;
    int shownHours = 0;
    int shownMinutes = 0;
};
