/*
 * Checks how text is laid out into lines, pen positions and a content size, using a real font.
 * Each test passes a string and a set of options to the fixture's layout helper, then compares the
 * result with values worked out from the face's own metrics, so no pixel sizes of the font are
 * written down. Letters are indexed by their place in the source text, spaces and line breaks
 * included, which is why several tests count characters to find a letter. Pen positions are
 * measured from the bottom left of the content, with y growing upwards.
 */
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/text/FontFace.h"
#include "tests/engine/text/TestFont.h"

namespace engine {
namespace {

class TextLayoutTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests and helpers can
    // dereference the face without checking it.
    void SetUp() override { ASSERT_TRUE(face); }

    TextLayout layout(std::u32string_view text, const TextLayoutOptions& options = {}) const {
        return TextLayout::compute(text, *face, options);
    }
    // Advances plus the font's kerning, nothing else.
    float naturalWidth(std::u32string_view text) const {
        // A pair is looked up only from the second letter on, so n letters contribute n advances
        // and n - 1 kernings, and empty text gives 0.
        float width = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            width += face->getAdvance(text[i]);
            if (i > 0) {
                width += face->getKerning(text[i - 1], text[i]);
            }
        }
        return width;
    }

    RefPtr<FontFace> face = FontFace::create(testFontPath(), 40, 2);
};

TEST_F(TextLayoutTest, OneLineIsAsWideAsItsAdvancesWithKerning) {
    const TextLayout result = layout(U"AVAST");
    EXPECT_NEAR(result.getContentSize().width, naturalWidth(U"AVAST"), 1e-3);
    EXPECT_LT(naturalWidth(U"AVAST"), face->getAdvance(U'A') * 3 + face->getAdvance(U'V') +
                                          face->getAdvance(U'S') + face->getAdvance(U'T'));
    EXPECT_NEAR(result.getContentSize().height, face->getLineHeight(), 1e-3);
    ASSERT_EQ(result.getLetters().size(), 5u);
    EXPECT_FLOAT_EQ(result.getLetters()[0].pen.x, 0);
    // The baseline lies above the bottom edge by the depth of the descender, which the face
    // reports as a negative number; hence the minus sign.
    EXPECT_NEAR(result.getLetters()[0].pen.y, -face->getDescender(), 1e-3);
    EXPECT_NEAR(result.getLetters()[1].pen.x, face->getAdvance(U'A') + face->getKerning(U'A', U'V'),
                1e-3);
}

TEST_F(TextLayoutTest, AdditionalKerningGoesBetweenLetters) {
    const float plain = layout(U"LEVEL").getContentSize().width;
    for (const float kerning : {20.0f, 3.5f, -4.0f}) {
        TextLayoutOptions options;
        options.additionalKerning = kerning;
        const TextLayout result = layout(U"LEVEL", options);
        // Five letters have four gaps and nothing is added after the last one: 20 widens the line
        // by 80, and -4 narrows it by 16.
        EXPECT_NEAR(result.getContentSize().width, plain + 4 * kerning, 1e-3) << kerning;
        // Letters 3 and 4 are E and L. The expected step leaves out the font's own kerning, so it
        // relies on this pair having none.
        EXPECT_NEAR(result.getLetters()[4].pen.x - result.getLetters()[3].pen.x,
                    face->getAdvance(U'E') + kerning, 1e-3);
    }
}

TEST_F(TextLayoutTest, OutlinePadsEverySideWithoutMovingLettersApart) {
    const TextLayout plain = layout(U"Stage");
    TextLayoutOptions options;
    options.outlineSize = 3;
    const TextLayout outlined = layout(U"Stage", options);
    // The outline of 3 is added on both sides of each axis, so width and height grow by 6 in
    // total, not by 6 per letter.
    EXPECT_NEAR(outlined.getContentSize().width, plain.getContentSize().width + 6, 1e-3);
    EXPECT_NEAR(outlined.getContentSize().height, plain.getContentSize().height + 6, 1e-3);
    for (size_t i = 0; i < plain.getLetters().size(); ++i) {
        // Every pen moves by the same 3 to the right and 3 up, which makes room for the left and
        // bottom padding and keeps the distances between letters.
        EXPECT_NEAR(outlined.getLetters()[i].pen.x, plain.getLetters()[i].pen.x + 3, 1e-3);
        EXPECT_NEAR(outlined.getLetters()[i].pen.y, plain.getLetters()[i].pen.y + 3, 1e-3);
    }
}

TEST_F(TextLayoutTest, LineBreaksStackLinesByLineHeightPlusSpacing) {
    for (const float spacing : {0.0f, -25.0f, 12.0f}) {
        TextLayoutOptions options;
        options.lineSpacing = spacing;
        const TextLayout result = layout(U"Save your\nprogress", options);
        ASSERT_EQ(result.getLineCount(), 2u);
        // Spacing counts only between lines, so two lines are one line height plus one pitch tall.
        // A negative spacing pulls the lines together.
        const float pitch = face->getLineHeight() + spacing;
        EXPECT_NEAR(result.getContentSize().height, face->getLineHeight() + pitch, 1e-3);
        // "Save your" fills indices 0 to 8 and the line break keeps index 9, so the second line
        // starts at 10.
        const PlacedLetter& firstOfSecondLine = result.getLetters()[10];
        EXPECT_EQ(firstOfSecondLine.character, U'p');
        EXPECT_EQ(firstOfSecondLine.line, 1);
        EXPECT_FLOAT_EQ(firstOfSecondLine.pen.x, 0);
        EXPECT_NEAR(result.getLetters()[0].pen.y - firstOfSecondLine.pen.y, pitch, 1e-3);
        EXPECT_NEAR(result.getContentSize().width,
                    std::max(naturalWidth(U"Save your"), naturalWidth(U"progress")), 1e-3);
    }
}

TEST_F(TextLayoutTest, LineHeightReplacesTheFontsAndKeepsGlyphsCentred) {
    TextLayoutOptions options;
    // The given height replaces the font's line height for each line: two lines make 160, and
    // their baselines are 80 apart.
    options.lineHeight = 80;
    const TextLayout result = layout(U"a\nb", options);
    EXPECT_NEAR(result.getContentSize().height, 160, 1e-3);
    EXPECT_NEAR(result.getLetters()[0].pen.y - result.getLetters()[2].pen.y, 80, 1e-3);
    // The difference between 80 and the font's line height is split evenly above and below the
    // glyphs. Letter 2 is the b on the bottom line, because the line break holds index 1, so its
    // baseline sits half the difference higher than it would without the option.
    const float halfSlack = (80 - face->getLineHeight()) / 2;
    EXPECT_NEAR(result.getLetters()[2].pen.y, halfSlack - face->getDescender(), 1e-3);
}

TEST_F(TextLayoutTest, MaxLineWidthBreaksAtTheLastSpaceThatFits) {
    const std::u32string text = U"choose your language now";
    TextLayoutOptions options;
    // Wide enough for either pair of words with 1 to spare, but not for three words, so the only
    // good break is after "your".
    options.maxLineWidth =
        std::max(naturalWidth(U"choose your"), naturalWidth(U"language now")) + 1;
    const TextLayout result = layout(text, options);
    ASSERT_EQ(result.getLineCount(), 2u);
    // The space at which the line breaks is not counted in the line's width, although it stays in
    // the list of letters as index 11.
    EXPECT_NEAR(result.getLineWidths()[0], naturalWidth(U"choose your"), 1e-3);
    EXPECT_NEAR(result.getLineWidths()[1], naturalWidth(U"language now"), 1e-3);
    EXPECT_EQ(result.getLetters()[11].line, 0);  // the breaking space stays behind
    EXPECT_EQ(result.getLetters()[12].line, 1);
    EXPECT_FLOAT_EQ(result.getLetters()[12].pen.x, 0);
    // The content is as wide as its widest line, not as wide as the limit, which is 1 more.
    EXPECT_NEAR(result.getContentSize().width, options.maxLineWidth - 1, 1e-3);
}

TEST_F(TextLayoutTest, WordTooLongForALineBreaksBetweenLetters) {
    TextLayoutOptions options;
    // Three letters fit with half a unit to spare and a fourth does not. With no space to break
    // at, seven letters split into 3, 3 and 1.
    options.maxLineWidth = naturalWidth(U"WWW") + 0.5f;
    const TextLayout result = layout(U"WWWWWWW", options);
    ASSERT_EQ(result.getLineCount(), 3u);
    EXPECT_NEAR(result.getLineWidths()[0], naturalWidth(U"WWW"), 1e-3);
    EXPECT_NEAR(result.getLineWidths()[2], naturalWidth(U"W"), 1e-3);
}

TEST_F(TextLayoutTest, FixedWidthAlsoBreaksLinesAndSetsTheWidth) {
    TextLayoutOptions options;
    // A fixed width works as a wrapping limit too: "tap here" fits with 1 to spare, and "to play"
    // goes to the second line.
    options.dimensions = Size(naturalWidth(U"tap here") + 1, 0);
    const TextLayout result = layout(U"tap here to play", options);
    EXPECT_EQ(result.getLineCount(), 2u);
    // Here the content takes the fixed width itself, unlike maxLineWidth, where it shrinks to the
    // widest line.
    EXPECT_FLOAT_EQ(result.getContentSize().width, options.dimensions.width);
}

TEST_F(TextLayoutTest, HorizontalAlignmentPlacesEachLine) {
    const std::u32string text = U"I agree\nto the terms of use";
    const float blockWidth = naturalWidth(U"to the terms of use");
    const float shortLine = naturalWidth(U"I agree");
    // With no fixed width, lines are aligned within the widest line. The short line gets none,
    // half or all of the difference between the two widths as its offset.
    const struct {
        TextHAlignment alignment;
        float expectedFirstPen;
    } cases[] = {{TextHAlignment::Left, 0},
                 {TextHAlignment::Center, (blockWidth - shortLine) / 2},
                 {TextHAlignment::Right, blockWidth - shortLine}};
    for (const auto& c : cases) {
        TextLayoutOptions options;
        options.hAlignment = c.alignment;
        const TextLayout result = layout(text, options);
        EXPECT_NEAR(result.getContentSize().width, blockWidth, 1e-3);
        EXPECT_NEAR(result.getLetters()[0].pen.x, c.expectedFirstPen, 1e-3);
        EXPECT_NEAR(result.getLetters()[8].pen.x, 0, 1e-3);
    }
}

TEST_F(TextLayoutTest, VerticalAlignmentPlacesTheBlockInAFixedHeight) {
    const float lineHeight = face->getLineHeight();
    const float ascender = face->getAscender();
    // Each baseline is the block's top edge minus the ascender, measured from the bottom of a box
    // 200 high. With a line height of 40 and an ascender of 30, the top edges would be at 200, 120
    // and 40, giving baselines of 170, 90 and 10.
    const struct {
        TextVAlignment alignment;
        float expectedBaseline;
    } cases[] = {{TextVAlignment::Top, 200 - ascender},
                 {TextVAlignment::Center, 100 + lineHeight / 2 - ascender},
                 {TextVAlignment::Bottom, lineHeight - ascender}};
    for (const auto& c : cases) {
        TextLayoutOptions options;
        options.dimensions = Size(300, 200);
        options.vAlignment = c.alignment;
        options.hAlignment = TextHAlignment::Center;
        const TextLayout result = layout(U"Ok", options);
        EXPECT_EQ(result.getContentSize(), Size(300, 200));
        EXPECT_NEAR(result.getLetters()[0].pen.y, c.expectedBaseline, 1e-3);
        EXPECT_NEAR(result.getLetters()[0].pen.x, (300 - naturalWidth(U"Ok")) / 2, 1e-3);
    }
}

TEST_F(TextLayoutTest, EmptyTextHasNoSizeEvenWithAnOutline) {
    TextLayoutOptions options;
    // Padding belongs to text that exists: without letters the size stays 0 × 0 instead of
    // becoming 6 × 6.
    options.outlineSize = 3;
    const TextLayout result = layout(U"", options);
    EXPECT_EQ(result.getContentSize(), Size(0, 0));
    EXPECT_EQ(result.getLineCount(), 0u);
}

TEST_F(TextLayoutTest, TrailingLineBreakStartsAnEmptyLine) {
    const TextLayout result = layout(U"Hi\n");
    EXPECT_EQ(result.getLineCount(), 2u);
    // The line break is kept as letter 2, but has nothing to draw and does not move the pen.
    EXPECT_FALSE(result.getLetters()[2].hasGlyph);
    EXPECT_FLOAT_EQ(result.getLetters()[2].advance, 0);
}

}  // namespace
}  // namespace engine
