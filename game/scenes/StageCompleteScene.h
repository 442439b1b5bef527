#pragma once

#include "game/app/GameConfig.h"
#include "game/ui/FavoScene.h"

// The celebration after a solved stage: star burst, bouncing title, Continue,
// and, when the stage carried bee coins, the coin with its amount and the offer
// to double it with a reward video. Leads on to the next stage, or back to the
// stage or challenge list. Keeps its own copy of the solved puzzle's config.
class StageCompleteScene : public FavoScene {
  public:
    static engine::RefPtr<StageCompleteScene> createScene(const GameConfig& config);
    ~StageCompleteScene() override;
    void onExit() override;
    bool init() override;
    void onClick(engine::Node* sender) override;
    void onNewCustomEvent(const std::string& name) override;
    void onBackButtonPressed(float dt) override;
    void showTutorial() override;
    const char* getTypeName() const override { return "StageCompleteScene"; }

    void onActionBack();
    // The reward video paid: the panel goes and twelve coins fly to the counter.
    void showDoubleCoinAnim();

    const GameConfig& getGameConfig() const { return gameConfig; }

    static constexpr int kSceneTag = 6;
    static constexpr float kTutorialDelaySec = 1;
    // The double-coin flight starts one frame after the video paid.
    static constexpr float kDoubleCoinStartSec = 0.033333335f;
    // Stages 0 … 5 of the first level never end in a full-screen ad.
    static constexpr int kAdFreeStages = 6;

  private:
    explicit StageCompleteScene(const GameConfig& config) : gameConfig(config) {}

    void addBeeCoinReward();
    void buildTutorialPanel();
    bool isFullscreenAdDue() const;

    GameConfig gameConfig;
};
