/*
 * Turns each request for a screen into a call of that scene class's createScene with the arguments
 * unchanged, which keeps the scene headers together here and lets two screens lead to each other
 * without an include cycle.
 */
#include "game/scenes/HandOver.h"

#include "engine/scene/Scene.h"
#include "game/play/GameScene.h"
#include "game/scenes/ChallengesScene.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/LangSelectScene.h"
#include "game/scenes/LevelCompleteScene.h"
#include "game/scenes/LevelsScene.h"
#include "game/scenes/PrivacyScene.h"
#include "game/scenes/StageCompleteScene.h"
#include "game/scenes/StagesScene.h"

// HomeScene::createScene gives null when its init fails, and the null is passed on as it is.
engine::RefPtr<engine::Scene> createHomeScreen() {
    return HomeScene::createScene();
}
engine::RefPtr<engine::Scene> createConsentScreen(bool fromSettings) {
    return PrivacyScene::createScene(fromSettings);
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
engine::RefPtr<engine::Scene> createLevelCompleteScreen(int level) {
    return LevelCompleteScene::createScene(level);
}
// As with the home screen, a failed init reaches the caller as null.
engine::RefPtr<engine::Scene> createLanguageScreen() {
    return LangSelectScene::createScene();
}
