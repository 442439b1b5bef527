#include "game/scenes/HandOver.h"

#include <algorithm>
#include <string>

#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "game/content/LevelManager.h"
#include "game/play/GameScene.h"
#include "game/scenes/ChallengesScene.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/LevelsScene.h"
#include "game/scenes/StageCompleteScene.h"
#include "game/scenes/StagesScene.h"

namespace {

engine::RefPtr<engine::Scene> standIn(const std::string& screen) {
    auto scene = engine::Scene::create();
    scene->setName(screen + "_stand_in");
    scene->addChild(engine::LayerColor::create(engine::Color4B(249, 201, 14, 255)));
    return scene;
}

}  // namespace

engine::RefPtr<engine::Scene> createHomeScreen() {
    return HomeScene::createScene();
}
engine::RefPtr<engine::Scene> createConsentScreen(bool /*fromSettings*/) {
    return standIn("consent");
}
engine::RefPtr<engine::Scene> createLevelsScreen() {
    return LevelsScene::createScene();
}
engine::RefPtr<engine::Scene> createStagesScreen(int level) {
    return StagesScene::createScene(level);
}
engine::RefPtr<engine::Scene> createChallengesScreen() {
    return ChallengesScene::createScene();
}
engine::RefPtr<engine::Scene> createGameScreen(const GameConfig& config) {
    return GameScene::createScene(config);
}
engine::RefPtr<engine::Scene> createStageCompleteScreen(const GameConfig& config) {
    return StageCompleteScene::createScene(config);
}
// Until the level-complete screen exists, a finished level celebrates its last
// stage; the levels screen still plays its level-complete animation.
engine::RefPtr<engine::Scene> createLevelCompleteScreen(int level) {
    GameConfig lastStage;
    lastStage.level = level;
    lastStage.stage = std::max(0, LevelManager::getInstance()->getTotalStagesCount(level) - 1);
    return StageCompleteScene::createScene(lastStage);
}
