/*
 * Gives each test its own directory tree and newly made singletons, so that no settings, files or
 * recorded calls carry over from one test to the next. SetUp clears the game's services first,
 * then builds the engine services and puts the recording backends in place. Tests act through the
 * singletons and read the effects through the raw pointers kept here. TearDown clears the services
 * again before it deletes the directory.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/Director.h"
#include "engine/backend/headless/HeadlessAudio.h"
#include "engine/backend/headless/RecordingJavaBridge.h"
#include "engine/backend/headless/RecordingPlatform.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/JavaBridge.h"
#include "engine/services/Platform.h"
#include "engine/services/Random.h"
#include "engine/services/SettingsStore.h"
#include "game/app/GameServices.h"
#include "game/app/PlatformBridge.h"

// Fresh services for one test of the game's managers: settings in a temporary
// directory, files from a fixture directory first and the built assets after
// it, recording platform and Java bridge (reached through the game's bridge),
// headless audio, a fixed seed.
class ServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id separates test programs running at once, and the counter separates tests
        // within one process, so two fixtures never share a directory.
        root = std::filesystem::temp_directory_path() /
               ("combwork-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(root / "fixtures");
        std::filesystem::create_directories(root / "settings");
        resetGameServices();
        engine::Director::resetInstance();
        engine::SettingsStore::destroyInstance();
        engine::SettingsStore::getInstance()->setStorageDirectory((root / "settings").string());
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths(
            {(root / "fixtures").string(), COMBWORK_ASSET_DIR});
        auto recordingPlatform = std::make_unique<engine::RecordingPlatform>();
        // The raw pointer is taken before the move, because the unique_ptr is null afterwards; the
        // same goes for the bridge and the audio below.
        platform = recordingPlatform.get();
        engine::setPlatform(std::move(recordingPlatform));
        auto bridge = std::make_unique<engine::RecordingJavaBridge>();
        java = bridge.get();
        engine::setJavaBridge(std::move(bridge));
        installPlatformBridge();
        auto headlessAudio = std::make_unique<engine::HeadlessAudio>();
        audio = headlessAudio.get();
        engine::AudioEngine::setBackend(std::move(headlessAudio));
        engine::setRandomSeed(1);
    }

    void TearDown() override {
        resetGameServices();
        engine::Director::resetInstance();
        engine::SettingsStore::destroyInstance();
        engine::FileUtils::destroyInstance();
        // Deleted last, once the settings store and file utilities that were pointed at it are
        // gone.
        std::filesystem::remove_all(root);
    }

    void writeFixture(const std::string& name, const std::string& content) const {
        const std::filesystem::path path = root / "fixtures" / name;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the caller goes on.
        std::ofstream(path) << content;
    }

    // Forgets the in-memory settings and reads them back from the file.
    void reloadSettings() const {
        // The new store knows nothing of the test's directory, so it has to be given the same path
        // again.
        engine::SettingsStore::destroyInstance();
        engine::SettingsStore::getInstance()->setStorageDirectory((root / "settings").string());
    }

    engine::SettingsStore& settings() const { return *engine::SettingsStore::getInstance(); }

    std::filesystem::path root;
    // These three do not own their objects: ownership went to the engine in SetUp.
    engine::RecordingPlatform* platform = nullptr;
    engine::RecordingJavaBridge* java = nullptr;
    engine::HeadlessAudio* audio = nullptr;

  private:
    static int& counter() {
        static int value = 0;
        return value;
    }
};
