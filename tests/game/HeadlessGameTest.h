#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/backend/headless/HeadlessAudio.h"
#include "engine/backend/headless/RecordingJavaBridge.h"
#include "engine/backend/headless/RecordingPlatform.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"
#include "tests/game/HeadlessGame.h"

// A headless game for tests of screens and widgets (HeadlessGame.h), with a
// fixture directory searched before the built assets; the game's services are
// reset around every test. Frames are the driver's 1/60 s.
class HeadlessGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fixtures =
            std::filesystem::temp_directory_path() /
            ("combwork-play-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(fixtures);
        start({800, 1280});
    }

    void TearDown() override {
        driver.reset();
        std::filesystem::remove_all(fixtures);
    }

    // (Re)starts the game on a window of `frame` pixels; fixtures written so far stay.
    void start(engine::Size frame) {
        driver.reset();  // one driver at a time: the old one goes first
        driver = startHeadlessGame(frame, fixtures.string(), makeTransport);
        ASSERT_NE(driver, nullptr)
            << "the sprite sheets or the font table of " << COMBWORK_ASSET_DIR;
    }

    void writeFixture(const std::string& name, const std::string& content) const {
        const std::filesystem::path path = fixtures / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << content;
    }
    // The puzzle of a global stage number (1 is level 0, stage 0).
    void writePuzzle(int globalStage, const std::string& json) const {
        writeFixture("puzzleFiles/set/" + std::to_string(globalStage) + ".json", json);
    }

    // Runs `scene` in place of the current one and lets it settle for `seconds`.
    template <class SceneType>
    SceneType* show(const engine::RefPtr<SceneType>& scene, float seconds = 0.6f) {
        engine::Director::getInstance()->replaceScene(scene.get());
        driver->advance(seconds);
        return scene.get();
    }
    // A plain scene in the running one's place (the old one exits).
    void leave() { show(engine::Scene::create(), 0.1f); }

    [[nodiscard]] engine::Scene* runningScene() const { return driver->getRunningScene(); }
    void advance(float seconds) const { driver->advance(seconds); }

    static engine::Vec2 worldCentre(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    // Names of the sound effects played so far ("soundFiles/NAME.mp3" → NAME).
    [[nodiscard]] std::vector<std::string> sounds() const {
        std::vector<std::string> names;
        for (const auto& event : driver->audio().events()) {
            if (event.call == engine::HeadlessAudio::Call::Play) {
                const std::string& path = event.path;
                const size_t start = path.rfind('/') + 1;
                names.push_back(path.substr(start, path.size() - start - 4));
            }
        }
        return names;
    }
    void forgetSounds() const { driver->audio().clear(); }
    [[nodiscard]] size_t countSound(const std::string& name) const {
        const std::vector<std::string> played = sounds();
        return size_t(std::count(played.begin(), played.end(), name));
    }

    // The first string argument of every call of a Java method.
    [[nodiscard]] std::vector<std::string> javaCalls(const std::string& method) const {
        std::vector<std::string> firstArgs;
        for (const auto& call : driver->javaBridge().callsTo(method)) {
            firstArgs.push_back(call.args.empty() ? std::string() : call.args.front().asString());
        }
        return firstArgs;
    }

    // One finger on the screen, in design points; it stays down until lifted.
    class Finger {
      public:
        explicit Finger(engine::Vec2 at) : touch_(engine::Touch::create(nextId()++, at)) {
            events()->dispatchTouchBegan(touch_.get());
        }
        void moveTo(engine::Vec2 at) {
            touch_->moveTo(at);
            events()->dispatchTouchMoved(touch_.get());
        }
        void moveBy(engine::Vec2 delta) { moveTo(touch_->getLocation() + delta); }
        void lift() { events()->dispatchTouchEnded(touch_.get()); }
        void cancel() { events()->dispatchTouchCancelled(touch_.get()); }

      private:
        static engine::EventDispatcher* events() {
            return engine::Director::getInstance()->getEventDispatcher();
        }
        static int& nextId() {
            static int id = 1;
            return id;
        }
        engine::RefPtr<engine::Touch> touch_;
    };

    std::filesystem::path fixtures;
    // Set before start() for HTTP through another transport than the driver's fake.
    std::function<std::unique_ptr<engine::HttpTransport>()> makeTransport;
    std::unique_ptr<engine::TestDriver> driver;

  private:
    static int& counter() {
        static int value = 0;
        return value;
    }
};
