#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/Director.h"
#include "engine/backend/headless/TestDriver.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpTransport.h"
#include "game/app/AppDelegate.h"
#include "game/app/FontFallbacks.h"
#include "game/app/GameServices.h"
#include "game/app/PlatformBridge.h"

// The whole game headless, from its splash on: the test driver launches the
// application object on the built assets and resets the game's services on
// teardown.
inline engine::TestDriver::Options gameAppOptions() {
    engine::TestDriver::Options options;
    options.makeApplication = [] { return std::make_unique<AppDelegate>(); };
    options.onReset = resetGameServices;
    options.searchPaths = {COMBWORK_ASSET_DIR};
    return options;
}

// The game headless without its splash, for tests and benchmarks of single
// screens: the test driver with a plain first scene, files from `fixtureDir`
// before the built assets, the game's content scale, font names and sprite
// sheets loaded at once, the services connected to the bridge to the Java
// layer (the recording one), and the game's services reset on teardown. Null when
// a sheet or the font table cannot be read. HTTP goes to the driver's fake
// transport unless `makeTransport` makes another.
inline std::unique_ptr<engine::TestDriver> startHeadlessGame(
    engine::Size frame, const std::string& fixtureDir,
    std::function<std::unique_ptr<engine::HttpTransport>()> makeTransport = nullptr) {
    engine::TestDriver::Options options;
    options.makeHttpTransport = std::move(makeTransport);
    options.makeFirstScene = [] { return engine::Scene::create(); };
    options.onReset = resetGameServices;
    options.searchPaths = {fixtureDir, COMBWORK_ASSET_DIR};
    options.frameSize = frame;
    auto driver = std::make_unique<engine::TestDriver>(options);
    installPlatformBridge();
    engine::Director::getInstance()->setContentScaleFactor(2.0f);
    if (!engine::FileUtils::getInstance()->loadFilenameLookupDictionaryFromFile(
            AppDelegate::kFilenameLookupFile)) {
        return nullptr;
    }
    installFontFallbacks();
    for (int sheet = 1; sheet <= 7; ++sheet) {
        char plist[48];
        std::snprintf(plist, sizeof plist, "pListFiles/game-assets-%d.plist", sheet);
        if (!engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist)) {
            return nullptr;
        }
    }
    return driver;
}
