/*
 * Presses a button with a simulated finger and checks the scale pulse, the pressed tint, the click
 * and the labels that addText puts on it. The fixture owns the click counter, while the running
 * scene owns the button. Touch down starts the pulse and the tint, lifting the finger gives the
 * click and takes the tint away, and the pulse runs to its end by itself in between. Tests step
 * game time by hand, frame by frame where the height of the pulse matters.
 */
#include "game/ui/CButton.h"

#include <gtest/gtest.h>

#include "engine/text/FontAtlasCache.h"
#include "game/app/GameManager.h"
#include "tests/game/HeadlessGameTest.h"

namespace {

using engine::Color3B;

constexpr float kFrameSec = 1.0f / 60;
constexpr const char* kFont = "fonts/MuseoSansRounded-1000.ttf";

class CButtonTest : public HeadlessGameTest {
  protected:
    // A button of the given scale with the usual 1.1 press pulse, clicks counted.
    CButton* addButton(float scale = 1.0f) {
        auto made = CButton::create("close.png");
        made->setScale(scale);
        made->setOverStateScale(1.1f);
        made->setPosition(400, 640);
        // The listener captures the fixture, so the button must not be clicked once the fixture is
        // gone.
        made->addClickListener([this](engine::Node*) { ++clicks; }, "probe");
        runningScene()->addChild(made);
        button = made.get();
        return button;
    }
    // The touch begins when the Finger is made, so the caller keeps the returned object for as
    // long as the button should stay pressed.
    [[nodiscard]] Finger press() const { return Finger(worldCentre(button)); }
    // The largest scale seen over `seconds` of frames.
    [[nodiscard]] float peakScale(float seconds) const {
        // Starts from the present scale, so a button that never moves gives back its resting
        // scale.
        float peak = button->getScale();
        for (float t = 0; t < seconds; t += kFrameSec) {
            advance(kFrameSec);
            peak = std::max(peak, button->getScale());
        }
        return peak;
    }

    CButton* button = nullptr;
    int clicks = 0;
};

// The over-state scale multiplies the resting one: 0.88 × 1.1 = 0.968. The frame nearest to the
// top at 0.06 s is the fourth, at 0.067 s, hence the tolerance. The whole pulse takes 0.12 s, so
// it is over within the 0.2 s watched, with the finger still down.
TEST_F(CButtonTest, TouchDownPulsesToTheOverStateScaleAndBackWhileTheFingerStays) {
    addButton(0.88f);
    Finger finger = press();
    // 0.06 s up to 0.88 × 1.1, 0.06 s back; frames of 1/60 s catch the top within a frame.
    EXPECT_NEAR(peakScale(0.2f), 0.88f * 1.1f, 0.012f);
    EXPECT_FLOAT_EQ(button->getScale(), 0.88f);
    finger.lift();
    EXPECT_EQ(clicks, 1);
}

TEST_F(CButtonTest, ASecondTouchDownRestartsThePulseFromTheCurrentScale) {
    addButton(0.88f);
    press().lift();
    // Two frames are 0.033 s, so the first pulse is still on its way up when the second touch
    // comes.
    advance(2 * kFrameSec);
    const float midway = button->getScale();
    ASSERT_GT(midway, 0.88f);
    Finger again = press();
    // Without the restart the first pulse would be over 0.1 s later.
    advance(0.1f);
    EXPECT_GT(button->getScale(), 0.89f);
    advance(0.1f);
    // The pulse ends at the resting scale and not at the midway value it restarted from. Otherwise
    // quick taps would make the button grow bit by bit.
    EXPECT_FLOAT_EQ(button->getScale(), 0.88f);
    again.lift();
}

TEST_F(CButtonTest, WithTheInteractionGateClosedATouchGivesNoPulseButStillClicks) {
    addButton(0.88f);
    GameManager::getInstance()->setUserIntractionEnabled(false);
    Finger finger = press();
    EXPECT_FLOAT_EQ(peakScale(0.1f), 0.88f);
    // A steady scale alone could hide an action that happens to change nothing, so the absence of
    // any running action is checked too.
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
    finger.lift();
    // Screens check the gate in their own onClick.
    EXPECT_EQ(clicks, 1);
}

// Without an over-state colour a press leaves the button white. 0x808080 gives 0x80 = 128 in each
// channel, and lifting the finger restores white.
TEST_F(CButtonTest, OverStateColourTintsOnlyWhilePressed) {
    addButton();
    Finger untinted = press();
    EXPECT_EQ(button->getColor(), Color3B::WHITE);
    untinted.lift();
    button->setOverStateColor(0x808080);
    Finger pressed = press();
    EXPECT_EQ(button->getColor(), Color3B(128, 128, 128));
    pressed.lift();
    EXPECT_EQ(button->getColor(), Color3B::WHITE);
}

// A font size of 0 means 0.35 of the button's height, and a maximum width of 0 means no limit. The
// first pair is the position as a fraction of the button's size, the second is the anchor. The
// colour 0x102030 splits into 16, 32 and 48.
TEST_F(CButtonTest, AddTextSizesTheLabelFromTheButtonAndOnlyEverShrinksIt) {
    addButton();
    const engine::Size size = button->getContentSize();
    const engine::Label* plain =
        button->addText("Continue", 0x102030, 0, kFont, engine::TextHAlignment::Center,
                        {0.5f, 0.25f}, {0.5f, 0}, 0);
    EXPECT_FLOAT_EQ(plain->getTTFConfig().fontSize, 0.35f * size.height);
    EXPECT_EQ(plain->getTextColor(), engine::Color4B(16, 32, 48, 255));
    EXPECT_EQ(plain->getPosition(), engine::Vec2(size.width * 0.5f, size.height * 0.25f));
    EXPECT_EQ(plain->getAnchorPoint(), engine::Vec2(0.5f, 0));
    EXPECT_EQ(plain->getParent(), button);
    // The unlimited label's width is the measure for the next two: a limit of 0.8 of it gives
    // scale 0.8, while a limit of 1.5 times it leaves the scale at 1.
    const float width = plain->getContentSize().width;
    ASSERT_GT(width, 0);

    const engine::Label* narrowed =
        button->addText("Continue", 0x102030, 0, kFont, engine::TextHAlignment::Center,
                        {0.5f, 0.5f}, {0.5f, 0.5f}, width * 0.8f);
    EXPECT_NEAR(narrowed->getScale(), 0.8f, 1e-5);
    const engine::Label* roomy =
        button->addText("Continue", 0x102030, 0, kFont, engine::TextHAlignment::Center,
                        {0.5f, 0.5f}, {0.5f, 0.5f}, width * 1.5f);
    EXPECT_FLOAT_EQ(roomy->getScale(), 1.0f);
    const engine::Label* sized =
        button->addText("Continue", 0x102030, 24, kFont, engine::TextHAlignment::Left, {0.5f, 0.5f},
                        {0.5f, 0.5f}, 0);
    EXPECT_FLOAT_EQ(sized->getTTFConfig().fontSize, 24);
    EXPECT_EQ(sized->getHorizontalAlignment(), engine::TextHAlignment::Left);
}

TEST_F(CButtonTest, AddTextGivesALabelEvenWhenNoFontCanBeLoaded) {
    // The fallback list is replaced by a missing file as well, or a fallback font could still be
    // found and the case would not arise.
    engine::FontAtlasCache::getInstance()->setFallbackFonts({"fonts/also-missing.ttf"});
    addButton();
    engine::Label* label = button->addText("Play", 0xFFFFFF, 0, "fonts/missing.ttf",
                                           engine::TextHAlignment::Left, {0, 0.5f}, {0, 0.5f}, 0);
    // Callers can use the returned pointer without a font: the label is attached and keeps its
    // text.
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->hasFont());
    EXPECT_EQ(label->getParent(), button);
    EXPECT_EQ(label->getString(), "Play");
}

}  // namespace
