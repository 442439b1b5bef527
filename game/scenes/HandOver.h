#pragma once

#include "engine/base/Ref.h"
#include "game/app/GameConfig.h"

namespace engine {
class Scene;
}

// Where each screen leads. Screens ask here for the next one, so no screen
// includes another's header.
engine::RefPtr<engine::Scene> createHomeScreen();
engine::RefPtr<engine::Scene> createConsentScreen(bool fromSettings);
engine::RefPtr<engine::Scene> createLevelsScreen();
engine::RefPtr<engine::Scene> createStagesScreen(int level);
engine::RefPtr<engine::Scene> createChallengesScreen();
engine::RefPtr<engine::Scene> createGameScreen(const GameConfig& config);
engine::RefPtr<engine::Scene> createStageCompleteScreen(const GameConfig& config);
engine::RefPtr<engine::Scene> createLevelCompleteScreen(int level);
// The language screen; the slide menu pushes it over the current screen.
engine::RefPtr<engine::Scene> createLanguageScreen();
