#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/RecordingPlatform.h"
#include "engine/events/EventDispatcher.h"
#include "engine/services/JavaBridge.h"
#include "platform/desktop/DesktopJavaLayer.h"
#include "tests/game/scenes/ScreenTest.h"

// The whole game headless with the desktop's stand-in of the Java layer in
// place of the recording Java bridge (so the driver's Java recorder is not
// used here), on the driver's data dir. Notifications are recorded.
class DesktopLayerTest : public ScreenTest {
  protected:
    static constexpr const char* kVersion = "3.1.4";
    static constexpr const char* kStorePage = "https://store.example/combwork";
    static constexpr const char* kSupport = "help@example.com";

    void SetUp() override { start(); }

    void start() {
        launch();
        installLayer();
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            "custom_event", [this](engine::EventCustom* event) {
                heard.emplace_back(static_cast<const char*>(event->getUserData()));
            });
    }
    // A new stand-in on the same data dir, as at the next start of the game.
    void installLayer() const {
        engine::setJavaBridge(std::make_unique<DesktopJavaLayer>(
            DesktopJavaLayer::Options{driver->getDataDir(), kVersion, kStorePage, kSupport}));
    }
    [[nodiscard]] const std::vector<std::string>& openedUrls() const {
        return driver->platform().openedURLs();
    }

    std::vector<std::string> heard;
};
