#include "engine/backend/headless/TestDriver.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/backend/headless/FakeHttpTransport.h"
#include "engine/backend/headless/HeadlessAudio.h"
#include "engine/backend/headless/HeadlessRenderer.h"
#include "engine/backend/headless/RecordingJavaBridge.h"
#include "engine/backend/headless/RecordingPlatform.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/script/NodeSearch.h"
#include "engine/script/TouchGesture.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/JavaBridge.h"
#include "engine/services/Platform.h"
#include "engine/services/Random.h"
#include "engine/services/SettingsStore.h"
#include "engine/text/FontAtlasCache.h"

namespace engine {

namespace {

constexpr float kDesignWidth = 800;
constexpr int kFramesPerSecond = 60;

std::string makeTemporaryDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "combwork-driver-XXXXXX").string();
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

// Destroys every engine service that keeps state between runs, in an order in
// which nothing calls into a service already gone: the HTTP client (and with it
// a transport thread that could still post replies) before the director whose
// queue receives them; scenes (which may still use the game's singletons)
// before those singletons.
void destroyEngineServices(const std::function<void()>& onReset) {
    HttpClient::destroyInstance();
    Director::resetInstance();
    if (onReset) {
        onReset();
    }
    // The game's teardown may have reached for the client again.
    HttpClient::destroyInstance();
    FontAtlasCache::destroyInstance();
    SettingsStore::destroyInstance();
    FileUtils::destroyInstance();
}

}  // namespace

TestDriver::TestDriver() : TestDriver(Options{}) {}

TestDriver::TestDriver(Options options)
    : options_(std::move(options)), clock_(options_.startTimeMs) {
    dataDir_ = options_.dataDir;
    if (dataDir_.empty()) {
        dataDir_ = makeTemporaryDirectory();
        ownsDataDir_ = true;
    }
    if (options_.searchPaths.empty()) {
        options_.searchPaths = {COMBWORK_ASSET_DIR};
    }
    // The device: it outlives restarts of the app.
    auto platform = std::make_unique<RecordingPlatform>();
    platform->setLanguageCode(options_.languageCode);
    platform_ = platform.get();
    setPlatform(std::move(platform));
    auto bridge = std::make_unique<RecordingJavaBridge>();
    javaBridge_ = bridge.get();
    setJavaBridge(std::move(bridge));
    auto audio = std::make_unique<HeadlessAudio>();
    audio_ = audio.get();
    AudioEngine::setBackend(std::move(audio));
    setWallClock(&clock_);
    setMonotonicClock(&clock_.monotonic());

    destroyEngineServices(options_.onReset);
    startApp();
}

TestDriver::~TestDriver() {
    tearDownApp();
    AudioEngine::setBackend(nullptr);
    setJavaBridge(nullptr);
    setPlatform(nullptr);
    setWallClock(nullptr);
    setMonotonicClock(nullptr);
    if (ownsDataDir_ && !dataDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
}

void TestDriver::startApp() {
    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths(options_.searchPaths);
    files->setWritablePath(dataDir_);
    SettingsStore::getInstance()->setStorageDirectory(dataDir_);
    setRandomSeed(options_.randomSeed);

    Director* director = Director::getInstance();
    auto renderer = std::make_unique<HeadlessRenderer>();
    renderer_ = renderer.get();
    director->setRenderer(std::move(renderer));
    const RefPtr<View> view = View::create("Combwork", options_.frameSize);
    view->setDesignResolutionSize(kDesignWidth, options_.frameSize.height,
                                  ResolutionPolicy::FixedWidth);
    director->setOpenGLView(view.get());

    std::unique_ptr<HttpTransport> transport;
    if (options_.makeHttpTransport) {
        transport = options_.makeHttpTransport();
    } else {
        transport = std::make_unique<FakeHttpTransport>();
    }
    fakeHttp_ = dynamic_cast<FakeHttpTransport*>(transport.get());
    HttpClient::getInstance()->setTransport(std::move(transport));

    if (options_.makeApplication) {
        application_ = options_.makeApplication();
        launched_ = application_ && application_->launch();
    } else if (options_.makeFirstScene) {
        const RefPtr<Scene> scene = options_.makeFirstScene();
        launched_ = scene != nullptr;
        if (scene) {
            director->runWithScene(scene.get());
        }
    }
    runFrame();
}

// The application goes first: its destructor may still talk to the audio engine.
void TestDriver::tearDownApp() {
    application_.reset();
    launched_ = false;
    destroyEngineServices(options_.onReset);
    renderer_ = nullptr;
    fakeHttp_ = nullptr;
}

void TestDriver::restart() {
    tearDownApp();
    startApp();
}

// The clocks read whole milliseconds of frames × 1000/60, counted in
// integers so that it never drifts however long a test runs.
void TestDriver::runFrame() {
    const int64_t before = static_cast<int64_t>(frames_) * 1000 / kFramesPerSecond;
    ++frames_;
    const int64_t after = static_cast<int64_t>(frames_) * 1000 / kFramesPerSecond;
    clock_.advanceMs(after - before);
    Director::getInstance()->mainLoop(kFrameSec);
    // Background decodes finish before the next frame, so a load completes on
    // the frame after it was asked for, however busy the machine is.
    Director::getInstance()->getTextureCache()->waitForDecodes();
}

void TestDriver::advance(float seconds) {
    // The allowance keeps 0.5 s from becoming 31 frames through float rounding.
    advanceFrames(static_cast<int>(std::ceil(seconds * kFramesPerSecond - 1e-3)));
}

void TestDriver::advanceFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        runFrame();
    }
}

bool TestDriver::tap(const Node* node) {
    if (node == nullptr) {
        return false;
    }
    tap(worldCentreOf(*node));
    return true;
}

bool TestDriver::tap(const std::string& name) {
    return tap(find(name));
}

void TestDriver::tap(Vec2 point) {
    TouchGesture gesture = TouchGesture::tap(point);
    while (!gesture.step(kFrameSec)) {
        runFrame();
    }
}

void TestDriver::drag(Vec2 from, Vec2 to, float seconds) {
    TouchGesture gesture = TouchGesture::drag(from, to, seconds);
    while (!gesture.step(kFrameSec)) {
        runFrame();
    }
}

void TestDriver::pressBack() {
    pressBackKey();
}

void TestDriver::enterBackground() {
    if (Application* app = Application::getInstance()) {
        app->applicationDidEnterBackground();
    }
}

void TestDriver::enterForeground() {
    if (Application* app = Application::getInstance()) {
        app->applicationWillEnterForeground();
    }
}

Scene* TestDriver::getRunningScene() {
    return Director::getInstance()->getRunningScene();
}

Node* TestDriver::find(const std::string& name, std::optional<int> tag) {
    return findVisibleNode(getRunningScene(), name, tag);
}

std::vector<Node*> TestDriver::findAll(const std::string& name) {
    return findVisibleNodes(getRunningScene(), name);
}

ScriptRunner::State TestDriver::runScript(ScriptRunner& runner, float maxSeconds) {
    const auto maxFrames = static_cast<uint64_t>(std::ceil(maxSeconds * kFramesPerSecond));
    for (uint64_t frame = 0;; ++frame) {
        const ScriptRunner::State state = runner.update(kFrameSec);
        if (state != ScriptRunner::State::Running || frame == maxFrames) {
            return state;
        }
        runFrame();
    }
}

}  // namespace engine
