#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/headless/VirtualClock.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/script/BuiltinCommands.h"
#include "engine/script/ScriptRunner.h"

namespace engine {

class Application;
class FakeHttpTransport;
class HeadlessAudio;
class HeadlessRenderer;
class HttpTransport;
class Node;
class RecordingJavaBridge;
class RecordingPlatform;
class Scene;

// Runs an application (or a first scene) headless the way tests need it:
// a settings directory of its own, the build's assets, a fixed random seed,
// virtual wall and monotonic clocks that move with the frames, and recorders
// in place of the device (renderer, audio, platform, Java bridge, by default a fake HTTP
// transport). Frames are 1/60 s; the driver runs them only when asked.
//
// The constructor starts the app and runs its first frame. restart() tears the
// app down (application object, director with its scenes, caches and timers,
// HTTP client, settings store, file utilities, and the game's singletons
// through Options::onReset) and starts it again on the same data directory:
// values the game did not flush are lost, as when the process is killed. The
// recorders and the clock are the device: they live on across restarts. The
// destructor tears everything down and removes a data directory it created,
// leaving no engine singleton behind. One driver at a time; main thread only.
class TestDriver {
  public:
    static constexpr float kFrameSec = 1.0f / 60.0f;
    // 2025-01-01 00:00 UTC.
    static constexpr int64_t kDefaultStartTimeMs = 1735689600000;

    struct Options {
        // The application to launch, made anew at each start; when empty,
        // makeFirstScene's scene is run instead.
        std::function<std::unique_ptr<Application>()> makeApplication;
        std::function<RefPtr<Scene>()> makeFirstScene;
        // Destroys the game's singletons; called at every teardown, after the
        // director is gone (the game's resetGameServices).
        std::function<void()> onReset;
        // A real transport (or another fake); empty means a FakeHttpTransport.
        std::function<std::unique_ptr<HttpTransport>()> makeHttpTransport;

        // Window size in pixels; the design is 800 wide, the height follows.
        Size frameSize{800, 1280};
        // Empty: the build's asset directory.
        std::vector<std::string> searchPaths;
        // Empty: a fresh temporary directory, removed by the destructor.
        std::string dataDir;
        uint32_t randomSeed = 1;
        int64_t startTimeMs = kDefaultStartTimeMs;
        std::string languageCode = "en";
    };

    TestDriver();
    explicit TestDriver(Options options);
    ~TestDriver();
    TestDriver(const TestDriver&) = delete;
    TestDriver& operator=(const TestDriver&) = delete;

    // --- time ----------------------------------------------------------------------------
    // Runs frames of 1/60 s until at least `seconds` have passed (none for 0).
    void advance(float seconds);
    void advanceFrames(int frames);
    // Frames run since the driver was made (restarts included).
    [[nodiscard]] uint64_t getFrameCount() const { return frames_; }

    // --- input (design points) -------------------------------------------------------------
    // Finger down on the node's centre, one frame, finger up. False (and no
    // touch) when the node is null.
    bool tap(const Node* node);
    // tap(find(name)).
    bool tap(const std::string& name);
    void tap(Vec2 point);
    // Finger down, moved every frame for `seconds`, lifted on `to`.
    void drag(Vec2 from, Vec2 to, float seconds = kDefaultDragSec);
    // The back key, pressed and released.
    static void pressBack();
    // What the operating system does when the app is hidden and shown again.
    static void enterBackground();
    static void enterForeground();

    // --- the scene -------------------------------------------------------------------------
    [[nodiscard]] static Scene* getRunningScene();
    // The first visible running node of the running scene with the name (and
    // tag), searched level by level (NodeSearch.h); null when there is none.
    [[nodiscard]] static Node* find(const std::string& name, std::optional<int> tag = {});
    [[nodiscard]] static std::vector<Node*> findAll(const std::string& name);

    // --- scripts ---------------------------------------------------------------------------
    // Steps a loaded runner and runs a frame after each step until it ends, or
    // `maxSeconds` of frames have run (it is then still Running).
    ScriptRunner::State runScript(ScriptRunner& runner, float maxSeconds = 600);

    // --- recorders -------------------------------------------------------------------------
    [[nodiscard]] HeadlessRenderer& renderer() const { return *renderer_; }
    [[nodiscard]] HeadlessAudio& audio() const { return *audio_; }
    [[nodiscard]] RecordingPlatform& platform() const { return *platform_; }
    [[nodiscard]] RecordingJavaBridge& javaBridge() const { return *javaBridge_; }
    // Null when Options::makeHttpTransport made another kind.
    [[nodiscard]] FakeHttpTransport* fakeHttp() const { return fakeHttp_; }
    VirtualClock& clock() { return clock_; }

    [[nodiscard]] Application* getApplication() const { return application_.get(); }
    // False when the application's launch reported failure.
    [[nodiscard]] bool isLaunched() const { return launched_; }
    [[nodiscard]] const std::string& getDataDir() const { return dataDir_; }

    void restart();

  private:
    void startApp();
    void tearDownApp();
    void runFrame();

    Options options_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    VirtualClock clock_;
    uint64_t frames_ = 0;
    std::unique_ptr<Application> application_;
    bool launched_ = false;

    // Owned by the engine's service slots; the driver only keeps them in view.
    HeadlessRenderer* renderer_ = nullptr;
    HeadlessAudio* audio_ = nullptr;
    RecordingPlatform* platform_ = nullptr;
    RecordingJavaBridge* javaBridge_ = nullptr;
    FakeHttpTransport* fakeHttp_ = nullptr;
};

}  // namespace engine
