/*
 * Drops the game's singletons one after another, so pointers callers kept from
 * GameManager::getInstance or DDNAManager::create dangle and must be fetched again.
 */
#include "game/app/GameServices.h"

#include "game/app/DDNAManager.h"
#include "game/app/GameManager.h"
#include "game/content/ChallengeManager.h"
#include "game/content/LevelManager.h"
#include "game/content/PuzzleManager.h"
#include "game/play/BestFitRectManager.h"
#include "game/services/LocalizationManager.h"
#include "game/services/SoundManager.h"
#include "game/services/SyncManager.h"

// The settings store is not in this list, so saved coins and flags are still there for the rebuilt
// managers.
void resetGameServices() {
    ChallengeManager::destroyInstance();
    LevelManager::destroyInstance();
    PuzzleManager::destroyInstance();
    GameManager::destroyInstance();
    DDNAManager::destroyInstance();
    SoundManager::destroyInstance();
    LocalizationManager::destroyInstance();
    SyncManager::destroyInstance();
    BestFitRectManager::destroyInstance();
}
