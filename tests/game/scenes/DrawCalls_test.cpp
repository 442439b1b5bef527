// Every screen a player meets costs few draw calls: batches break on a blend
// or clipping change, not on a change of sheet, so a screen's calls are its
// blend and clipping changes. Counted with the headless renderer, whose
// batches are the GL renderer's, over everything the screen shows while the
// player looks and plays (entrances, hints, drags, the reward flights).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ScreenTest.h"
#include "engine/backend/headless/HeadlessRenderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/script/ScriptRunner.h"
#include "game/app/GameConfig.h"
#include "game/play/GameScene.h"
#include "game/play/SolveCommand.h"
#include "game/scenes/HandOver.h"
#include "game/ui/FavoScene.h"

namespace {

constexpr uint32_t kMostOnAnyScreen = 20;
constexpr uint32_t kMostOnTypicalScreens = 12;
// Each clipping group costs three calls (its stencil, its content, and the
// batch it interrupts): every shine sweep (coin counter, hint button, bee
// stages) and each tile of a hint being revealed; a scroll view's rectangle
// two (its stencil is a scissor rectangle); and a step of several sheets
// may cover only so much of the screen (RenderQueue), so the ground tile and
// the large rows take steps of their own. Screens with several of these are
// held to the general budget. The ground colour is the frame's backdrop (no
// call), and the transparent board and tray layers draw nothing.

class DrawCallTest;

struct DrawCallCase {
    const char* name;
    // Opens the screen and does what the player does there; the calls of
    // every frame from the start of this on count.
    std::function<void(DrawCallTest&)> play;
    bool typical;  // held to the tighter budget
    // The most calls a frame of this screen takes now: one more fails (a
    // change that adds calls raises it, and says why).
    uint32_t most;
    // A player who has not finished the first puzzle's tutorial.
    bool newPlayer = false;
};

void PrintTo(const DrawCallCase& c, std::ostream* out) {
    *out << c.name;
}

GameConfig stageOfFirstLevel(int stage, int beeCoins = 0) {
    GameConfig config;
    config.level = 0;
    config.stage = stage;
    config.beeCoinsAllocated = beeCoins;
    return config;
}

class DrawCallTest : public ScreenTest, public testing::WithParamInterface<DrawCallCase> {
  public:
    void open(const engine::RefPtr<engine::Scene>& screen, float watchSec = 3) {
        show(screen);
        driver->advance(watchSec);
    }
    void openGame() {
        GameManager::getInstance()->setCoins(50);
        open(createGameScreen(stageOfFirstLevel(1)), 1);
    }
    void tapHint() const {
        auto* game = running<GameScene>();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(driver->tap(game->getTrayLayer()->getChildByName("hint")));
        driver->advance(2);
    }
    // What a player does, as a script of real touches.
    void play(const std::string& script) const {
        engine::ScriptRunner runner;
        registerGameScriptCommands(runner);
        ASSERT_TRUE(runner.load(script));
        ASSERT_EQ(driver->runScript(runner, 30), engine::ScriptRunner::State::Finished)
            << runner.getError();
    }
    // Pieces dragged onto the board by real touches.
    void dragPieces(int pieces) const { play("solve " + std::to_string(pieces)); }
    void tapAndWatch(const std::string& name) const {
        ASSERT_TRUE(driver->tap(name));
        driver->advance(2);
    }
    void backAndWatch() const {
        engine::TestDriver::pressBack();
        driver->advance(2);
    }
    void tapNav(const std::string& name) const {
        auto* screen = running<FavoScene>();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(driver->tap(screen->getNavBar()->getChildByName(name)));
        driver->advance(2);
    }
};

TEST_P(DrawCallTest, EveryFrameStaysWithinTheScreensBudget) {
    Launch how;
    how.tutorialsCompleted = !GetParam().newPlayer;
    launch(how);
    driver->renderer().resetTotals();
    GetParam().play(*this);
    const uint32_t most = driver->renderer().getTotals().mostDrawCalls;
    RecordProperty("mostDrawCalls", int(most));
    EXPECT_LE(most, GetParam().most);
    EXPECT_LE(GetParam().most, GetParam().typical ? kMostOnTypicalScreens : kMostOnAnyScreen);
    EXPECT_GT(driver->renderer().getTotals().frames, 0U);
}

TEST_F(DrawCallTest, TheSplashAndItsHandOverStayWithinTheBudget) {
    launch();
    const uint32_t most = driver->renderer().getTotals().mostDrawCalls;
    RecordProperty("mostDrawCalls", int(most));
    EXPECT_LE(most, 2U);
}

INSTANTIATE_TEST_SUITE_P(
    Journey, DrawCallTest,
    testing::Values(
        DrawCallCase{"Consent",
                     [](DrawCallTest& screen) { screen.open(createConsentScreen(false)); }, true,
                     3},
        DrawCallCase{"Language", [](DrawCallTest& screen) { screen.open(createLanguageScreen()); },
                     true, 3},
        DrawCallCase{"Home", [](DrawCallTest& screen) { screen.open(createHomeScreen()); }, true,
                     4},
        DrawCallCase{"Levels", [](DrawCallTest& screen) { screen.open(createLevelsScreen()); },
                     true, 7},
        DrawCallCase{"Stages", [](DrawCallTest& screen) { screen.open(createStagesScreen(0)); },
                     false, 13},
        DrawCallCase{"Challenges",
                     [](DrawCallTest& screen) { screen.open(createChallengesScreen()); }, false,
                     18},
        DrawCallCase{"Game", [](DrawCallTest& screen) { screen.openGame(); }, true, 11},
        DrawCallCase{"GameWithAHint",
                     [](DrawCallTest& screen) {
                         screen.openGame();
                         screen.tapHint();
                     },
                     false, 17},
        // The first stage's tutorial reveals a whole piece, its rows one after another.
        DrawCallCase{"TutorialHint",
                     [](DrawCallTest& screen) {
                         screen.open(createGameScreen(stageOfFirstLevel(0)), 0);
                         screen.play(
                             "expect tutorial_ok 5\nwait 1\ntap tutorial_ok\n"
                             "expect tutorial_ok 3\nwait 1\ntap tutorial_ok\n"
                             "expect tutorial_hint 3\nwait 1\ntap tutorial_hint\nwait 3");
                     },
                     false, 19, true},
        DrawCallCase{"GameWhileDragging",
                     [](DrawCallTest& screen) {
                         screen.openGame();
                         screen.dragPieces(2);
                     },
                     true, 11},
        DrawCallCase{"StageCompleteWithCoinsAndStars",
                     [](DrawCallTest& screen) {
                         screen.open(createStageCompleteScreen(stageOfFirstLevel(4, 6)), 6);
                     },
                     true, 11},
        DrawCallCase{"LevelComplete",
                     [](DrawCallTest& screen) { screen.open(createLevelCompleteScreen(0), 6); },
                     true, 10},
        DrawCallCase{"SlideMenuOpen",
                     [](DrawCallTest& screen) {
                         screen.open(createLevelsScreen(), 1);
                         screen.tapNav("menu");
                     },
                     true, 11},
        DrawCallCase{"SaveProgressPopup",
                     [](DrawCallTest& screen) {
                         screen.open(createHomeScreen());
                         screen.tapAndWatch("save_progress");
                     },
                     true, 8},
        DrawCallCase{"LeavePopup",
                     [](DrawCallTest& screen) {
                         screen.open(createHomeScreen());
                         screen.backAndWatch();
                     },
                     true, 7}),
    [](const testing::TestParamInfo<DrawCallCase>& param) {
        return std::string(param.param.name);
    });

}  // namespace
