/*
 * Puts a small screen derived from BaseScene into a headless game and checks what the base class
 * does on its own: timing of the back key, the tutorial on entry, delivery of notifications, the
 * three overlays and switching touch by widget name. The probe screen overrides the hooks with
 * counters, so a test presses a key or sends a notification, advances game time and then reads the
 * counts. BaseSceneTest leaves the tutorial pending, while BackKeyTest completes it before showing
 * the screen, because back presses do nothing until then.
 */
#include "game/ui/BaseScene.h"

#include <gtest/gtest.h>

#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"
#include "game/app/GameManager.h"
#include "tests/game/HeadlessGameTest.h"

namespace {

// A screen that only counts what the base class asks of it.
class ProbeScene : public BaseScene {
  public:
    // init runs once the object is complete and held by a RefPtr, so virtual calls made during it
    // reach the overrides below, which they would not from the base constructor.
    static engine::RefPtr<ProbeScene> create() {
        auto scene = engine::RefPtr<ProbeScene>::adopt(new ProbeScene());
        scene->init();
        return scene;
    }
    void onBackButtonPressed(float /*dt*/) override { ++backActions; }
    void showTutorial() override { ++tutorials; }
    void onNewCustomEvent(const std::string& name) override { notifications.push_back(name); }

    int backActions = 0;
    int leaveOffers = 0;
    int tutorials = 0;
    std::vector<std::string> notifications;

  protected:
    void showLeavePopup() override { ++leaveOffers; }
};

// Something on the popup overlay that closes itself on the back key, as popups do.
class ClosingPanel : public engine::Node, public BackKeyDismissable {
  public:
    // The count goes up before the removal, because removeFromParent may drop the last reference
    // and no member may be touched after that.
    void dismissByBackKey() override {
        ++closed;
        removeFromParent();
    }
    int closed = 0;
};

class BaseSceneTest : public HeadlessGameTest {
  protected:
    // The result is a borrowed pointer. The fixture keeps no reference of its own, so tests that
    // leave the screen hold a RefPtr to it instead.
    ProbeScene* showProbe() {
        probe = show(ProbeScene::create(), 0.1f);
        return probe;
    }
    ProbeScene* probe = nullptr;
};

class BackKeyTest : public BaseSceneTest {
  protected:
    void SetUp() override {
        BaseSceneTest::SetUp();
        GameManager::getInstance()->setTutorialCompleted();
        showProbe();
    }
};

// The two waits bracket the 0.4 s delay: at 0.38 s nothing has happened yet, at 0.42 s the action
// has run once.
TEST_F(BackKeyTest, ASinglePressActsFourTenthsOfASecondLater) {
    driver->pressBack();
    advance(0.38f);
    EXPECT_EQ(probe->backActions, 0);
    advance(0.04f);
    EXPECT_EQ(probe->backActions, 1);
    EXPECT_EQ(probe->leaveOffers, 0);
}

struct DoublePress {
    int gapMs;
    int backActions;
    int leaveOffers;
};

class BackKeyGapTest : public BackKeyTest, public ::testing::WithParamInterface<DoublePress> {};

// With a gap of 350 ms the first press is still waiting for its 400 ms, so the second is swallowed
// and one action results. With 600 ms the first has acted at 400 ms and the second acts at 1000
// ms. The final second of waiting is longer than the delay, so nothing is still pending when the
// counts are read.
TEST_P(BackKeyGapTest, TwoPressesActByTheirGap) {
    const DoublePress gap = GetParam();
    driver->pressBack();
    advance(float(gap.gapMs) / 1000);
    driver->pressBack();
    advance(1.0f);
    EXPECT_EQ(probe->backActions, gap.backActions);
    EXPECT_EQ(probe->leaveOffers, gap.leaveOffers);
}

// Under 300 ms the leave offer replaces the back action; from 300 ms on a press
// while one is pending adds nothing; well apart each acts on its own.
INSTANTIATE_TEST_SUITE_P(Gaps, BackKeyGapTest,
                         ::testing::Values(DoublePress{250, 0, 1}, DoublePress{350, 1, 0},
                                           DoublePress{600, 2, 0}));

// The panel closes at once, without the 0.4 s delay. The test's own reference keeps it alive after
// it leaves the overlay, so its counter can still be read.
TEST_F(BackKeyTest, BackClosesWhatIsOnThePopupOverlayAndNothingElse) {
    auto panel = engine::makeRef<ClosingPanel>();
    probe->getPopupOverlay()->addChild(panel);
    driver->pressBack();
    EXPECT_EQ(panel->closed, 1);
    advance(0.1f);
    // Had this press counted, the next would be a double press.
    driver->pressBack();
    advance(1.0f);
    EXPECT_EQ(probe->backActions, 1);
    EXPECT_EQ(probe->leaveOffers, 0);
}

// A plain node is not BackKeyDismissable, so it must not swallow the key even though it lies on
// the popup overlay.
TEST_F(BackKeyTest, OtherThingsOnThePopupOverlayLetTheBackKeyThrough) {
    probe->getPopupOverlay()->addChild(engine::Node::create());
    driver->pressBack();
    advance(0.5f);
    EXPECT_EQ(probe->backActions, 1);
}

// Built on BaseSceneTest because the tutorial has to be unfinished here. The RefPtr keeps the same
// scene alive across leave(), so the second count comes from entering it again and not from
// creating it again.
TEST_F(BaseSceneTest, DuringTheTutorialBackDoesNothingAndEveryEntryShowsTheTutorial) {
    auto scene = ProbeScene::create();
    show(scene, 0.1f);
    EXPECT_EQ(scene->tutorials, 1);
    driver->pressBack();
    advance(1.0f);
    EXPECT_EQ(scene->backActions, 0);
    leave();
    show(scene, 0.1f);
    EXPECT_EQ(scene->tutorials, 2);
}

// The scene is still alive when the second notification goes out, so it is leaving the screen that
// stops delivery, not destruction.
TEST_F(BaseSceneTest, NotificationsReachOnlyARunningScreen) {
    auto scene = ProbeScene::create();
    show(scene, 0.1f);
    GameManager::getInstance()->triggerNotification("notif_1");
    leave();
    GameManager::getInstance()->triggerNotification("notif_6");
    EXPECT_EQ(scene->notifications, std::vector<std::string>{"notif_1"});
}

TEST_F(BaseSceneTest, OverlaysAreMadeOnceFullScreenAboveTheContent) {
    showProbe();
    // Counted before the first overlay getter is called, because the getters create the overlays.
    // The later difference of 3 shows that asking again adds no children.
    const size_t children = probe->getChildrenCount();
    struct Expected {
        engine::ImageView* overlay;
        const char* name;
        int z;
    };
    const Expected overlays[] = {{probe->getPopupOverlay(), "popup_overlay", 5},
                                 {probe->getMsgOverlay(), "msg_overlay", 6},
                                 {probe->getTutorialOverlay(), "tutorial_overlay", 7}};
    // The second round of getters must return the pointers stored in the table.
    EXPECT_EQ(probe->getPopupOverlay(), overlays[0].overlay);
    EXPECT_EQ(probe->getMsgOverlay(), overlays[1].overlay);
    EXPECT_EQ(probe->getTutorialOverlay(), overlays[2].overlay);
    EXPECT_EQ(probe->getChildrenCount(), children + 3);
    for (const Expected& expected : overlays) {
        const engine::ImageView* overlay = expected.overlay;
        EXPECT_EQ(overlay->getName(), expected.name);
        EXPECT_EQ(overlay->getParent(), probe);
        EXPECT_EQ(overlay->getLocalZOrder(), expected.z);
        // An anchor and position of zero together with the size of 800 by 1280 make the overlay
        // cover the design area from its bottom left corner.
        EXPECT_EQ(overlay->getContentSize(), engine::Size(800, 1280));
        EXPECT_EQ(overlay->getAnchorPoint(), engine::Vec2(0, 0));
        EXPECT_EQ(overlay->getPosition(), engine::Vec2(0, 0));
        EXPECT_EQ(overlay->getColor(), engine::Color3B::BLACK);
        EXPECT_EQ(overlay->getOpacity(), 255);
        EXPECT_FALSE(overlay->isTouchEnabled());
    }
}

TEST_F(BaseSceneTest, SetTouchEnabledFindsEachNameChildrenFirstThenSubtreeBySubtree) {
    showProbe();
    auto named = [](const std::string& name) {
        auto widget = engine::Widget::create();
        widget->setName(name);
        return widget;
    };
    // probe → [branch → [twig → [deep "a"]], side → ["a"], "b"]
    auto branch = engine::Node::create();
    auto twig = engine::Node::create();
    auto deep = named("a");
    auto side = engine::Node::create();
    auto shallow = named("a");
    auto direct = named("b");
    probe->addChild(branch);
    branch->addChild(twig);
    twig->addChild(deep);
    probe->addChild(side);
    side->addChild(shallow);
    probe->addChild(direct);

    // The unknown name stands before "a" on purpose: a name that is not found must not keep the
    // later ones from being handled.
    probe->setTouchEnabled({"b", "missing", "a"}, true);
    EXPECT_TRUE(direct->isTouchEnabled());
    // The first subtree is searched to its end before the next one.
    EXPECT_TRUE(deep->isTouchEnabled());
    // This widget lies one level higher than the deep one but in a later subtree, so a search
    // level by level would have picked it. One name switches one widget, the first match.
    EXPECT_FALSE(shallow->isTouchEnabled());
    probe->setTouchEnabled({"a"}, false);
    EXPECT_FALSE(deep->isTouchEnabled());
}

}  // namespace
