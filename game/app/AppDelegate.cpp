#include "game/app/AppDelegate.h"

#include <cstdio>
#include <memory>

#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/WebView.h"
#include "game/app/FontFallbacks.h"
#include "game/app/PlatformBridge.h"
#include "game/scenes/SplashScene.h"

namespace {

std::unique_ptr<AppDelegate>& owner() {
    static std::unique_ptr<AppDelegate> app;
    return app;
}

}  // namespace

void combworkMain(void* /*platformEnv*/) {
    std::fprintf(stderr, "D/main: Combwork native start\n");
    owner() = std::make_unique<AppDelegate>();
}

AppDelegate* currentAppDelegate() {
    return owner().get();
}

void destroyAppDelegate() {
    owner().reset();
}

AppDelegate::AppDelegate() {
    installPlatformBridge();
}

AppDelegate::~AppDelegate() {
    engine::AudioEngine::end();
}

void AppDelegate::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    attrs.multisamplingCount = 0;
    engine::View::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    if (!director->getOpenGLView()) {
        director->setOpenGLView(engine::View::create("Combwork", {kDesignWidth, kDesignHeight}));
    }
    director->getOpenGLView()->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                                       engine::ResolutionPolicy::FixedWidth);
    director->setContentScaleFactor(kContentScaleFactor);
    director->setAnimationInterval(kFrameIntervalSec);
    director->setDisplayStats(false);
    // The game names its fonts by their original file names; the table maps them
    // to the files shipped.
    engine::FileUtils::getInstance()->loadFilenameLookupDictionaryFromFile(kFilenameLookupFile);
    installFontFallbacks();
    // What a web page that cannot be fetched says instead, in the consent screen's font.
    engine::WebView::setMessageFont("fonts/Roboto-Bold.ttf");
    // Android recreates its activity while the engine lives on: the new
    // splash then takes the place of whatever runs instead of stacking on it.
    auto splash = SplashScene::createScene();
    if (director->getSceneStackSize() > 0) {
        director->replaceScene(splash.get());
    } else {
        director->runWithScene(splash.get());
    }
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::pauseAll();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::resumeAll();
}
