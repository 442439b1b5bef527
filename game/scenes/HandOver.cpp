#include "game/scenes/HandOver.h"

#include <string>

#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "game/play/GameScene.h"

namespace {

engine::RefPtr<engine::Scene> standIn(const std::string& screen) {
    auto scene = engine::Scene::create();
    scene->setName(screen + "_stand_in");
    scene->addChild(engine::LayerColor::create(engine::Color4B(249, 201, 14, 255)));
    return scene;
}

}  // namespace

engine::RefPtr<engine::Scene> createHomeScreen() { return standIn("home"); }
engine::RefPtr<engine::Scene> createConsentScreen(bool /*fromSettings*/) { return standIn("consent"); }
engine::RefPtr<engine::Scene> createLevelsScreen() { return standIn("levels"); }
engine::RefPtr<engine::Scene> createStagesScreen(int /*level*/) { return standIn("stages"); }
engine::RefPtr<engine::Scene> createChallengesScreen() { return standIn("challenges"); }
engine::RefPtr<engine::Scene> createGameScreen(const GameConfig& config) { return GameScene::createScene(config); }
engine::RefPtr<engine::Scene> createStageCompleteScreen(const GameConfig& /*config*/) {
    return standIn("stage_complete");
}
engine::RefPtr<engine::Scene> createLevelCompleteScreen(int /*level*/) { return standIn("level_complete"); }
