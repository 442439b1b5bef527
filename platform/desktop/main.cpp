// The desktop game: parses the command line, sets up files, settings, audio,
// the platform services and the window, starts the game's entry and runs the
// frame loop until the game ends or its script is over.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Director.h"
#include "engine/backend/curl/CurlHttpTransport.h"
#include "engine/backend/sdl/GLRenderer.h"
#include "engine/backend/sdl/GLSideGround.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/sdl/SdlRunLoop.h"
#include "engine/backend/sdl/SdlView.h"
#include "engine/backend/sdl/WindowPicture.h"
#include "engine/backend/web/LitehtmlWebEngine.h"
#include "engine/render/Image.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/script/ScriptRunner.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/JavaBridge.h"
#include "engine/services/SettingsStore.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/ui/WebEngine.h"
#include "game/app/AppConfig.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameServices.h"
#include "game/play/SolveCommand.h"
#include "game/scenes/SplashScene.h"
#include "game/ui/FavoScene.h"
#include "platform/desktop/DesktopJavaLayer.h"
#include "platform/desktop/DesktopOptions.h"
#include "platform/desktop/TerminationWatch.h"
#include "platform/desktop/XdgDirs.h"

namespace {

constexpr int kBadUsage = 2;
// The game is laid out for screens from 3 : 4 (height over width 1.33) to tall
// phones; a window any wider shows it in a 3 : 4 area.
constexpr float kShortestShape = 4.0f / 3.0f;
constexpr const char* kConfigFileName = "combwork.conf";

int fail(const std::string& message, int code = 1) {
    std::fprintf(stderr, "combwork: %s\n", message.c_str());
    return code;
}

// The config file (the one given, or the user's if there is one), then the
// environment on top.
bool loadConfig(const DesktopOptions& options, std::string& error) {
    std::string file = options.configFile;
    if (file.empty()) {
        const std::string dir = combworkConfigDir();
        if (!dir.empty() && std::filesystem::exists(dir + "/" + kConfigFileName)) {
            file = dir + "/" + kConfigFileName;
        }
    }
    if (!file.empty() && !appConfig().loadFile(file)) {
        error = "cannot read the config file " + file;
        return false;
    }
    appConfig().applyEnvironment();
    return true;
}

bool setUpFiles(const DesktopOptions& options, std::string& error) {
    const std::string assets =
        options.assetsDir.empty() ? COMBWORK_DEFAULT_ASSET_DIR : options.assetsDir;
    if (!std::filesystem::is_directory(assets)) {
        error = "no assets at " + assets + " (build them, or pass --assets DIR)";
        return false;
    }
    const std::string dataDir = options.dataDir.empty() ? combworkDataDir() : options.dataDir;
    std::error_code problem;
    std::filesystem::create_directories(dataDir, problem);
    if (dataDir.empty() || problem) {
        error = "cannot make the data directory '" + dataDir + "'";
        return false;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({assets});
    files->setWritablePath(dataDir);
    engine::SettingsStore::getInstance()->setStorageDirectory(dataDir);
    return true;
}

// The window as shown, read back, as a PNG.
engine::ScreenshotHook screenshotHook(engine::GLRenderer& renderer, const engine::SdlView& view,
                                      const engine::GLSideGround* sides) {
    return [&renderer, &view, sides](const std::string& path, std::string& error) {
        engine::Image frame;
        if (!engine::readWindowPicture(renderer, view, sides, frame)) {
            error = "no frame has been drawn yet";
            return false;
        }
        if (!frame.saveToPNG(path)) {
            error = "cannot write " + path;
            return false;
        }
        return true;
    };
}

// Beside the game on a wide window, the ground of the in-game screens: their
// colour and honeycomb tile, which they show at one image pixel per design
// point with its first row two visible heights up (a screen-sized sprite
// scaled by the content scale 2 from its lower-left corner).
std::unique_ptr<engine::GLSideGround> makeSideGround(std::string& error) {
    engine::SideGroundLook look;
    look.color = FavoScene::kGroundColor;
    look.imagePath =
        engine::FileUtils::getInstance()->fullPathForFilename(FavoScene::kGroundTileImage);
    look.imageOpacity = FavoScene::kGroundTileOpacity;
    look.imagePixelsPerPoint = 1;
    look.firstRowInVisibleHeights = 2;
    return engine::GLSideGround::create(look, error);
}

// Everything the game and the engine keep, in an order in which nothing
// calls into a service already gone; the window (and its GL context) last.
// Values a failed flush kept in memory get one more try first.
void tearDown() {
    engine::SettingsStore::getInstance()->flush();
    destroyAppDelegate();
    engine::HttpClient::destroyInstance();
    engine::Director::resetInstance();
    resetGameServices();
    engine::HttpClient::destroyInstance();
    engine::FontAtlasCache::destroyInstance();
    engine::SettingsStore::destroyInstance();
    engine::FileUtils::destroyInstance();
    engine::AudioEngine::setBackend(nullptr);
    engine::setPlatform(nullptr);
    engine::setWebEngine(nullptr);
    engine::setJavaBridge(nullptr);
}

// A second game on the same data would write over the first one's progress.
bool isAlreadyRunning() {
    if (engine::SettingsStore::getInstance()->ownsStorageDirectory()) {
        return false;
    }
    // Video up first, so that the message can show as a box and not only on stderr.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    const std::string message = "Combwork is already running (its data is in " +
                                engine::SettingsStore::getInstance()->getStorageDirectory() + ").";
    engine::platform().messageBox(message, "Combwork");
    return true;
}

// From the termination watch's thread: a quit event ends the loop, and wakes it
// when it sleeps on events.
void pushQuitEvent() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

int run(const DesktopOptions& options, TerminationWatch& watch) {
    std::string error;
    if (!loadConfig(options, error) || !setUpFiles(options, error)) {
        return fail(error);
    }
    const bool scripted = !options.scriptFile.empty();
    engine::ScriptRunner runner;
    if (scripted) {
        registerGameScriptCommands(runner);
        if (!runner.loadFile(options.scriptFile)) {
            return fail(runner.getError(), kBadUsage);
        }
    }

    auto platform = std::make_unique<engine::SdlPlatform>(!scripted);
    engine::SdlPlatform& platformRef = *platform;
    engine::setPlatform(std::move(platform));
    if (isAlreadyRunning()) {
        tearDown();
        return 1;
    }
    // Sounds load on a thread of their own; their answers come on the main thread.
    auto audio = std::make_unique<engine::SdlAudio>();
    engine::SdlAudio& audioRef = *audio;
    audio->setMainThreadPoster(
        [scheduler = engine::Director::getInstance()->getScheduler()](std::function<void()> work) {
            scheduler->performFunctionInMainThread(std::move(work));
        });
    engine::AudioEngine::setBackend(std::move(audio));
    engine::HttpClient::getInstance()->setTransport(std::make_unique<engine::CurlHttpTransport>(
        engine::CurlHttpTransport::Options{appConfig().caFile}));
    engine::setWebEngine(std::make_unique<engine::LitehtmlWebEngine>());
    engine::setJavaBridge(std::make_unique<DesktopJavaLayer>(DesktopJavaLayer::Options{
        engine::SettingsStore::getInstance()->getStorageDirectory(), COMBWORK_VERSION,
        appConfig().storePageUrl, appConfig().supportEmail}));

    // The game's entry, then the context attributes it asks for, then a
    // window made with them, installed before launching so the game uses it.
    combworkMain(nullptr);
    AppDelegate* app = currentAppDelegate();
    app->initGLContextAttrs();
    // Making the window and its context takes a while; the splash's images
    // decode meanwhile. Video starts before the decode threads do: starting it
    // may fork a helper (D-Bus's launcher when there is no session bus), and a
    // child forked while other threads allocate can wait forever on their lock.
    // (Should it fail, making the view says why.)
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SplashScene::decodeArtAhead();
    engine::RefPtr<engine::SdlView> view =
        engine::SdlView::create("Combwork", options.windowWidth, options.windowHeight, true, error);
    if (!view) {
        tearDown();
        return fail("cannot open a window: " + error);
    }
    view->setShortestShape(kShortestShape);
    platformRef.setParentWindow(view->getWindow());
    view->getInput().setFocusChangesLifecycle(!scripted);
    std::unique_ptr<engine::GLRenderer> renderer = engine::GLRenderer::create(error);
    if (!renderer) {
        tearDown();
        return fail("cannot draw with this OpenGL: " + error);
    }
    engine::GLRenderer& rendererRef = *renderer;
    // Without it a wide window just shows black beside the game.
    std::unique_ptr<engine::GLSideGround> sideGround = makeSideGround(error);
    if (!sideGround) {
        fail("the window's sides stay black: " + error);
    }
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(view.get());
    director->setRenderer(std::move(renderer));
    director->setDrawOnlyWhenChanged(true);
    runner.setScreenshotHook(screenshotHook(rendererRef, *view, sideGround.get()));

    if (!app->applicationDidFinishLaunching()) {
        tearDown();
        return fail("the game did not start");
    }

    engine::RunLoopOptions loopOptions;
    loopOptions.sideGround = sideGround.get();
    loopOptions.fixedStep = options.fixedStep;
    loopOptions.printStats = options.stats;
    if (scripted) {
        loopOptions.beforeFrame = [&runner, director](float frameSec) {
            const engine::ScriptRunner::State state = runner.update(frameSec);
            if (state != engine::ScriptRunner::State::Running) {
                director->end();
            }
        };
        loopOptions.beforeFrameQuietTime = [&runner] { return runner.getQuietTime(); };
    }
    engine::SdlRunLoop loop(*view, rendererRef, loopOptions);
    loop.run();
    // Closing the sound device would wait for its last buffers to play out.
    audioRef.endAtExit();
    watch.loopEnded();
    if (scripted) {
        runner.gameEnded();
    }

    const int code = scripted ? runner.exitCode() : 0;
    if (scripted && code != 0) {
        fail(runner.getError());
    }
    sideGround = nullptr;
    tearDown();
    view = nullptr;
    return code;
}

}  // namespace

int main(int argc, char* argv[]) {
    DesktopOptions options;
    std::string error;
    if (!parseDesktopOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "combwork: %s\n", error.c_str());
        return kBadUsage;
    }
    if (options.help) {
        std::fputs(desktopUsage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("combwork %s\n", COMBWORK_VERSION);
        return 0;
    }
    // Ours, not SDL's: SDL's handlers only queue a quit event, which a busy
    // game never reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    TerminationWatch watch({pushQuitEvent, [] {
                                engine::SettingsStore::getInstance()->flushFromAnotherThread(
                                    std::chrono::seconds(1));
                            }});
    // No SDL_Quit: the window is gone and audio closed by now, and closing
    // video would unload the GL driver (see SdlView).
    const int code = run(options, watch);
    return watch.getSignal() != 0 ? 128 + watch.getSignal() : code;
}
