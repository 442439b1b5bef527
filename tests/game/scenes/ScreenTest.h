#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Director.h"
#include "engine/backend/headless/HeadlessAudio.h"
#include "engine/backend/headless/RecordingJavaBridge.h"
#include "engine/backend/headless/TestDriver.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameManager.h"
#include "game/app/GameServices.h"
#include "game/ui/CLabel.h"

// The whole game, headless, on a window of the test's size: the splash loads
// the real sheets and hands over; the test then opens the screen it looks at
// through GameManager::loadScene, as the game does. The first-puzzle tutorial
// counts as finished unless the test says otherwise.
class ScreenTest : public ::testing::Test {
  protected:
    struct Launch {
        engine::Size frame{800, 1280};
        bool tutorialsCompleted = true;
        // What the device reports as its language.
        std::string deviceLanguage = "en";
        // Runs on the fresh data directory before the application starts.
        std::function<void()> beforeStart = nullptr;
    };

    void launch() { launch(Launch()); }
    void launch(const Launch& how) {
        engine::TestDriver::Options options;
        options.frameSize = how.frame;
        options.languageCode = how.deviceLanguage;
        options.searchPaths = {COMBWORK_ASSET_DIR};
        options.onReset = resetGameServices;
        options.makeApplication = [how] {
            // The five font names the game asks for, as the desktop maps them.
            engine::FileUtils::getInstance()->loadFilenameLookupDictionaryFromFile(
                "filenameLookup.plist");
            engine::SettingsStore* store = engine::SettingsStore::getInstance();
            store->setBoolForKey("tutorials_completed", how.tutorialsCompleted);
            store->flush();
            if (how.beforeStart) {
                how.beforeStart();
            }
            return std::make_unique<AppDelegate>();
        };
        driver = std::make_unique<engine::TestDriver>(options);
        // The sheets decode on worker threads in real time, whatever the frames do.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!GameManager::getInstance()->splashFinished &&
               std::chrono::steady_clock::now() < giveUp) {
            driver->advanceFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(GameManager::getInstance()->splashFinished);
        driver->advance(kFadeSec);
    }

    void TearDown() override { driver.reset(); }

    // Replaces the running screen through the game's fade and waits it out.
    template <class Screen>
    Screen* show(engine::RefPtr<Screen> screen) {
        GameManager::getInstance()->loadScene(screen.get());
        driver->advance(kFadeSec);
        return dynamic_cast<Screen*>(driver->getRunningScene());
    }

    template <class Screen>
    Screen* running() const {
        return dynamic_cast<Screen*>(driver->getRunningScene());
    }

    // Waits for a screen change the game started (the 0.25 s fade).
    void waitForFade() const { driver->advance(kFadeSec); }

    // Sound effect names played since the last clear, in order.
    std::vector<std::string> sounds() const {
        std::vector<std::string> names;
        for (const std::string& path : driver->audio().playedPaths()) {
            const size_t slash = path.rfind('/');
            const size_t dot = path.rfind('.');
            names.push_back(path.substr(slash + 1, dot - slash - 1));
        }
        return names;
    }
    bool played(const std::string& name) const {
        const std::vector<std::string> names = sounds();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    void clearRecords() const {
        driver->audio().clear();
        driver->javaBridge().clearCalls();
    }
    std::vector<engine::RecordingJavaBridge::Call> javaCalls(const std::string& method) const {
        return driver->javaBridge().callsTo(method);
    }
    // The text argument of each call to `method`.
    std::vector<std::string> javaTextArgs(const std::string& method) const {
        std::vector<std::string> texts;
        for (const auto& call : javaCalls(method)) {
            texts.push_back(call.args.empty() ? "" : call.args.front().asString());
        }
        return texts;
    }

    static bool showsFrame(const engine::Node* node, const std::string& frame) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite && sprite->getSpriteFrame() &&
               sprite->getSpriteFrame() ==
                   engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }

    static bool hasChildShowing(const engine::Node* node, const std::string& frame) {
        for (const auto& child : node->getChildren()) {
            if (showsFrame(child, frame)) {
                return true;
            }
        }
        return false;
    }
    // A shine sweeps inside a clipping child.
    static bool hasShine(const engine::Node* node) {
        for (const auto& child : node->getChildren()) {
            if (dynamic_cast<const engine::ClippingNode*>(child.get()) != nullptr) {
                return true;
            }
        }
        return false;
    }
    // The first label among the node's children (a stage cell's number), or null.
    static const CLabel* numberOn(const engine::Node* node) {
        for (const auto& child : node->getChildren()) {
            if (const auto* label = dynamic_cast<const CLabel*>(child.get())) {
                return label;
            }
        }
        return nullptr;
    }

    // The node's bounding box in screen points.
    static engine::Rect worldBox(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        const engine::Vec2 low = node->getParent()->convertToWorldSpace(box.origin);
        const engine::Vec2 high =
            node->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
        return {low, engine::Size(high.x - low.x, high.y - low.y)};
    }

    static constexpr float kFadeSec = 0.3f;

    std::unique_ptr<engine::TestDriver> driver;
};
