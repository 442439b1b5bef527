/*
 * Checks a text label's fitting to a width, its colouring and its defaults on labels that are
 * never added to a scene. Sizes are measured from the loaded font first and the limits derived
 * from them, so the expected scales do not depend on the font's exact widths.
 */
#include "game/ui/CLabel.h"

#include <gtest/gtest.h>

#include "tests/game/HeadlessGameTest.h"

namespace {

constexpr const char* kFont = "fonts/MuseoSansRounded-900.ttf";

class CLabelTest : public HeadlessGameTest {};

// The limit is compared with the unscaled content width, so half the width gives 0.5. A later,
// wider limit does not bring the scale back to 1, so a caller reusing a label must reset it.
TEST_F(CLabelTest, AutoScaleShrinksAWideLabelToTheWidthAndNeverEnlarges) {
    auto label = CLabel::create("Weekly challenge", 40, kFont);
    const float width = label->getContentSize().width;
    ASSERT_GT(width, 0);
    label->setAutoScale(width * 1.5f);
    EXPECT_FLOAT_EQ(label->getScale(), 1.0f);
    label->setAutoScale(width * 0.5f);
    EXPECT_FLOAT_EQ(label->getScale(), 0.5f);
    // Content wider than the limit only: a generous limit leaves the scale as set.
    label->setAutoScale(width * 10);
    EXPECT_FLOAT_EQ(label->getScale(), 0.5f);
}

TEST_F(CLabelTest, ColourGoesToTheGlyphsNotToTheNode) {
    auto label = CLabel::create("42", 30, kFont);
    // The outline is set before the colour to show that recolouring the glyphs leaves it alone.
    label->enableOutline({179, 100, 16, 255}, 2);
    label->setColor(engine::Color3B(10, 20, 30));
    EXPECT_EQ(label->getTextColor(), engine::Color4B(10, 20, 30, 255));
    EXPECT_EQ(label->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(label->getOutlineColor(), engine::Color4B(179, 100, 16, 255));
    // The packed form is read as red, green, blue: 0x40, 0x50 and 0x60 are 64, 80 and 96, with
    // full alpha.
    label->setColor(0x405060u);
    EXPECT_EQ(label->getTextColor(), engine::Color4B(64, 80, 96, 255));
}

TEST_F(CLabelTest, TextIsCentredInTheGivenFont) {
    auto label = CLabel::create("Stage 3", 22, kFont);
    EXPECT_EQ(label->getString(), "Stage 3");
    EXPECT_EQ(label->getTTFConfig().fontFilePath, kFont);
    EXPECT_FLOAT_EQ(label->getTTFConfig().fontSize, 22);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::Center);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::Center);
    EXPECT_TRUE(label->hasFont());
}

}  // namespace
