/*
 * Runs the start-up behind a logo: init() requests eight images in the background, starts the
 * services, draws the art and preloads the sounds, while the arrival or failure of each image adds
 * one to a shared counter. The call that brings the counter to its total registers the sheets'
 * frame lists, names what failed in a message box and schedules the hand-over, which picks the
 * consent or the home screen. The early decodes and the counted requests walk the same image list,
 * so its length has to match kTotalToLoad.
 */
#include "game/scenes/SplashScene.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/Platform.h"
#include "engine/services/SettingsStore.h"
#include "game/app/GameManager.h"
#include "game/content/ChallengeManager.h"
#include "game/content/LevelManager.h"
#include "game/scenes/CompletionParts.h"
#include "game/scenes/HandOver.h"
#include "game/scenes/HomeScene.h"
#include "game/services/SoundManager.h"
#include "game/services/SyncManager.h"

namespace {

const engine::Color3B kHoney{249, 201, 14};
const engine::Color3B kDarkText{68, 10, 0};
constexpr const char* kSplashSheet = "pListFiles/splash.plist";
constexpr const char* kSplashSheetImage = "pListFiles/splash.png";  // named in the sheet

// Index 3 with ".plist" gives "pListFiles/game-assets-3.plist", 30 characters, which fits the
// 48-byte buffer; snprintf would cut a longer name instead of writing past the end.
std::string sheetName(int index, const char* extension) {
    char name[48];
    std::snprintf(name, sizeof name, "pListFiles/game-assets-%d%s", index, extension);
    return name;
}

}  // namespace

engine::RefPtr<engine::Scene> SplashScene::createScene() {
    auto scene = engine::Scene::create();
    auto layer = engine::RefPtr<SplashScene>::adopt(new SplashScene());
    if (layer->init()) {
        layer->setName("splash");
        scene->addChild(layer);
    }
    return scene;
}

// Has to return exactly kTotalToLoad names, here 7 sheets + 1 burst = 8. A ninth name would let
// the hand-over start one image early; with only seven the count would never reach 8 and the
// splash would stay up.
std::vector<std::string> SplashScene::startUpImages() {
    std::vector<std::string> images;
    for (int i = 1; i <= kSheetCount; ++i) {
        images.push_back(sheetName(i, ".png"));
    }
    images.emplace_back(kStarBurstImage);
    return images;
}

// The splash's own sheet first (its first frame shows it), then what it waits
// for, then the home screen's bee (the home usually comes next).
void SplashScene::decodeArtAhead() {
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    // Stage and level complete turn the burst at about half its size or less
    // on most screens: a half-size copy made with its decode draws it cheaper.
    textures->makeHalfSizeOf(kStarBurstImage);
    // This image is not in startUpImages(), because init() registers the splash sheet directly and
    // does not count it.
    textures->decodeAhead(kSplashSheetImage);
    for (const std::string& image : startUpImages()) {
        textures->decodeAhead(image);
    }
    textures->decodeAhead(HomeScene::kBeeImage);
}

bool SplashScene::init() {
    if (!initWithColor(engine::Color4B(kHoney, 255))) {
        return false;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();

    // The decodes go first: they take longest, and the rest of the start-up
    // (services, the splash art, the sounds) runs while they do.
    loadedCount_ = 0;
    // The total and the zeroed count have to be in place before the first request, since each
    // callback compares them.
    totalToLoad_ = kTotalToLoad;
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    for (const std::string& image : startUpImages()) {
        // The name is captured by value: the list being walked is a temporary that is gone once
        // the loop ends, while the callback may run later.
        textures->addImageAsync(image, [this, image](engine::Texture2D* texture) {
            // A failed image is noted but still counted below, so missing art cannot hold up the
            // hand-over.
            if (texture == nullptr) {
                unloadable_.push_back(image);
            }
            textureLoadedCallBack(texture);
        });
    }

    LevelManager::getInstance();
    ChallengeManager::getInstance();
    GameManager::getInstance()->incrUserSession();
    SyncManager::getInstance()->init();

    // Has to come before the sprites below, which look up their frames by name in this sheet.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSplashSheet);

    // Without the logo frame the brain is skipped too, as its height on the screen is derived from
    // the logo. Loading and hand-over do not depend on either.
    auto logo = engine::Sprite::createWithSpriteFrameName("quillfen.png");
    if (logo) {
        logo->setPosition(visible.width / 2, 0.58f * visible.height);
        logo->setColor(kDarkText);
        addChild(logo);
        // On a screen 1000 high with a logo 100 high, the logo sits at 580 and the brain at 580 +
        // 150 = 730.
        addBrainAndGears(logo->getPositionY() + 1.5f * logo->getContentSize().height);
    }

    SoundManager::getInstance()->preloadSounds();
    return true;
}

// `brainY` becomes the y of the brain's own position. The gears are children of the brain, so they
// are placed in its coordinates and appear only if it does.
void SplashScene::addBrainAndGears(float brainY) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto brain = engine::Sprite::createWithSpriteFrameName("brain.png");
    if (!brain) {
        return;
    }
    // Drops the fraction so that the brain stands on a whole y: 730.6 becomes 730.
    brain->setPosition(visible.width / 2, std::trunc(brainY));
    brain->setColor(kDarkText);
    addChild(brain);
    const engine::Size size = brain->getContentSize();
    struct Gear {
        const char* frame;
        engine::Vec2 at;
        // Time for an eighth of a turn: the big gear needs 8 × 1.0 = 8 s for a full turn, the
        // small one 8 × 0.8 = 6.4 s.
        float secondsPer45;
    };
    for (const Gear& gear : {Gear{"big_gear.png", {0.75f, 0.3f}, 1.0f},
                             Gear{"small_gear.png", {0.65f, 0.625f}, 0.8f}}) {
        if (auto sprite = engine::Sprite::createWithSpriteFrameName(gear.frame)) {
            // `at` is a fraction of the brain's size: in a brain 200 × 100 the big gear sits at
            // (150, 30).
            sprite->setPosition(size.width * gear.at.x, size.height * gear.at.y);
            sprite->setColor(kHoney);
            sprite->runAction(
                engine::RepeatForever::create(engine::RotateBy::create(gear.secondsPer45, 45)));
            brain->addChild(sprite);
        }
    }
}

void SplashScene::onEnter() {
    LayerColor::onEnter();
    auto listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) {
        onKeyReleased(key, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);
}

void SplashScene::onExit() {
    LayerColor::onExit();
}

void SplashScene::onKeyReleased(engine::KeyCode key, engine::Event* /*event*/) {
    if (key == engine::KeyCode::Back) {
        engine::Director::getInstance()->end();
    }
}

// Called once per requested image, failed ones included; the lambda in init() has already recorded
// a failure, so the texture itself is not needed here. The test for equality lets just the eighth
// call through.
void SplashScene::textureLoadedCallBack(engine::Texture2D* /*texture*/) {
    ++loadedCount_;
    if (loadedCount_ != totalToLoad_) {
        return;
    }
    for (int i = 1; i <= kSheetCount; ++i) {
        const std::string sheet = sheetName(i, ".plist");
        if (!engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) {
            // Sheets join the same list after the images, so the message names failed images
            // first.
            unloadable_.push_back(sheet);
        }
    }
    reportUnloadableArt();
    // Scheduling the hand-over, instead of calling it here, keeps the scene change out of the
    // texture callback.
    scheduleOnce([this](float dt) { sheduleCallback(dt); }, 0, "splash_hand_over");
}

// Missing art would leave invisible pieces and buttons: the player is told
// which files, once, and the game goes on with what it has.
void SplashScene::reportUnloadableArt() const {
    if (unloadable_.empty()) {
        return;
    }
    std::string files;
    for (const std::string& name : unloadable_) {
        files += (files.empty() ? "" : ", ") + name;
    }
    engine::platform().messageBox("Game art cannot be loaded: " + files, "Error!");
}

// A pending consent request wins, then the stored "show_terms" setting, which reads as false when
// it was never saved; otherwise the home screen follows.
void SplashScene::sheduleCallback(float /*dt*/) {
    GameManager* game = GameManager::getInstance();
    game->splashFinished = true;
    if (game->consentPending) {
        // Cleared before the screen loads, so that one request leads to one consent screen.
        game->consentPending = false;
        game->loadScene(createConsentScreen(false));
    } else if (engine::SettingsStore::getInstance()->getBoolForKey("show_terms", false)) {
        game->consentPending = false;
        game->loadScene(createConsentScreen(false));
    } else {
        game->loadScene(createHomeScreen());
    }
}
