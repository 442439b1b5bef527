/*
 * Lays out the game's texts in their real fonts and sizes and checks that they fit the room they
 * have on screen. For each language a text goes from the string table through shownText, gains
 * whatever the place adds to it, and is measured by layOut and widestLine. Most texts are covered
 * by the rows of kPlaces; the home title and the language title have tests of their own, because
 * one joins two keys and the other is wrapped to a width.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "GameText.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

namespace {

constexpr const char* k700 = "fonts/MuseoSansRounded-700.ttf";
constexpr const char* k900 = "fonts/MuseoSansRounded-900.ttf";
constexpr const char* k1000 = "fonts/MuseoSansRounded-1000.ttf";
constexpr const char* kDisplay = "fonts/HWTArtzRegular.ttf";

// Tutorial panels are 670 wide; texts keep a margin inside the rounded frame.
constexpr float kPanelText = 620;
// Popup panels are 718 wide (690 inside).
constexpr float kPopupText = 660;
// Slide-menu texts start at x = 100 of the 425-wide menu.
constexpr float kMenuText = 310;

// Where a text is shown and how much room it has there, in design points.
struct Place {
    // A key may appear in several rows: kLevel is both a title at size 180 and part of a plate at
    // size 22.
    const char* key;
    const char* font;
    float size;
    // A limit for the finished layout's widest line. It is not passed to the layout, so it does
    // not make a text wrap.
    float maxWidth;
    // Line breaks stored in the text count towards this, since shownText makes them real before
    // the layout.
    size_t maxLines;
    // Used only in the failure message, to tell rows with the same key apart.
    const char* where;
    const char* appended = "";  // what the game adds after the text (numbers)
    // Passed to the layout as additional kerning, so it changes the measured width and has to
    // match what the game uses at that place.
    float kerning = 0;
    // Capitals are mostly wider than small letters, so measuring the stored spelling would make
    // such a text look narrower than it appears.
    bool capitals = false;
};

// There is one row for each place, not for each key, and only places listed here are measured, so
// a text shown somewhere new needs another row. Fields left out at the end mean nothing appended,
// no extra kerning and the stored spelling. The second row, for instance, measures the level word
// followed by " 20 - 30" at size 22 against 205, which leaves 16 of the plate's 221 points free.
const Place kPlaces[] = {
    {"kLevel", k1000, 180, 760, 1, "level-complete title", "", 20},
    {"kLevel", k1000, 22, 205, 1, "game title plate (221 wide)", " 20 - 30"},
    {"kStage", k1000, 180, 760, 1, "stage-complete title"},
    {"kStage", k1000, 22, 205, 1, "challenge title plate (221 wide)", " 16"},
    {"kComplete", k1000, 103, 760, 1, "completion title, second line"},
    {"kContinue", k1000, 55, 440, 1, "Continue button (494 wide)"},
    {"kDoubleRewardText", k1000, 36, 490, 1, "double-reward panel (519 wide)"},
    {"kWatchVideoAd", k1000, 28, 270, 1, "watch-video button"},
    {"kRewardVideo", k900, 44, 590, 1, "desktop reward video panel (640 wide)"},
    {"kSkip", k1000, 40, 220, 1, "desktop reward video's Skip button (260 wide)"},
    {"kOk", k1000, 42, 110, 1, "tutorial OK button"},
    {"kPlay", kDisplay, 76, 380, 1, "home menu entry (380 wide)"},
    {"kChallenges", kDisplay, 76, 450, 1, "home menu entry, left of the save-progress button"},
    {"kSaveYour", k1000, 25, 200, 1, "save-progress button"},
    {"kProgress", k1000, 36, 200, 1, "save-progress button"},
    {"kSaveYour", k1000, 84, kPopupText, 1, "save-progress popup title"},
    {"kProgress", k1000, 84, kPopupText, 1, "save-progress popup title"},
    {"kPrivacyPolicy", k900, 24, 240, 1, "home link (250 wide)"},
    {"kLicenseAgreement", k900, 24, 230, 1, "home link (240 wide, by the screen edge)"},
    {"kTapHere", k1000, 42, 300, 1, "home tutorial"},
    {"kTutorialText1", k900, 53, kPanelText, 1, "home tutorial, upper text"},
    {"kTutorialText2", k900, 42, kPanelText, 2, "home tutorial, lower text"},
    {"kTutorialText3", k900, 46, kPanelText, 2, "levels tutorial (280 high)"},
    {"kTutorialText4", k900, 35, kPanelText, 3, "stages tutorial"},
    {"kTutorialText5", k900, 40, kPanelText, 1, "game tutorial step 0, upper text"},
    {"kTutorialText6", k900, 36, kPanelText, 1, "game tutorial step 0, lower text"},
    {"kTutorialText7", k900, 43, kPanelText, 3, "game tutorial step 1"},
    {"kTutorialText8", k900, 46, kPanelText, 3, "game tutorial step 2"},
    {"kTutorialText9", k900, 46, kPanelText, 3, "game tutorial steps 3 and 5 (280 high)"},
    {"kTutorialText10", k900, 63, kPanelText, 1, "game tutorial step 4, upper text"},
    {"kTutorialText11", k900, 41, kPanelText, 1, "game tutorial step 4, lower text"},
    {"kTutorialText12", k900, 38, kPanelText, 1, "game tutorial step 6, lower text"},
    {"kTutorialText13", k900, 46, kPanelText, 2, "stage-complete tutorial, upper text"},
    {"kTutorialText14", k900, 38, kPanelText, 2, "stage-complete tutorial, lower text"},
    {"kWeeklyChallenge", k1000, 74, 760, 1, "challenges title"},
    {"kNoChallengesAvailable", k1000, 50, 740, 2, "challenges screen without stages"},
    {"kResetsIn", k1000, 25, 400, 1, "challenge countdown"},
    {"kResetDefault", k700, 23, 150, 1, "language reset button"},
    {"kChooseyourlanguage", k1000, 28, kMenuText, 1, "slide menu", "", 0, true},
    {"menu_close", k1000, 30, kMenuText, 1, "slide menu header"},
    {"menu_more_apps", k1000, 28, kMenuText, 1, "slide menu", "", 0, true},
    {"menu_sound_off", k1000, 28, kMenuText, 1, "slide menu", "", 0, true},
    {"menu_sound_on", k1000, 28, kMenuText, 1, "slide menu", "", 0, true},
    {"menu_my_data", k1000, 28, kMenuText, 1, "slide menu", "", 0, true},
    {"menu_rate", k1000, 28, kMenuText, 1, "slide menu", "", 0, true},
    {"menu_help", k1000, 28, kMenuText, 1, "slide menu", "", 0, true},
    {"menu_share", k1000, 28, kMenuText, 1, "slide menu", "", 0, true},
    {"menu_save_progress", k1000, 28, kMenuText, 1, "slide menu", "", 0, true},
    {"menu_logout_of_fb", k1000, 28, kMenuText, 1, "slide menu", "", 0, true},
    {"kAreYouSure", k1000, 84, kPopupText, 2, "leave popup title"},
    {"kYesLeave", k1000, 49, 330, 1, "leave button (360 wide)"},
    {"kFeedback", k1000, 98, kPopupText, 1, "help popup title"},
    {"kFeedbackDescription", k900, 30, kPopupText, 3, "help popup body"},
    {"kSendMail", k1000, 49, 310, 1, "send-mail button (360 wide)"},
    {"kNoThanks", k1000, 37, 250, 1, "no-thanks button (278 wide)"},
    {"kSaveProgressDescription", k900, 30, kPopupText, 3, "save-progress popup body"},
    {"kFBLogin", k1000, 42, 470, 1, "login button (520 wide)"},
    {"kDataSettings", k1000, 84, 590, 1, "data-settings popup title"},
    {"kMyData", k1000, 35, 380, 1, "data-settings button (420 wide)"},
    {"kChangeConsent", k1000, 35, 380, 1, "data-settings button (420 wide)"},
};

// Works byte by byte and changes only a to z. The bytes of a multi-byte UTF-8 character all lie
// outside that range, so an é passes through unchanged and the text stays valid UTF-8.
std::string capitalised(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    return text;
}

// A font that cannot be opened is recorded as a failure and gives a default layout, so the null
// face is never dereferenced and the calling test carries on.
engine::TextLayout layOut(const std::string& text, const char* font, float size,
                          engine::TextLayoutOptions options = {}) {
    const auto face = openGameFont(font, size);
    EXPECT_TRUE(face) << font;
    return face ? engine::TextLayout::compute(engine::utf8ToUtf32(text), *face, options)
                : engine::TextLayout{};
}

// On an empty range max_element returns the end iterator, which must not be dereferenced, so a
// layout without lines counts as 0 wide.
float widestLine(const engine::TextLayout& layout) {
    const auto& widths = layout.getLineWidths();
    return widths.empty() ? 0.0f : *std::max_element(widths.begin(), widths.end());
}

class TextFit : public ::testing::TestWithParam<const char*> {};

TEST_P(TextFit, EveryTextFitsWhereTheGameShowsIt) {
    const auto table = loadStringTable(GetParam());
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(std::string(place.key) + " in the " + place.where);
        // Without this the at() below would throw. A missing key ends the test for this language,
        // so the rows after it are not measured in that run.
        ASSERT_TRUE(table.contains(place.key));
        std::string text = shownText(table.at(place.key)) + place.appended;
        if (place.capitals) {
            // This has to come before the layout, which measures exactly the letters it is given.
            text = capitalised(text);
        }
        engine::TextLayoutOptions options;
        options.additionalKerning = place.kerning;
        const engine::TextLayout layout = layOut(text, place.font, place.size, options);
        // A text that produced no visible line, or a font that did not open, would pass any upper
        // limit, so a width above zero is required first.
        EXPECT_GT(widestLine(layout), 0.0f);
        EXPECT_LE(widestLine(layout), place.maxWidth);
        // The width check alone would let a text pass by breaking into more lines than the place
        // has height for.
        EXPECT_LE(layout.getLineCount(), place.maxLines);
    }
}

TEST_P(TextFit, HomeTitleFitsAcrossTheScreen) {
    const auto table = loadStringTable(GetParam());
    // The two words are measured as a single line with one space between them. A missing key makes
    // at() throw, which GoogleTest reports as a failure of this test.
    const std::string title = table.at("kFavo") + " " + table.at("kHummle");
    const engine::TextLayout layout = layOut(title, kDisplay, 113);
    EXPECT_LE(widestLine(layout), 760.0f) << title;
    EXPECT_EQ(layout.getLineCount(), 1u);
}

// Between the row of the reset and close buttons and the first language button
// there is room for two lines of the title.
TEST_P(TextFit, LanguageTitleWrapsBetweenWordsIntoTwoLinesAtMost) {
    const std::string title = shownText(loadStringTable(GetParam()).at("kChooseyourlanguage"));
    constexpr float kTitleWidth = 290;  // the language screen's maximum line width
    engine::TextLayoutOptions options;
    // Here the layout does the wrapping itself, unlike in the table of places, and the number of
    // lines it needs is the result under test.
    options.maxLineWidth = kTitleWidth;
    EXPECT_LE(layOut(title, k1000, 60, options).getLineCount(), 2u) << title;
    // Each word is also laid out alone and without a wrapping width: one wider than 290 could not
    // fit on any line and would have to be split. Reading from the stream separates at spaces and
    // at the line breaks shownText has put in.
    std::istringstream words(title);
    for (std::string word; words >> word;) {
        EXPECT_LE(widestLine(layOut(word, k1000, 60)), kTitleWidth)
            << word << " would break inside";
    }
}

// Adding a language code to kLanguages makes all three tests run for it as well, with no change
// here.
INSTANTIATE_TEST_SUITE_P(Languages, TextFit, ::testing::ValuesIn(kLanguages));

}  // namespace
