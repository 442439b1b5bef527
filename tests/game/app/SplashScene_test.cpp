/*
 * Launches the real application headless and watches the splash from start-up to hand-over:
 * services started, images and sounds requested, sheets registered, then the home or consent
 * screen shown. launch() builds the app, optionally after a hook that prepares settings, images or
 * observers, and frames are then stepped until GameManager's splashFinished flag is set. The
 * screen that follows is looked at after a further advance(1), not on the hand-over frame itself.
 */
#include "game/scenes/SplashScene.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/app/Director.h"
#include "engine/backend/headless/FakeHttpTransport.h"
#include "engine/backend/headless/HeadlessAudio.h"
#include "engine/backend/headless/RecordingPlatform.h"
#include "engine/backend/headless/TestDriver.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameManager.h"
#include "game/app/GameServices.h"
#include "game/content/LevelManager.h"

namespace {

class SplashSceneTest : public ::testing::Test {
  protected:
    // beforeLaunch runs inside makeApplication, ahead of the AppDelegate constructor, so what it
    // stores or hooks up is in place before the app object exists. The lambda holds its own copy,
    // so it does not depend on the parameter's lifetime.
    void launch(std::function<void()> beforeLaunch = {}) {
        engine::TestDriver::Options options;
        options.makeApplication = [beforeLaunch] {
            if (beforeLaunch) {
                beforeLaunch();
            }
            return std::make_unique<AppDelegate>();
        };
        options.onReset = resetGameServices;
        options.searchPaths = {COMBWORK_ASSET_DIR};
        driver = std::make_unique<engine::TestDriver>(options);
    }
    // Runs frames until the splash has handed over (or gives up after 10 s).
    void untilHandOver() {
        // The flag is tested before each frame, so the loop stops right after the one that sets
        // it. Giving up raises no failure here; the caller's own checks have to catch it.
        for (int i = 0; i < 600 && !GameManager::getInstance()->splashFinished; ++i) {
            driver->advanceFrames(1);
        }
    }
    std::string runningSceneName() const {
        engine::Scene* scene = driver->getRunningScene();
        // Without a running scene the name is empty, so a comparison fails instead of reading
        // through a null pointer.
        return scene ? scene->getName() : "";
    }
    // The consent screen opened at start-up: the terms come first.
    void expectTermsPage() const {
        EXPECT_EQ(runningSceneName(), "consent");
        EXPECT_NE(driver->find("terms_accept"), nullptr);
        EXPECT_EQ(driver->find("accept"), nullptr);
    }
    // Every frame named in the seven sheet descriptions is registered.
    static bool allSheetsRegistered() {
        // The expected names come from the plists themselves, so a frame added to one of these
        // sheets needs no change here. A sheet without frames counts as a failure; its empty loop
        // would otherwise pass.
        for (int i = 1; i <= 7; ++i) {
            const std::string plist = "pListFiles/game-assets-" + std::to_string(i) + ".plist";
            const engine::ValueMap sheet = engine::FileUtils::getInstance()->getValueMapFromFile(
                engine::FileUtils::getInstance()->fullPathForFilename(plist));
            const auto frames = sheet.find("frames");
            if (frames == sheet.end() || frames->second.asValueMap().empty()) {
                return false;
            }
            for (const auto& [name, frame] : frames->second.asValueMap()) {
                if (!engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
                    return false;
                }
            }
        }
        return true;
    }
    void TearDown() override { driver.reset(); }

    std::unique_ptr<engine::TestDriver> driver;
};

TEST_F(SplashSceneTest, StartsTheServicesCountsTheSessionAndPreloadsSounds) {
    launch();
    // Two frames are enough for the services, the session count and all 16 preloads; the splash
    // need not finish.
    driver->advanceFrames(2);
    EXPECT_EQ(GameManager::getInstance()->getUserSession(), 1);
    EXPECT_GT(LevelManager::getInstance()->getTotalLevelsCount(), 0);
    ASSERT_NE(driver->fakeHttp(), nullptr);
    EXPECT_FALSE(driver->fakeHttp()->started().empty());  // the weekly challenges ask for the time
    int preloads = 0;
    for (const auto& event : driver->audio().events()) {
        preloads += event.call == engine::HeadlessAudio::Call::Preload ? 1 : 0;
    }
    EXPECT_EQ(preloads, 16);
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("quillfen.png"),
              nullptr);
}

// The decodes take longest, so they are under way before the sounds load.
TEST_F(SplashSceneTest, AsksForEveryImageBeforeTheFirstSoundLoads) {
    // Stays empty until a preload is heard, which tells "no preload at all" from "no image
    // pending".
    std::optional<size_t> imagesAskedForAtFirstPreload;
    launch([&imagesAskedForAtFirstPreload] {
        auto* audio = dynamic_cast<engine::HeadlessAudio*>(engine::AudioEngine::getBackend());
        ASSERT_NE(audio, nullptr);
        // Installed from the launch hook because the first preload already happens within
        // launch(); an observer set afterwards would miss it.
        audio->setObserver(
            [&imagesAskedForAtFirstPreload](const engine::HeadlessAudio::Event& event) {
                // The count is taken at the first preload; later ones find the optional filled and
                // leave it alone.
                if (event.call == engine::HeadlessAudio::Call::Preload &&
                    !imagesAskedForAtFirstPreload) {
                    imagesAskedForAtFirstPreload =
                        engine::Director::getInstance()->getTextureCache()->getPendingCount();
                }
            });
    });
    // The observer writes to a local of this test, while the driver lives on until TearDown(), so
    // it is removed before that local goes out of scope.
    driver->audio().setObserver({});
    ASSERT_TRUE(imagesAskedForAtFirstPreload.has_value());
    EXPECT_EQ(*imagesAskedForAtFirstPreload, 8u);
}

TEST_F(SplashSceneTest, HandsOverOnlyOnceEveryTextureArrivedAndEverySheetIsRegistered) {
    launch();
    // Gives the final check its meaning: sheets registered from the start would pass it whatever
    // the splash did.
    EXPECT_FALSE(allSheetsRegistered());
    // Checked at the end of the very frame that hands over.
    bool sheetsAtHandOver = false;
    // Sampled after each frame, so the last value belongs to the frame that set splashFinished. A
    // sheet registered one frame too late leaves it false.
    for (int i = 0; i < 600 && !GameManager::getInstance()->splashFinished; ++i) {
        driver->advanceFrames(1);
        sheetsAtHandOver = allSheetsRegistered();
    }
    ASSERT_TRUE(GameManager::getInstance()->splashFinished);
    EXPECT_TRUE(sheetsAtHandOver);
    // The texture is looked up by its full path, hence the detour through FileUtils.
    EXPECT_NE(engine::Director::getInstance()->getTextureCache()->getTextureForKey(
                  engine::FileUtils::getInstance()->fullPathForFilename("pngFiles/star_burst.png")),
              nullptr);
    driver->advance(1);
    EXPECT_NE(driver->find("play"), nullptr);  // the home screen's main menu
}

// The desktop starts the decodes before it makes the window: the splash takes
// them over and hands over just the same.
TEST_F(SplashSceneTest, TakesOverTheImagesDecodedAhead) {
    launch([] {
        SplashScene::decodeArtAhead();
        // Waiting lets the decodes finish before the app object exists, which is the longest head
        // start they can have.
        engine::Director::getInstance()->getTextureCache()->waitForDecodes();
    });
    untilHandOver();
    ASSERT_TRUE(GameManager::getInstance()->splashFinished);
    EXPECT_TRUE(allSheetsRegistered());
    EXPECT_TRUE(driver->platform().messageBoxes().empty());
    driver->advance(1);
    EXPECT_NE(driver->find("play"), nullptr);
}

TEST_F(SplashSceneTest, AConsentRequestDuringLoadingShowsTheConsentScreen) {
    launch();
    ASSERT_FALSE(GameManager::getInstance()->splashFinished);
    // Sets the flag by hand that handlePromptConsent() sets during the splash, so this test covers
    // the splash's side alone.
    GameManager::getInstance()->consentPending = true;
    untilHandOver();
    driver->advance(1);
    expectTermsPage();
    EXPECT_FALSE(GameManager::getInstance()->consentPending);
}

TEST_F(SplashSceneTest, TermsLeftOpenByAnEarlierRunAreShownAgain) {
    // The stored show_terms is enough to bring the terms back; consentPending is not touched here.
    launch([] {
        engine::SettingsStore::getInstance()->setBoolForKey("show_terms", true);
        engine::SettingsStore::getInstance()->flush();
    });
    untilHandOver();
    driver->advance(1);
    expectTermsPage();
}

TEST_F(SplashSceneTest, BackDuringLoadingEndsTheApplication) {
    launch();
    ASSERT_FALSE(GameManager::getInstance()->splashFinished);
    driver->pressBack();
    // The request to end takes effect within the next frame, without waiting for the loading to
    // finish.
    driver->advanceFrames(1);
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

}  // namespace
