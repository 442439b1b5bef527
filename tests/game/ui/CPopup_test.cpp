/*
 * Runs a sample popup through its whole life: building on the screen's popup overlay, springing
 * in, taking clicks, flying out and being destroyed. Building leaves it invisible at scale 0;
 * show() brings it in and makes the overlay block touches; hide() gives touches back at once, and
 * when the flight ends onHide runs and the popup leaves the overlay. The probe records the hooks
 * the base class calls, and the fixture holds a reference so that these records can be read after
 * the popup is gone from the overlay.
 */
#include "game/ui/CPopup.h"

#include <gtest/gtest.h>

#include "engine/app/Director.h"
#include "engine/scene/Sprite.h"
#include "game/ui/CButton.h"
#include "game/ui/CLabel.h"
#include "tests/game/ui/PopupTest.h"

namespace {

// A popup with two texts, an image and, besides the close button, an "ok"
// button with a text; it records what the base class calls.
class ProbePopup : public CPopup {
  public:
    // A failed init gives null, and the half-built popup is released with the local reference.
    static engine::RefPtr<ProbePopup> createPopup(BaseScene* scene) {
        auto popup = engine::RefPtr<ProbePopup>::adopt(new ProbePopup());
        return popup->init(scene) ? popup : nullptr;
    }
    // takeClick comes first because it can refuse the click, as it does while the interaction gate
    // is closed. The name is looked at for accepted clicks alone.
    void onClick(engine::Node* sender) override {
        if (takeClick(sender) && clickedName == "close") {
            hide();
        }
    }
    void onShow() override { ++shows; }
    // Position and name are copied at the moment of the call, so tests can check the state onHide
    // itself sees.
    void onHide() override {
        hiddenAt = getPosition();
        hiddenWith = clickedName;
        ++hides;
    }
    void onNewCustomEvent(const std::string& name) override { heard.push_back(name); }

    engine::Label* firstText() const { return labels.at(0).get(); }
    engine::Label* secondText() const { return labels.at(1).get(); }
    engine::Node* image() const { return sprites.at(0).get(); }
    // The base init adds the close button before the derived init adds its own, so close has index
    // 0 and ok index 1. Adding another button ahead of ok would shift these accessors.
    CButton* closeButton() const { return buttons.at(0).get(); }
    CButton* okButton() const { return buttons.at(1).get(); }

    int shows = 0;
    int hides = 0;
    engine::Vec2 hiddenAt;
    std::string hiddenWith;
    std::vector<std::string> heard;

  private:
    // With this preset, a popup hidden without any click still reports "close".
    ProbePopup() { clickedName = "close"; }
    using CPopup::init;
    // The base init has to succeed before any content is added. Texts, image and button are then
    // added in the order the index accessors rely on.
    bool init(BaseScene* screen) {
        if (!CPopup::init(screen, 690, 900)) {
            return false;
        }
        addText("First", TextStyle::Title, 80, {359, 765});
        addText("Second", TextStyle::Body, 30, {359, 600});
        addImage("emoji_1f61f.png", {359, 459});
        CButton* ok = addButton("ok", "btn_1.png", {360, 82}, {359, 207});
        addButtonText(ok, "OK", ButtonStyle::Green, 49);
        return true;
    }
};

class CPopupTest : public PopupTest {
  protected:
    // Assigning to popup lets go of the fixture's reference to the previous one, so a test that
    // still needs the old popup must copy the reference first.
    ProbePopup* open() {
        popup = ProbePopup::createPopup(screen);
        return popup.get();
    }
    engine::RefPtr<ProbePopup> popup;
};

TEST_F(CPopupTest, BuildingClearsTheOverlayAndWaitsInvisible) {
    screen->getPopupOverlay()->addChild(engine::Node::create());
    ASSERT_NE(open(), nullptr);
    // The plain node added above is gone: building a popup empties the overlay before the popup is
    // put on it.
    EXPECT_EQ(onOverlay(), std::vector<std::string>{"CPopup"});
    EXPECT_EQ(popup->getParent(), overlay());
    EXPECT_EQ(popup->getScale(), 0);
    EXPECT_EQ(popup->getContentSize(), engine::Size(718, 980));
    EXPECT_EQ(overlay()->getColor(), engine::Color3B(68, 10, 0));
    EXPECT_EQ(overlay()->getOpacity(), 0);
    EXPECT_FALSE(overlay()->isTouchEnabled());
    EXPECT_EQ(popup->closeButton()->getName(), "close");
    // The close button is placed from the top right corner of the panel, here at 644, 880. The
    // panel itself measures 718 by 980 although init was given 690 by 900.
    EXPECT_EQ(popup->closeButton()->getPosition(), engine::Vec2(718 - 74, 980 - 100));
}

// The wait ends 0.02 s after the first show is due to finish. Had the second call restarted the
// animation at 0.3 s, the panel would not be at rest yet, and the sound would have been counted
// twice.
TEST_F(CPopupTest, ShowTwiceSpringsThePanelInOnceAndDarkensTheOverlay) {
    open()->show();
    advance(0.3f);
    popup->show();
    EXPECT_EQ(countSound("Hex_Popup_Open"), 1u);
    EXPECT_TRUE(overlay()->isTouchEnabled());
    advance(CPopup::kShowSec - 0.3f + 0.02f);  // 0.7 s after the first show
    EXPECT_FLOAT_EQ(popup->getScale(), 0.96f);
    EXPECT_EQ(popup->shows, 1);
    EXPECT_EQ(overlay()->getOpacity(), CPopup::kOverlayOpacity);
    EXPECT_TRUE(popup->isPopupShown());
}

TEST_F(CPopupTest, ContentComesInTextsFirstThenImagesThenButtonsAndTheirTexts) {
    open()->show();
    // The button's text is its child node and has an opacity of its own, which is why it can start
    // later than the button.
    engine::Node* okText = popup->okButton()->getChildren().front().get();
    // Frames of 1/60 s: 0.183 s, 0.283 s and 0.383 s.
    advance(0.18f);
    EXPECT_GT(popup->firstText()->getOpacity(), 0);
    EXPECT_EQ(popup->secondText()->getOpacity(), 0);
    EXPECT_EQ(popup->image()->getOpacity(), 0);
    EXPECT_EQ(popup->closeButton()->getOpacity(), 0);
    advance(0.1f);
    EXPECT_GT(popup->secondText()->getOpacity(), 0);
    EXPECT_GT(popup->image()->getOpacity(), 0);
    EXPECT_GT(popup->closeButton()->getOpacity(), 0);
    EXPECT_EQ(popup->okButton()->getOpacity(), 0);
    advance(0.1f);  // the ok button is on its way, its text not yet
    EXPECT_GT(popup->okButton()->getOpacity(), 0);
    EXPECT_EQ(okText->getOpacity(), 0);
    // Long enough for every piece to finish; whatever the order of entry, all must end fully
    // opaque and at scale 1.
    advance(0.5f);
    for (const engine::Node* node :
         {static_cast<engine::Node*>(popup->firstText()),
          static_cast<engine::Node*>(popup->secondText()), popup->image(),
          static_cast<engine::Node*>(popup->okButton()), okText}) {
        EXPECT_EQ(node->getOpacity(), 255);
        EXPECT_FLOAT_EQ(node->getScale(), 1);
    }
}

// hide() acts on a shown popup alone: there is no sound, no removal and no onHide, even after a
// full second.
TEST_F(CPopupTest, HideOnAPopupNeverShownDoesNothing) {
    open()->hide();
    advance(1);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(popup->getParent(), overlay());
    EXPECT_EQ(popup->hides, 0);
}

// The two checks lie 0.05 s before and 0.05 s after the end of the flight. The resting height is
// 980 × 0.96 = 940.8, so the centre ends at 1280 + 470.4 = 1750.4 and the lower edge just at the
// top of the screen.
TEST_F(CPopupTest, HideFliesUpOffTheScreenThenRunsOnHideAndDestroysThePopup) {
    open()->show();
    advance(1);
    popup->hide();
    EXPECT_FALSE(popup->isPopupShown());
    EXPECT_FALSE(overlay()->isTouchEnabled());
    EXPECT_EQ(countSound("Hex_Popup_Close"), 1u);
    advance(CPopup::kHideSec - 0.05f);
    EXPECT_EQ(popup->hides, 0);
    ASSERT_EQ(popup->getParent(), overlay());
    advance(0.1f);
    EXPECT_EQ(popup->hides, 1);
    // 1280 + the panel's resting height / 2: above the top edge.
    EXPECT_EQ(popup->hiddenAt, engine::Vec2(400, 1280 + 980 * 0.96f / 2));
    EXPECT_TRUE(overlay()->getChildren().empty());
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(overlay()->getOpacity(), 0);
    EXPECT_EQ(popup->getReferenceCount(), 1U);  // only the test holds it now
}

// The key hides the popup directly, with no click, and the preset name is what onHide sees.
TEST_F(CPopupTest, TheBackKeyHidesTheTopmostPopupWhichActsOnClose) {
    open()->show();
    advance(1);
    driver->pressBack();
    advance(0.6f);
    EXPECT_EQ(popup->hides, 1);
    EXPECT_EQ(popup->hiddenWith, "close");
    EXPECT_TRUE(overlay()->getChildren().empty());
}

TEST_F(CPopupTest, TheOverlayTakesEveryTouchWhileThePopupIsShown) {
    open()->show();
    advance(1);
    tapBelow();
    EXPECT_EQ(tapsBelow(), 0);
    popup->hide();
    // No time passes between hide() and this tap, so the popup is still on the overlay while the
    // touch already reaches what lies below.
    tapBelow();
    EXPECT_EQ(tapsBelow(), 1);  // touches come back at once, during the fly-out
}

TEST_F(CPopupTest, ButtonsReactDuringTheShowAnimationUnlessTheGateIsClosed) {
    open()->show();
    advance(0.45f);
    GameManager::getInstance()->setUserIntractionEnabled(false);
    // The tap lands on the button even with the gate closed; it is the popup that ignores the
    // click. After 0.45 s the show animation is still running.
    ASSERT_TRUE(driver->tap(popup->closeButton()));
    EXPECT_TRUE(popup->isPopupShown());
    GameManager::getInstance()->setUserIntractionEnabled(true);
    ASSERT_TRUE(driver->tap(popup->closeButton()));
    EXPECT_FALSE(popup->isPopupShown());
}

// The press starts the button's own scale pulse while the fade-in is unfinished. Neither may
// cancel the other, or the button would stay half transparent or at the wrong size.
TEST_F(CPopupTest, APressWhileAButtonFadesInStillLeavesItFullyShown) {
    open()->show();
    advance(0.4f);
    ASSERT_LT(popup->okButton()->getOpacity(), 255);
    ASSERT_TRUE(driver->tap(popup->okButton()));
    advance(0.6f);
    EXPECT_EQ(popup->okButton()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(popup->okButton()->getScale(), 1);
    EXPECT_EQ(popup->getClickedName(), "ok");
}

TEST_F(CPopupTest, ANewPopupReplacesTheShownOneWithoutItsOnHide) {
    open()->show();
    advance(1);
    // Keeps the replaced popup alive for the checks below. It is taken off the overlay directly,
    // without hide(), so work placed in onHide does not run for it.
    engine::RefPtr<ProbePopup> first = popup;
    open()->show();
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(first->hides, 0);
    ASSERT_EQ(overlay()->getChildrenCount(), 1u);
    EXPECT_EQ(overlay()->getChildren().front().get(), popup.get());
}

TEST_F(CPopupTest, NotificationsReachAPopupOnTheRunningScreen) {
    open()->show();
    GameManager::getInstance()->triggerNotification("notif_1");
    EXPECT_EQ(popup->heard, std::vector<std::string>{"notif_1"});
    // After the flight the fixture still holds the popup, so the second notification is missed
    // because the popup has left the screen, not because it was destroyed.
    popup->hide();
    advance(0.6f);
    GameManager::getInstance()->triggerNotification("notif_7");
    EXPECT_EQ(popup->heard, std::vector<std::string>{"notif_1"});
}

// The name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct ScaleCase {
    const char* name;
    engine::Size frame;
    float scale;
};

class CPopupScaleTest : public CPopupTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CPopupScaleTest, ThePanelRestsCentredAtTheScaleOfTheScreenShape) {
    // The game is started with the new frame size before the screen and the popup are made, since
    // the popup works out its scale for the screen it is built on.
    start(GetParam().frame);
    openScreen();
    open()->show();
    advance(1);
    EXPECT_FLOAT_EQ(popup->getPopupScale(), GetParam().scale);
    EXPECT_FLOAT_EQ(popup->getScale(), GetParam().scale);
    const engine::Rect box = popup->getBoundingBox();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    EXPECT_NEAR(box.getMidX(), visible.width / 2, 1e-3);
    EXPECT_NEAR(box.getMidY(), visible.height / 2, 1e-3);
}

// Height over width decides the case: 1000 / 800 = 1.25 gives 0.86, 1.6 gives 0.96, 1.75 gives 1.
// The last shape, about 2.17, shows that the scale does not grow beyond 1.
INSTANTIATE_TEST_SUITE_P(Shapes, CPopupScaleTest,
                         ::testing::Values(ScaleCase{"Wide", {800, 1000}, 0.86f},
                                           ScaleCase{"Design", {800, 1280}, 0.96f},
                                           ScaleCase{"Tall", {800, 1400}, 1.0f},
                                           ScaleCase{"Tallest", {1080, 2340}, 1.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
