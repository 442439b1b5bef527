/*
 * Exercises the static audio front end through a headless backend that records calls instead of
 * making sound. A test installs the backend, makes its calls and then reads the recorded events
 * back. The last test leaves the backend out, to show what callers get without one.
 */
#include "engine/services/AudioEngine.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/backend/headless/HeadlessAudio.h"
#include "engine/services/FileUtils.h"

namespace engine {
namespace {

class AudioEngineTest : public testing::Test {
  protected:
    void SetUp() override {
        // The content is no real audio; the tests need only files that exist, with a search path
        // leading to them.
        dir.write("soundFiles/Hex_Click.mp3", "mp3");
        dir.write("soundFiles/Hex_Coins.mp3", "mp3");
        FileUtils::getInstance()->addSearchPath(dir.path());
    }
    void TearDown() override {
        // The backend and the file service are shared by the whole process, so both are cleared
        // before the next test starts.
        AudioEngine::setBackend(nullptr);
        FileUtils::destroyInstance();
    }

    HeadlessAudio& installHeadless() {
        auto backend = std::make_unique<HeadlessAudio>();
        // The reference is taken before ownership moves to the engine. It stays valid until the
        // backend is replaced, which TearDown does.
        HeadlessAudio& ref = *backend;
        AudioEngine::setBackend(std::move(backend));
        return ref;
    }

    TempDir dir;
};

TEST_F(AudioEngineTest, PlaysGetIncreasingIdsAndMissingFilesTheErrorValue) {
    HeadlessAudio& audio = installHeadless();
    const int first = AudioEngine::play2d("soundFiles/Hex_Click.mp3");
    const int second = AudioEngine::play2d("soundFiles/Hex_Click.mp3", true, 0.5f);
    const int missing = AudioEngine::play2d("soundFiles/Nope.mp3");
    const int third = AudioEngine::play2d("soundFiles/Hex_Coins.mp3");

    EXPECT_GE(first, 0);
    EXPECT_GT(second, first);
    EXPECT_GT(third, second);
    EXPECT_EQ(missing, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(audio.playedPaths(),
              (std::vector<std::string>{"soundFiles/Hex_Click.mp3", "soundFiles/Hex_Click.mp3",
                                        "soundFiles/Hex_Coins.mp3"}));
    // Events also hold the failed play, unlike the list of played paths: index 1 is the looped
    // play and index 2 the missing file, with play id -1.
    const HeadlessAudio::Event& looped = audio.events()[1];
    EXPECT_TRUE(looped.loop);
    EXPECT_EQ(looped.volume, 0.5f);
    EXPECT_EQ(looped.playId, second);
    EXPECT_EQ(audio.events()[2].playId, -1);
}

TEST_F(AudioEngineTest, PreloadReportsWhetherTheFileExists) {
    HeadlessAudio& audio = installHeadless();
    std::vector<bool> results;
    AudioEngine::preload("soundFiles/Hex_Click.mp3", [&](bool ok) { results.push_back(ok); });
    AudioEngine::preload("soundFiles/Nope.mp3", [&](bool ok) { results.push_back(ok); });
    AudioEngine::preload("soundFiles/Hex_Coins.mp3");

    // The third preload has no callback, so there are two results but three recorded events.
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_EQ(audio.events().size(), 3u);
    EXPECT_EQ(audio.events()[1].call, HeadlessAudio::Call::Preload);
    EXPECT_EQ(audio.events()[1].path, "soundFiles/Nope.mp3");
}

TEST_F(AudioEngineTest, PauseResumeStopAndEndAreRecorded) {
    HeadlessAudio& audio = installHeadless();
    AudioEngine::pauseAll();
    EXPECT_TRUE(audio.isPaused());
    AudioEngine::resumeAll();
    EXPECT_FALSE(audio.isPaused());
    AudioEngine::stopAll();
    AudioEngine::end();

    std::vector<HeadlessAudio::Call> calls;
    for (const auto& event : audio.events()) {
        calls.push_back(event.call);
    }
    using Call = HeadlessAudio::Call;
    EXPECT_EQ(calls,
              (std::vector<Call>{Call::PauseAll, Call::ResumeAll, Call::StopAll, Call::End}));
}

TEST_F(AudioEngineTest, WithoutBackendNothingPlays) {
    // Starts as true so that only a callback reporting failure can make the check pass.
    bool loaded = true;
    AudioEngine::preload("soundFiles/Hex_Click.mp3", [&](bool ok) { loaded = ok; });
    EXPECT_FALSE(loaded);
    EXPECT_EQ(AudioEngine::play2d("soundFiles/Hex_Click.mp3"), AudioEngine::INVALID_AUDIO_ID);
    AudioEngine::pauseAll();
    AudioEngine::end();
}

}  // namespace
}  // namespace engine
