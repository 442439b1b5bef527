// A screen with nothing moving on the desktop's own frame loop: a shown
// window with the game's context, the GL renderer keeping its frames in the
// window, the sound device open as the game opens it (one effect loaded), and
// a scene of the game's art and text with no action and no timer but the one
// that ends the run. Every screen of the game has something moving (the top
// bar's glisten at least), so this is the yardstick for what a still one
// costs: the loop should sleep through it.
//
//   still_screen ASSET_DIR SECONDS [WIDTHxHEIGHT]
//
// scripts/bench measures its CPU share as it does the game's screens.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/Director.h"
#include "engine/backend/sdl/GLRenderer.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlRunLoop.h"
#include "engine/backend/sdl/SdlView.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/text/Label.h"

namespace {

constexpr float kDesignWidth = 720;
constexpr float kDesignHeight = 1280;

int fail(const std::string& what) {
    std::fprintf(stderr, "still_screen: %s\n", what.c_str());
    return 1;
}

// Null when the art or the font is not in the asset folder.
engine::RefPtr<engine::Scene> stillScene(const engine::Size& design) {
    auto tile = engine::Sprite::create("pngFiles/bg_tile.png");
    auto bee = engine::Sprite::create("pngFiles/bee_home.png");
    auto title = engine::Label::createWithTTF("Nothing moves", "fonts/Dosis-Bold.otf", 48);
    if (!tile || !bee || !title) {
        return nullptr;
    }
    auto scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create({250, 206, 92, 255}, design.width, design.height));
    tile->setPosition(design.width / 2, design.height / 2);
    scene->addChild(tile);
    bee->setPosition(design.width / 2, design.height / 2);
    scene->addChild(bee);
    title->setPosition(design.width / 2, design.height * 0.8f);
    scene->addChild(title);
    return scene;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return fail("usage: still_screen ASSET_DIR SECONDS [WIDTHxHEIGHT]");
    }
    const double seconds = std::atof(argv[2]);
    int width = 800;
    int height = 1280;
    if (argc > 3 && std::sscanf(argv[3], "%dx%d", &width, &height) != 2) {
        return fail("the window is WIDTHxHEIGHT");
    }
    if (seconds <= 0 || width <= 0 || height <= 0) {
        return fail("SECONDS and the window's size must be positive");
    }
    engine::FileUtils::getInstance()->setSearchPaths({std::filesystem::absolute(argv[1]).string()});

    std::string error;
    auto view = engine::SdlView::create("still screen", width, height, true, error);
    if (!view) {
        return fail(error);
    }
    auto renderer = engine::GLRenderer::create(error);
    if (!renderer) {
        return fail(error);
    }
    engine::GLRenderer& gl = *renderer;
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(view.get());
    director->setRenderer(std::move(renderer));
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                  engine::ResolutionPolicy::FixedWidth);
    director->setAnimationInterval(1.0 / 60);

    auto audio = std::make_unique<engine::SdlAudio>();
    engine::SdlAudio& sound = *audio;
    engine::AudioEngine::setBackend(std::move(audio));
    sound.preload("soundFiles/Hex_Click.mp3", {});

    auto scene = stillScene(view->getDesignResolutionSize());
    if (!scene) {
        return fail(std::string("no art or font of the game in ") + argv[1]);
    }
    scene->scheduleOnce([](float) { engine::Director::getInstance()->end(); }, float(seconds),
                        "end");
    director->runWithScene(scene);
    engine::SdlRunLoop(*view, gl, {}).run();

    engine::AudioEngine::setBackend(nullptr);
    engine::Director::resetInstance();
    engine::FontAtlasCache::destroyInstance();
    view = nullptr;
    return 0;
}
