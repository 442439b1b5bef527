/*
 * Tests labels from the string to the quads they draw, using a headless renderer. A label lays out
 * its text with the font's metrics, takes glyphs from an atlas shared through a cache, and on a
 * visit submits quads to a render queue, which the tests then examine. Sprites for single letters
 * are created on request as children of the label, and changing one changes how its glyph is
 * drawn. Director, atlas cache and file utilities are singletons, so the fixture resets them
 * around the tests.
 */
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/app/Director.h"
#include "engine/backend/headless/HeadlessRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/text/FontFace.h"
#include "tests/engine/services/TempDir.h"
#include "tests/engine/text/TestFont.h"

namespace engine {
namespace {

constexpr float kFontSize = 40;
// The layer colours differ, so a quad's colour tells which layer it belongs to.
constexpr Color4B kShadow{156, 99, 0, 255};
constexpr Color4B kOutline{179, 100, 16, 255};
constexpr Color4B kText{68, 10, 0, 255};

// The midpoint of two opposite corners stays the centre when the quad is rotated.
Vec2 centreOf(const Quad& quad) {
    return (quad.bottomLeft.position + quad.topRight.position) * 0.5f;
}
// Uses x alone, so it is the true width only for a quad that is not rotated.
float widthOf(const Quad& quad) {
    return quad.bottomRight.position.x - quad.bottomLeft.position.x;
}

class LabelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::resetInstance();
        FontAtlasCache::destroyInstance();
        // Has to equal the density given to the face below, as the expected sizes are computed
        // from that face.
        Director::getInstance()->setContentScaleFactor(2);
        auto headless = std::make_unique<HeadlessRenderer>();
        // The Director takes ownership on the next line, so the plain pointer is fetched before
        // the move.
        renderer = headless.get();
        Director::getInstance()->setRenderer(std::move(headless));
        face = FontFace::create(testFontPath(), kFontSize, 2);
        ASSERT_TRUE(face);
    }
    void TearDown() override {
        Director::resetInstance();
        FontAtlasCache::destroyInstance();
        // One test installs a filename lookup table, which would otherwise still apply in the
        // tests after it.
        FileUtils::destroyInstance();
    }

    static RefPtr<Label> makeLabel(const std::string& text) {
        return Label::createWithTTF(text, testFontPath(), kFontSize);
    }
    // The quads a label submits, drawn at the origin of the world.
    std::vector<Quad> drawnQuads(Label& label) {
        queue.clear();
        // Placing the anchor point at its own offset puts the label's lower left corner at the
        // world origin. Quad positions can then be compared directly with letter positions, which
        // are relative to the label.
        label.setPosition(label.getAnchorPointInPoints());
        label.visit(queue, AffineTransform::identity(), true);
        queue.finish();
        return queue.getQuads();
    }
    // Width of the text with default layout options, computed without a label. It serves as the
    // independent expected value in the tests below.
    float naturalWidth(std::u32string_view text) const {
        return TextLayout::compute(text, *face, {}).getContentSize().width;
    }

    // Owned by the Director and valid until the next resetInstance().
    HeadlessRenderer* renderer = nullptr;
    RefPtr<FontFace> face;
    RenderQueue queue;
};

TEST_F(LabelTest, SizeComesFromTheFontsMetrics) {
    const auto label = makeLabel("Hexagon");
    ASSERT_TRUE(label);
    EXPECT_STREQ(label->getTypeName(), "Label");
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_NEAR(label->getContentSize().width, naturalWidth(U"Hexagon"), 1e-3);
    EXPECT_NEAR(label->getContentSize().height, face->getLineHeight(), 1e-3);
    EXPECT_EQ(label->getString(), "Hexagon");
    EXPECT_EQ(label->getStringNumLines(), 1);
}

TEST_F(LabelTest, GameFontNamesResolveThroughTheLookupTable) {
    // The name the game uses is mapped to the real path of the test font. A name that is not in
    // the table and matches no file gives a null label.
    FileUtils::getInstance()->setFilenameLookupDictionary(
        {{"fonts/MuseoSansRounded-1000.ttf", Value(testFontPath())}});
    const auto label = Label::createWithTTF("Ok", "fonts/MuseoSansRounded-1000.ttf", kFontSize);
    ASSERT_TRUE(label);
    EXPECT_NEAR(label->getContentSize().width, naturalWidth(U"Ok"), 1e-3);
    EXPECT_FALSE(Label::createWithTTF("Ok", "fonts/Missing.ttf", kFontSize));
}

TEST_F(LabelTest, WithoutAFontNothingIsLaidOutOrDrawn) {
    const auto label = Label::create();
    TTFConfig config;
    config.fontFilePath = "fonts/Missing.ttf";
    // The label object survives a failed font setup. Setting text on it afterwards must be
    // harmless: zero size, null letters and no quads.
    EXPECT_FALSE(label->setTTFConfig(config));
    label->setString("Lost");
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    EXPECT_EQ(label->getLetter(0), nullptr);
    EXPECT_TRUE(drawnQuads(*label).empty());
}

TEST_F(LabelTest, EmptyStringHasZeroWidth) {
    const auto label = makeLabel("");
    ASSERT_TRUE(label);
    // The outline normally adds 6 points to the width, but an empty string has to stay at zero.
    label->enableOutline(kOutline, 3);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 0);
    EXPECT_EQ(label->getStringLength(), 0);
    EXPECT_TRUE(drawnQuads(*label).empty());
}

TEST_F(LabelTest, OutlineWidensTheLabelAndShadowDoesNot) {
    const auto label = makeLabel("Stage");
    const Size plain = label->getContentSize();
    label->enableOutline(kOutline, 3);
    EXPECT_NEAR(label->getContentSize().width, plain.width + 6, 1e-3);
    EXPECT_NEAR(label->getContentSize().height, plain.height + 6, 1e-3);
    // The shadow is drawn outside the content size, so turning it on must not move anything that
    // is aligned by that size.
    label->enableShadow(kShadow, Size(0, -4), 0);
    EXPECT_NEAR(label->getContentSize().width, plain.width + 6, 1e-3);
}

TEST_F(LabelTest, AdditionalKerningWidensByItTimesLettersMinusOne) {
    const auto label = makeLabel("LEVEL");
    const float plain = label->getContentSize().width;
    label->setAdditionalKerning(20);
    // Five letters have four gaps between them, so the label grows by 4 * 20 = 80 points; nothing
    // is added after the last letter.
    EXPECT_NEAR(label->getContentSize().width, plain + 4 * 20, 1e-3);
    EXPECT_FLOAT_EQ(label->getAdditionalKerning(), 20);
}

TEST_F(LabelTest, AccentedLettersAreOneLetterEach) {
    const auto label = makeLabel("Año ñandú");
    // Letters are counted as characters and not as bytes: in UTF-8 each of the three accented
    // letters takes two bytes, which would make 12. Valid indices are therefore 0 to 8, and those
    // just outside give null.
    EXPECT_EQ(label->getStringLength(), 9);
    ASSERT_NE(label->getLetter(8), nullptr);
    EXPECT_EQ(label->getLetter(9), nullptr);
    EXPECT_EQ(label->getLetter(-1), nullptr);
    EXPECT_NEAR(label->getContentSize().width, naturalWidth(U"A\u00F1o \u00F1and\u00FA"), 1e-3);
}

TEST_F(LabelTest, LetterSpritesSitOnTheirGlyphs) {
    const auto label = makeLabel("TO BE");
    // Drawn before the first getLetter() call, so these quads come from the layout alone, with no
    // child sprites yet.
    const std::vector<Quad> quads = drawnQuads(*label);
    ASSERT_EQ(quads.size(), 4u);  // the space has no glyph
    EXPECT_EQ(label->getChildrenCount(), 0u);
    // Maps a position in the string to its quad, with -1 for the space. String index 3, the 'B',
    // is therefore quad 2.
    const int glyphOf[] = {0, 1, -1, 2, 3};
    for (int i = 0; i < label->getStringLength(); ++i) {
        Sprite* letter = label->getLetter(i);
        ASSERT_NE(letter, nullptr);
        // A second request returns the same sprite, so changes made to it are kept.
        EXPECT_EQ(letter, label->getLetter(i));
        EXPECT_EQ(letter->getParent(), label.get());
        if (glyphOf[i] >= 0) {
            const Quad& quad = quads[size_t(glyphOf[i])];
            EXPECT_NEAR(letter->getPosition().x, centreOf(quad).x, 1e-3) << i;
            EXPECT_NEAR(letter->getPosition().y, centreOf(quad).y, 1e-3) << i;
            EXPECT_NEAR(letter->getContentSize().width, widthOf(quad), 1e-3) << i;
        }
    }
    // A space has no quad to compare with, so its sprite is expected halfway along its advance
    // from the pen position.
    const PlacedLetter& space = label->getLayout().getLetters()[2];
    EXPECT_NEAR(label->getLetter(2)->getPosition().x, space.pen.x + space.advance / 2, 1e-3);
    // The space counts as well: five characters give five sprites, though only four quads.
    EXPECT_EQ(label->getChildrenCount(), 5u);
    // Drawing with untouched letter sprites gives the same quads.
    const std::vector<Quad> again = drawnQuads(*label);
    ASSERT_EQ(again.size(), quads.size());
    for (size_t i = 0; i < quads.size(); ++i) {
        EXPECT_NEAR(centreOf(again[i]).x, centreOf(quads[i]).x, 1e-3);
        EXPECT_NEAR(centreOf(again[i]).y, centreOf(quads[i]).y, 1e-3);
    }
}

TEST_F(LabelTest, MovingRotatingTintingAndHidingALetterChangesOnlyItsGlyph) {
    const auto label = makeLabel("HEX");
    const std::vector<Quad> before = drawnQuads(*label);
    Sprite* e = label->getLetter(1);
    // The position is changed relative to where the sprite already sits, since that is the centre
    // of its glyph.
    e->setPosition(e->getPosition() + Vec2(0, -12));
    e->setColor(Color3B(68, 10, 0));
    label->getLetter(2)->setRotation(90);
    std::vector<Quad> after = drawnQuads(*label);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].topLeft.position, before[0].topLeft.position);
    EXPECT_NEAR(centreOf(after[1]).y, centreOf(before[1]).y - 12, 1e-3);
    // The untinted fill is white, so the letter's own colour comes through unchanged, while its
    // neighbour stays white.
    EXPECT_EQ(after[1].topLeft.color, Color4B(68, 10, 0, 255));
    EXPECT_EQ(after[0].topLeft.color, Color4B(255, 255, 255, 255));
    // A quarter turn clockwise about the letter's centre: its top-left corner
    // goes to the top-right.
    EXPECT_NEAR(centreOf(after[2]).x, centreOf(before[2]).x, 1e-3);
    // A clockwise quarter turn takes an offset (dx, dy) from the centre to (dy, -dx). The corner's
    // new x is therefore the centre's x plus its old height above the centre.
    EXPECT_NEAR(after[2].topLeft.position.x,
                centreOf(before[2]).x + (before[2].topLeft.position.y - centreOf(before[2]).y),
                1e-3);

    // Invisible and fully transparent are different: a hidden letter submits no quad, while one
    // with opacity 0 still submits a quad with alpha 0. Three quads become two, and the first of
    // them is now the 'E'.
    label->getLetter(0)->setVisible(false);
    label->getLetter(1)->setOpacity(0);
    after = drawnQuads(*label);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].topLeft.color.a, 0);
}

TEST_F(LabelTest, DrawsShadowThenOutlineThenFillEachInItsColour) {
    const auto label = makeLabel("AB");
    label->enableOutline(kOutline, 3);
    label->enableShadow(kShadow, Size(0, -4), 0);
    label->setTextColor(kText);
    const std::vector<Quad> quads = drawnQuads(*label);
    // Two letters in three layers. A layer is finished for the whole string before the next
    // begins, so a letter's outline cannot cover its neighbour's fill. The quad of a letter is at
    // layer * 2 + letter.
    ASSERT_EQ(quads.size(), 6u);
    const Color4B expected[] = {kShadow, kShadow, kOutline, kOutline, kText, kText};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(quads[i].bottomLeft.color, expected[i]) << i;
    }
    // The shadow is the outlined glyph moved by the offset; the outline is
    // 3 points larger than the fill on every side.
    for (size_t letter = 0; letter < 2; ++letter) {
        const Quad& shadow = quads[letter];
        const Quad& outline = quads[2 + letter];
        const Quad& fill = quads[4 + letter];
        EXPECT_NEAR(shadow.topLeft.position.y, outline.topLeft.position.y - 4, 1e-3);
        EXPECT_NEAR(shadow.topLeft.position.x, outline.topLeft.position.x, 1e-3);
        // Fill and outline are separate bitmaps with edges rounded to whole pixels, so their sizes
        // match only to within a point.
        EXPECT_NEAR(widthOf(outline), widthOf(fill) + 6, 1);
        EXPECT_NEAR(centreOf(outline).x, centreOf(fill).x, 0.5);
    }
    // Every layer comes from the same atlas page: one draw call.
    EXPECT_EQ(queue.getStats().drawCalls, 1u);
}

TEST_F(LabelTest, TextColourColoursTheFillAndTheNodeColourTintsEveryLayer) {
    const auto label = makeLabel("I");
    label->enableOutline(kOutline, 2);
    label->setTextColor(Color4B(200, 100, 50, 255));
    label->setColor(Color3B(255, 0, 255));
    label->setOpacity(51);
    const std::vector<Quad> quads = drawnQuads(*label);
    ASSERT_EQ(quads.size(), 2u);
    // Each channel is multiplied by the node's and divided by 255. The outline (179, 100, 16)
    // under (255, 0, 255) becomes (179, 0, 16), and alpha is 255 * 51 / 255 = 51. The fill is
    // tinted in the same way from the text colour.
    EXPECT_EQ(quads[0].topRight.color, Color4B(179, 0, 16, 51));
    EXPECT_EQ(quads[1].topRight.color, Color4B(200, 0, 50, 51));
}

TEST_F(LabelTest, GlyphQuadsShowTheirAtlasPixels) {
    const auto label = makeLabel("g");
    const std::vector<Quad> quads = drawnQuads(*label);
    ASSERT_EQ(quads.size(), 1u);
    const RenderStep& step = queue.getSteps().at(0);
    ASSERT_NE(step.textures[0], nullptr);
    EXPECT_EQ(step.textures[0]->getPixelsWide(), FontAtlas::kPageSize);
    // The page texture has to belong to the renderer that was installed in SetUp().
    EXPECT_EQ(step.textures[0]->getRenderer(), renderer);

    // The same path, size and density lead to the atlas the label drew from, so the glyph's
    // rectangle can be compared with the quad.
    FontAtlas* atlas = FontAtlasCache::getInstance()->getFontAtlas(testFontPath(), kFontSize, 2);
    const AtlasGlyph& glyph = atlas->getGlyph(U'g');
    const float page = FontAtlas::kPageSize;
    // Texture coordinates are pixels divided by the page size. The quad's top takes the smaller y,
    // because rows of the page image run downwards.
    EXPECT_FLOAT_EQ(quads[0].topLeft.texCoords.x, glyph.pixels.getMinX() / page);
    EXPECT_FLOAT_EQ(quads[0].topLeft.texCoords.y, glyph.pixels.getMinY() / page);
    EXPECT_FLOAT_EQ(quads[0].bottomRight.texCoords.x, glyph.pixels.getMaxX() / page);
    EXPECT_FLOAT_EQ(quads[0].bottomRight.texCoords.y, glyph.pixels.getMaxY() / page);
    // Quads are in points: the glyph's pixels over the content scale factor,
    // and the descender of 'g' hangs below the baseline.
    EXPECT_NEAR(widthOf(quads[0]), glyph.pixels.size.width / 2, 1e-3);
    EXPECT_LT(quads[0].bottomLeft.position.y, label->getLayout().getLetters()[0].pen.y);
}

TEST_F(LabelTest, LabelsOfOneFontShareOnePageTexture) {
    const auto first = makeLabel("Levels");
    const auto second = makeLabel("Stages and more");
    drawnQuads(*first);
    drawnQuads(*second);
    // Both the texture and the atlas are counted, as sharing the atlas alone would not prove that
    // its page is uploaded once.
    EXPECT_EQ(renderer->getTextureCount(), 1u);
    EXPECT_EQ(FontAtlasCache::getInstance()->getAtlasCount(), 1u);
}

TEST_F(LabelTest, ChangingTheTextDiscardsLetterSprites) {
    const auto label = makeLabel("12");
    label->getLetter(0);
    label->getLetter(1);
    EXPECT_EQ(label->getChildrenCount(), 2u);
    // Setting the same text keeps the sprites, and with them any changes or running actions. Only
    // different text throws them away, so a pointer from getLetter() must not be used after such a
    // change.
    label->setString("12");
    EXPECT_EQ(label->getChildrenCount(), 2u);
    label->setString("345");
    EXPECT_EQ(label->getChildrenCount(), 0u);
    EXPECT_EQ(label->getStringLength(), 3);
}

TEST_F(LabelTest, CentredLinesBreakAtTheMaxLineWidth) {
    const auto label = makeLabel("Save your progress");
    label->setAlignment(TextHAlignment::Center, TextVAlignment::Center);
    label->setLineSpacing(-25);
    // The limit has one point to spare for "Save your", but no room for the next word, so the text
    // breaks before "progress".
    label->setMaxLineWidth(naturalWidth(U"Save your") + 1);
    ASSERT_EQ(label->getStringNumLines(), 2);
    // The line spacing is added once between the two lines: 2 * 46.5625 - 25 = 68.125 points.
    EXPECT_NEAR(label->getContentSize().height, 2 * face->getLineHeight() - 25, 1e-3);
    const float width = label->getContentSize().width;
    EXPECT_NEAR(width, std::max(naturalWidth(U"Save your"), naturalWidth(U"progress")), 1e-3);
    const auto& letters = label->getLayout().getLetters();
    const float secondLine = naturalWidth(U"progress");
    // Index 10 is the 'p' of "progress". The space at the break, index 9, keeps its place in the
    // list, so indices still match the string. Centring moves the shorter line in by half of the
    // width left over.
    EXPECT_NEAR(letters[10].pen.x, (width - secondLine) / 2, 1e-3);
}

TEST_F(LabelTest, LettersBounceWithActionsInARunningScene) {
    const auto scene = Scene::create();
    const auto label = makeLabel("STAGE");
    label->setPosition(400, 600);
    scene->addChild(label.get());
    Director* director = Director::getInstance();
    director->runWithScene(scene.get());
    // The first frame is drawn before any action is started, which gives the resting positions.
    director->mainLoop(1.0f / 60);
    const std::vector<Quad> home = director->getRenderQueue().getQuads();
    ASSERT_EQ(home.size(), 5u);

    for (int i = 0; i < label->getStringLength(); ++i) {
        const float angle = i == 4 ? -5.0f : 2.0f;
        // Each letter drops 12 points while turning, for 0.2 seconds, and then undoes both in 0.1
        // seconds. The two halves cancel out, so the letter should end where it began.
        label->getLetter(i)->runAction(Sequence::create(
            {Spawn::create({MoveBy::create(0.2f, Vec2(0, -12)), RotateBy::create(0.2f, angle)}),
             Spawn::create({MoveBy::create(0.1f, Vec2(0, 12)), RotateBy::create(0.1f, -angle)})}));
    }
    // 12 frames of 1/60 second make 0.2 seconds, which is the lowest point of the bounce.
    for (int frame = 0; frame < 12; ++frame) {
        director->mainLoop(1.0f / 60);
    }
    const std::vector<Quad> low = director->getRenderQueue().getQuads();
    ASSERT_EQ(low.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(centreOf(low[i]).y, centreOf(home[i]).y - 12, 0.01) << i;
        // The move has no sideways part, so a change in the corner's x can come only from the
        // rotation.
        EXPECT_NE(low[i].topLeft.position.x, home[i].topLeft.position.x) << i;
    }
    // The way back needs 6 frames; the seventh makes sure that rounding in the summed frame times
    // cannot leave it unfinished.
    for (int frame = 0; frame < 7; ++frame) {
        director->mainLoop(1.0f / 60);
    }
    const std::vector<Quad> back = director->getRenderQueue().getQuads();
    ASSERT_EQ(back.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(back[i].topLeft.position.x, home[i].topLeft.position.x, 0.01) << i;
        EXPECT_NEAR(back[i].topLeft.position.y, home[i].topLeft.position.y, 0.01) << i;
    }
}

struct FallbackCase {
    const char* name;
    bool damagedFile;  // the font file is there, but garbage
};

// Runs on the label fixture, once for a missing font file and once for a damaged one.
class FontFallback : public LabelTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(FontFallback, ALabelWhoseFontCannotLoadUsesTheFirstFallbackThatCanAndSaysSoOnce) {
    const TempDir fonts;
    const std::string& dir = fonts.path();
    std::string broken = dir + "/broken.ttf";
    if (GetParam().damagedFile) {
        fonts.write("broken.ttf", "not a font");
    } else {
        broken = dir + "/missing.ttf";
    }
    // The first fallback does not exist either, so the search has to go on to the second.
    FontAtlasCache::getInstance()->setFallbackFonts({dir + "/also-missing.ttf", testFontPath()});

    ::testing::internal::CaptureStderr();
    // Two labels ask for the same broken font while stderr is captured, to show that the second
    // one adds no further message.
    RefPtr<Label> first = Label::createWithTTF("Play", broken, kFontSize);
    RefPtr<Label> second = Label::createWithTTF("Levels", broken, kFontSize);
    const std::string said = ::testing::internal::GetCapturedStderr();

    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->hasFont());
    // The last fallback is the test font itself, so the width has to equal that of a label made
    // with it directly.
    EXPECT_EQ(first->getContentSize().width, makeLabel("Play")->getContentSize().width);
    EXPECT_EQ(drawnQuads(*first).size(), 4u);
    EXPECT_NE(said.find(broken), std::string::npos) << said;
    // The first and last occurrence are at the same place only if the path appears once in the
    // output.
    EXPECT_EQ(said.find(broken), said.rfind(broken)) << "said once: " << said;
}

// The lambda puts the case's name into the test name in place of an index.
INSTANTIATE_TEST_SUITE_P(Fonts, FontFallback,
                         ::testing::Values(FallbackCase{"Missing", false},
                                           FallbackCase{"Damaged", true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(LabelTest, WithoutAnyLoadableFontALabelIsEmptyButThere) {
    FontAtlasCache::getInstance()->setFallbackFonts({"/nowhere/a.ttf"});
    auto label = Label::create();
    TTFConfig config;
    config.fontFilePath = "/nowhere/b.ttf";
    // With no usable fallback the config is refused, but the label made by create() stays usable
    // and empty. createWithTTF() returns null in the same situation, so its callers have to check
    // the result.
    EXPECT_FALSE(label->setTTFConfig(config));
    label->setString("Play");
    EXPECT_FALSE(label->hasFont());
    EXPECT_TRUE(drawnQuads(*label).empty());
    EXPECT_EQ(Label::createWithTTF("Play", "/nowhere/b.ttf", kFontSize), nullptr);
}

}  // namespace
}  // namespace engine
