/*
 * Runs small scripts against a live headless scene and checks the frames they take, the state and
 * error they end in, and what reached the scene. The fixture builds the scene and gathers clicks,
 * touches and log notes; run() loads a script and lets the driver play it to its end. Tests that
 * need to look between frames call update() on the runner themselves. Errors are compared as whole
 * strings, so the wording and the line number are part of what is checked.
 */
#include "engine/script/ScriptRunner.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/backend/headless/TestDriver.h"
#include "engine/scene/Scene.h"
#include "engine/script/ScriptArguments.h"
#include "engine/ui/Widget.h"
#include "tests/engine/TouchRecorder.h"
#include "tests/engine/services/TempDir.h"

namespace engine {
namespace {

using State = ScriptRunner::State;
using Code = TouchRecorder::Code;

// Two buttons named "button" (tags 1 and 2), a "pad" that records touches and
// keys, and a node "late" that appears half a second in.
class ScriptRunnerTest : public testing::Test {
  protected:
    ScriptRunnerTest() {
        TestDriver::Options options;
        options.makeFirstScene = [this] {
            auto scene = Scene::create();
            addButton(scene, 1, {250, 330});
            addButton(scene, 2, {250, 530});
            auto pad = Node::create();
            pad->setName("pad");
            pad->setPosition(100, 700);
            pad->setContentSize({400, 400});
            recorder.attach(pad);
            scene->addChild(pad);
            // Half a second is 30 frames at 60 a second; the expect tests below choose their
            // limits on either side of it.
            scene->scheduleOnce(
                [scene = scene.get()](float) {
                    auto late = Node::create();
                    late->setName("late");
                    scene->addChild(late);
                },
                0.5f, "late");
            return scene;
        };
        driver = std::make_unique<TestDriver>(options);
        runner.setLogSink([this](const std::string& note) { notes.push_back(note); });
    }

    void addButton(Scene* scene, int tag, Vec2 centre) {
        auto button = Widget::create();
        button->setName("button");
        button->setTag(tag);
        button->setPosition(centre);
        button->setContentSize({100, 60});
        button->setTouchEnabled(true);
        button->addClickEventListener(
            [this, tag](Widget*) { clicks.push_back("button#" + std::to_string(tag)); });
        scene->addChild(button);
    }

    // Loads and runs the script; the frames it took.
    uint64_t run(const std::string& script) {
        // A failed load is reported but does not stop the helper, which has to return a count.
        // Scripts that are meant to be rejected therefore call load() directly.
        EXPECT_TRUE(runner.load(script)) << runner.getError();
        // Counts the difference, so frames the driver has already run do not enter the result.
        const uint64_t before = driver->getFrameCount();
        driver->runScript(runner);
        return driver->getFrameCount() - before;
    }

    // The order matters: members are destroyed in reverse, so the recorder and the lists that the
    // callbacks write to outlive the driver and the runner.
    TouchRecorder recorder;
    std::vector<std::string> clicks;
    std::vector<std::string> notes;
    std::unique_ptr<TestDriver> driver;
    ScriptRunner runner;
};

// One rejected script and the exact error it must give. The line number in the error counts
// comments and blanks too.
struct BadLine {
    const char* script;
    const char* error;
};

class ScriptLoadErrorTest : public ScriptRunnerTest, public testing::WithParamInterface<BadLine> {};

// A bad line anywhere rejects the whole script at load time, before a command has run. The runner
// then stays Empty, reports exit code 1, and further updates do not start anything.
TEST_P(ScriptLoadErrorTest, RejectsTheScriptNamingTheLine) {
    EXPECT_FALSE(runner.load(GetParam().script));
    EXPECT_EQ(runner.getError(), GetParam().error);
    EXPECT_EQ(runner.getState(), State::Empty);
    EXPECT_EQ(runner.exitCode(), 1);
    EXPECT_EQ(runner.update(TestDriver::kFrameSec), State::Empty);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptLoadErrorTest,
    testing::Values(
        BadLine{"# start\n\nwait 1\njump 3", "script line 4: unknown command 'jump'"},
        BadLine{"wait", "script line 1: wait: expected wait SECONDS"},
        BadLine{"wait -1", "script line 1: wait: expected wait SECONDS"},
        BadLine{"wait soon", "script line 1: wait: expected wait SECONDS"},
        BadLine{"wait 1 2", "script line 1: wait: expected wait SECONDS"},
        BadLine{"wait 1\ntap", "script line 2: tap: expected tap NAME, tap NAME#TAG or tap X Y"},
        BadLine{"tap button#first",
                "script line 1: tap: expected tap NAME, tap NAME#TAG or tap X Y"},
        BadLine{"tap 10 y", "script line 1: tap: expected tap NAME, tap NAME#TAG or tap X Y"},
        BadLine{"drag 1 2 3", "script line 1: drag: expected drag X1 Y1 X2 Y2 [SECONDS]"},
        BadLine{"drag 1 2 3 4 -1", "script line 1: drag: expected drag X1 Y1 X2 Y2 [SECONDS]"},
        BadLine{"expect", "script line 1: expect: expected expect NAME [SECONDS]"},
        BadLine{"expect late soon", "script line 1: expect: expected expect NAME [SECONDS]"},
        BadLine{"back now", "script line 1: back: expected back"},
        BadLine{"dump", "script line 1: dump: expected dump FILE.json"},
        BadLine{"screenshot a.png b.png",
                "script line 1: screenshot: expected screenshot FILE.png"},
        BadLine{"quit 0", "script line 1: quit: expected quit"}));

TEST_F(ScriptRunnerTest, WaitLetsItsTimePassInFrames) {
    // At 60 frames a second, 1 s takes 60 frames and 0.5 s takes 30. A wait of zero still uses up
    // one frame, which other tests rely on when they put it first.
    EXPECT_EQ(run("wait 1\nwait 0.5\nwait 0"), 60u + 30u + 1u);
    EXPECT_EQ(runner.getState(), State::Finished);
    EXPECT_EQ(runner.exitCode(), 0);
}

// A loop that sleeps may skip the rest of a wait in one long frame; other
// commands act every frame.
TEST_F(ScriptRunnerTest, AWaitIsQuietForWhatIsLeftOfIt) {
    ASSERT_TRUE(runner.load("wait 1\ntap button#1\nwait 0.5"));
    // Stepped by hand with uneven frames: 0.25 s of the 1 s wait leaves 0.75 s quiet, and the next
    // update uses up exactly that.
    EXPECT_EQ(runner.update(0.25f), State::Running);
    EXPECT_NEAR(runner.getQuietTime(), 0.75, 1e-6);
    EXPECT_EQ(runner.update(0.75f), State::Running);
    EXPECT_EQ(runner.getQuietTime(), 0.0) << "the wait is over";
    // The tap starts in this update. It reports no quiet time, so a sleeping loop would not skip
    // the frame that has to finish it.
    EXPECT_EQ(runner.update(TestDriver::kFrameSec), State::Running);
    EXPECT_EQ(runner.getQuietTime(), 0.0) << "a tap in progress";
}

TEST_F(ScriptRunnerTest, TapsFindNodesByNameAndTagOrHitAPoint) {
    // A tap takes two frames, so four take eight. The bare name finds the first button, and the
    // point (250, 330) is that button's centre; (600, 100) hits neither button, which adds no
    // click and is not an error.
    EXPECT_EQ(run("tap button\ntap button#2\ntap 250 330\ntap 600 100"), 4u * 2u);
    EXPECT_EQ(runner.getState(), State::Finished);
    EXPECT_EQ(clicks, (std::vector<std::string>{"button#1", "button#2", "button#1"}));
}

TEST_F(ScriptRunnerTest, ATapOnNoVisibleNodeFailsNamingTheLine) {
    // The node still exists but is hidden, and a tap by name looks for visible nodes only.
    driver->find("button", 2)->setVisible(false);
    const uint64_t frames = run("wait 0.1\ntap button#2\nwait 10");
    EXPECT_EQ(runner.getState(), State::Failed);
    EXPECT_EQ(runner.getError(), "script line 2: tap: no visible node 'button#2'");
    EXPECT_EQ(runner.exitCode(), 1);
    // The wait of 0.1 s is six frames; the failing tap adds none, and the ten-second wait behind
    // it is never played.
    EXPECT_EQ(frames, 6u);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ScriptRunnerTest, ExpectWaitsForTheNodeToAppear) {
    const uint64_t frames = run("expect late 1");
    EXPECT_EQ(runner.getState(), State::Finished);
    // The node appears after about 30 frames, well inside the limit of 1 s. The small range leaves
    // room for rounding and for the order of work within a frame.
    EXPECT_GE(frames, 30u);
    EXPECT_LE(frames, 32u);
}

TEST_F(ScriptRunnerTest, ExpectFailsWhenTheNodeComesTooLate) {
    const uint64_t frames = run("wait 0\nexpect late 0.25");
    EXPECT_EQ(runner.getState(), State::Failed);
    EXPECT_EQ(runner.getError(), "script line 2: expect: no visible node 'late' within 0.25 s");
    // One frame for the wait of zero and 15 for the 0.25 s limit. That ends near 0.27 s, before
    // the node appears at 0.5 s.
    EXPECT_EQ(frames, 1u + 15u);
}

TEST_F(ScriptRunnerTest, DragAndBackReachTheScene) {
    run("drag 130 740 430 1040 0.5\nback");
    ASSERT_EQ(runner.getState(), State::Finished);
    const auto& log = recorder.entries;
    // A drag of 0.5 s moves on 30 frames; with the touch going down and up, that makes 32 entries.
    ASSERT_EQ(log.size(), 32u);
    EXPECT_EQ(log.front().code, Code::Began);
    EXPECT_EQ(log.front().location, Vec2(130, 740));
    EXPECT_EQ(log[15].code, Code::Moved);
    // Entry 15 is halfway through the 30 moves, so x is 130 + 300 * 15 / 30 = 280. The tolerance
    // allows for float rounding.
    EXPECT_NEAR(log[15].location.x, 280, 1e-3);
    EXPECT_EQ(log.back().code, Code::Ended);
    EXPECT_EQ(log.back().location, Vec2(430, 1040));
    using Key = std::pair<KeyCode, bool>;
    // One back command sends both the press and the release, in that order.
    EXPECT_EQ(recorder.keyLog, (std::vector<Key>{{KeyCode::Back, true}, {KeyCode::Back, false}}));
}

TEST_F(ScriptRunnerTest, WithoutAScreenshotHookScreenshotsAreSkippedWithANote) {
    // Skipping is not a failure: the script still finishes, and the note alone tells that no
    // picture was taken.
    run("wait 0\nscreenshot shot.png");
    EXPECT_EQ(runner.getState(), State::Finished);
    EXPECT_EQ(notes, std::vector<std::string>{"script line 2: screenshot: screenshot shot.png "
                                              "skipped: screenshots need the desktop build"});
}

TEST_F(ScriptRunnerTest, ScreenshotsGoThroughTheBackendHook) {
    std::vector<std::string> saved;
    // The folder need not exist, because the hook below only records the paths it is given.
    runner.setOutputDirectory("out");
    runner.setScreenshotHook([&saved](const std::string& path, std::string& error) {
        saved.push_back(path);
        error = "no frame to read";
        // True for the first picture and false for the second. The error text is set both times,
        // yet the first command succeeds, so the return value decides.
        return saved.size() == 1;
    });
    run("screenshot first.png\nscreenshot /tmp/second.png");
    // A relative name is joined to the output directory, while an absolute path is passed on
    // unchanged.
    EXPECT_EQ(saved, (std::vector<std::string>{"out/first.png", "/tmp/second.png"}));
    EXPECT_EQ(runner.getState(), State::Failed);
    EXPECT_EQ(runner.getError(),
              "script line 2: screenshot: cannot save /tmp/second.png: no frame to read");
}

TEST_F(ScriptRunnerTest, DumpWritesTheRunningSceneIntoTheOutputDirectory) {
    TempDir out;
    runner.setOutputDirectory(out.path());
    // With no seconds given, expect uses a default limit, which has to be longer than the half
    // second this node takes to appear.
    run("expect late\ndump scene.json");
    ASSERT_EQ(runner.getState(), State::Finished) << runner.getError();
    std::ifstream in(out.file("scene.json"));
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document dump;
    dump.Parse(text.str().c_str());
    ASSERT_FALSE(dump.HasParseError());
    EXPECT_STREQ(dump["type"].GetString(), "Scene");
    std::vector<std::string> names;
    for (const auto& child : dump["children"].GetArray()) {
        names.emplace_back(child["name"].GetString());
    }
    // Children are dumped in the order they were added; late comes last because it joined while
    // the script was running.
    EXPECT_EQ(names, (std::vector<std::string>{"button", "button", "pad", "late"}));
}

TEST_F(ScriptRunnerTest, ADumpThatCannotBeWrittenFails) {
    TempDir out;
    // The folder is never created, so the file cannot be opened: dump does not make missing
    // folders.
    runner.setOutputDirectory(out.file("missing-folder"));
    run("dump scene.json");
    EXPECT_EQ(runner.getState(), State::Failed);
    EXPECT_EQ(runner.getError(), "script line 1: dump: cannot write scene.json");
}

TEST_F(ScriptRunnerTest, QuitEndsTheScriptAtOnce) {
    TempDir out;
    runner.setOutputDirectory(out.path());
    // Only the wait of zero costs a frame. Quit ends the script within that count, so the dump
    // after it must leave no file.
    EXPECT_EQ(run("wait 0\nquit\ndump never.json"), 1u);
    EXPECT_EQ(runner.getState(), State::Finished);
    EXPECT_FALSE(std::filesystem::exists(out.file("never.json")));
}

TEST_F(ScriptRunnerTest, TheGameEndingWithLinesLeftFailsNamingTheLineItHadReached) {
    ASSERT_TRUE(runner.load("wait 0\nwait 5\nquit"));
    runner.update(0.1f);  // the first wait is done
    runner.update(0.1f);  // the second one is under way
    runner.gameEnded();
    EXPECT_EQ(runner.getState(), State::Failed);
    EXPECT_EQ(runner.exitCode(), 1);
    EXPECT_EQ(runner.getError(), "the game ended before line 2 of script was done");

    // Its last line run, the script is over however the game ends.
    ASSERT_TRUE(runner.load("wait 0"));
    runner.update(0.1f);
    runner.gameEnded();
    EXPECT_EQ(runner.getState(), State::Finished);
    EXPECT_EQ(runner.exitCode(), 0);
}

TEST_F(ScriptRunnerTest, RegisteredCommandsCheckTheirWordsAndRunOverFrames) {
    std::vector<std::string> seen;
    // The registered function runs at load time to check the words and build the step. An empty
    // step with the error text set rejects the line; otherwise the returned step is called once a
    // frame until it reports done.
    runner.registerCommand(
        "hold", [&seen](const std::vector<std::string>& args, std::string& error) -> ScriptStep {
            const std::optional<float> frames =
                args.size() == 1 ? parseNumber(args[0]) : std::nullopt;
            if (!frames) {
                error = "expected hold FRAMES";
                return {};
            }
            // The count lives inside the step, hence mutable. For hold 3 the calls note 3, 2 and
            // 1, and the third brings the count to zero and ends the command.
            return [&seen, left = int(*frames)](ScriptContext& context, float) mutable {
                context.note(std::to_string(left));
                return --left > 0 ? StepResult::running() : StepResult::done();
            };
        });
    // Replaces the fixture's sink, so the notes land in the same list the command was given,
    // prefixed with the line and the command.
    runner.setLogSink([&seen](const std::string& note) { seen.push_back(note); });

    EXPECT_FALSE(runner.load("wait 0\nhold x"));
    EXPECT_EQ(runner.getError(), "script line 2: hold: expected hold FRAMES");
    EXPECT_EQ(run("wait 0\nhold 3"), 1u + 3u);
    EXPECT_EQ(seen, (std::vector<std::string>{"script line 2: hold: 3", "script line 2: hold: 2",
                                              "script line 2: hold: 1"}));
}

TEST_F(ScriptRunnerTest, AScriptFileIsNamedInItsErrors) {
    TempDir dir;
    const std::string path = dir.write("level.txt", "wait 0\nwait x\n");
    EXPECT_FALSE(runner.loadFile(path));
    // For a script read from a file, its path stands where errors otherwise say script.
    EXPECT_EQ(runner.getError(), path + " line 2: wait: expected wait SECONDS");
    EXPECT_FALSE(runner.loadFile(dir.file("missing.txt")));
    EXPECT_EQ(runner.getError(), "cannot read script " + dir.file("missing.txt"));
}

}  // namespace
}  // namespace engine
