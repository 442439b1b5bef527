// The consent screen: both pages as laid out on each screen shape, the
// answers, the back key (the flag it was opened with decides), and links in
// the embedded pages opening in the browser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/backend/headless/RecordingPlatform.h"
#include "engine/scene/Scene.h"
#include "engine/services/SettingsFile.h"
#include "engine/services/SettingsStore.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/WebView.h"
#include "game/app/AppConfig.h"
#include "game/scenes/HandOver.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/PrivacyScene.h"
#include "tests/game/scenes/ScreenTest.h"

namespace {

using engine::Vec2;

// Opens the consent screen in either of its two ways and offers checks for the parts both pages
// share. The helpers look up the current page anew on each call, so they stay right after the
// terms page gives way to the ad consent.
class PrivacySceneTest : public ScreenTest {
  protected:
    // The consent screen as the game opens it: due at start-up, or from the data settings.
    PrivacyScene* openConsent(bool fromSettings, const Launch& how = Launch()) {
        launch(how);
        // The setting must match the way in: the consent is due at start-up and no longer due when
        // the player comes from the settings. It is written before the screen is created.
        engine::SettingsStore::getInstance()->setBoolForKey("show_terms", !fromSettings);
        engine::SettingsStore::getInstance()->flush();
        show(createConsentScreen(fromSettings));
        clearRecords();
        // The pointer comes from screen() because createConsentScreen() gives a scene that has the
        // PrivacyScene as its first child.
        return screen();
    }
    // Null when nothing is running, when the running scene is empty or when its first child is
    // something else, as after moving on to another screen.
    [[nodiscard]] PrivacyScene* screen() const {
        engine::Scene* running = driver->getRunningScene();
        if (running == nullptr || running->getChildren().empty()) {
            return nullptr;
        }
        return dynamic_cast<PrivacyScene*>(running->getChildren().front().get());
    }
    // Takes the direct label children only, so the size of the result tells how many texts the
    // current page has.
    [[nodiscard]] std::vector<const engine::Label*> texts() const {
        std::vector<const engine::Label*> found;
        for (const auto& child : screen()->getChildren()) {
            if (const auto* label = dynamic_cast<const engine::Label*>(child.get())) {
                found.push_back(label);
            }
        }
        return found;
    }
    // Matches the whole string. A missing text is reported here, but null is still returned, so
    // the caller has to check before using it.
    [[nodiscard]] const engine::Label* textSaying(const std::string& text) const {
        for (const engine::Label* label : texts()) {
            if (label->getString() == text) {
                return label;
            }
        }
        ADD_FAILURE() << "no text \"" << text << "\"";
        return nullptr;
    }
    [[nodiscard]] engine::WebView* webPage() const {
        return dynamic_cast<engine::WebView*>(screen()->getChildByName("web_page"));
    }
    void tap(const std::string& name) const {
        ASSERT_TRUE(driver->tap(name)) << name;
        driver->advance(0.1f);
    }
    [[nodiscard]] bool consentDue() const {
        // What the settings file holds: the answer must be flushed.
        engine::SettingsStore::getInstance()->flush();
        // A missing entry counts as not due, so a true result means the setting was really
        // written.
        return engine::SettingsStore::getInstance()->getBoolForKey("show_terms", false);
    }
    // The first argument of each reported consent, in the order of the calls: 1 for accept, 0 for
    // decline. An empty list means that no answer was reported.
    [[nodiscard]] std::vector<int> consentsReported() const {
        std::vector<int> answers;
        for (const auto& call : javaCalls("notifyConsent")) {
            answers.push_back(call.args.front().asInt());
        }
        return answers;
    }
    // The places are sums of fractions of the height, so a hundredth of a point is allowed for
    // rounding. The null check leaves this helper only, not the test that called it.
    static void expectAt(const engine::Node* node, Vec2 at) {
        ASSERT_NE(node, nullptr);
        EXPECT_NEAR(node->getPositionX(), at.x, 0.01f) << node->getName();
        EXPECT_NEAR(node->getPositionY(), at.y, 0.01f) << node->getName();
    }
    void expectText(const std::string& text, float size, const engine::Color4B& color,
                    Vec2 at) const {
        const engine::Label* label = textSaying(text);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getTTFConfig().fontFilePath, "fonts/Roboto-Bold.ttf");
        EXPECT_FLOAT_EQ(label->getTTFConfig().fontSize, size);
        EXPECT_EQ(label->getTextColor(), color);
        expectAt(label, at);
    }
    // Checks the embedded page. Its bottom edge is the same on both pages, so just the address and
    // the height are passed in.
    void expectWebPage(const std::string& page, float height) const {
        engine::WebView* web = webPage();
        ASSERT_NE(web, nullptr);
        const float h = screen()->getContentSize().height;
        // The anchor is the middle of the lower edge, so the position below gives the bottom of
        // the page: 310.8 on a screen 1280 high.
        EXPECT_EQ(web->getAnchorPoint(), Vec2(0.5f, 0));
        expectAt(web, {410, 0.11f * h + 170});
        EXPECT_FLOAT_EQ(web->getContentSize().width, 700);
        EXPECT_NEAR(web->getContentSize().height, height, 0.01f);
        EXPECT_EQ(web->getURL(), appConfig().dataRequestSiteUrl + page);
        EXPECT_TRUE(web->isScalesPageToFit());
        EXPECT_TRUE(web->isBackgroundTransparent());
        // The links followed in the last test of these use this same scheme, and they are expected
        // to be handed to the browser.
        EXPECT_EQ(web->getJavascriptInterfaceScheme(), "http");
    }
    // Decline stands on the left and accept on the right, halfway up the bottom 11 % of the
    // screen: at 70.4 for a height of 1280. The names differ between the pages, the images do not.
    void expectAnswers(const std::string& decline, const std::string& accept) const {
        const float h = screen()->getContentSize().height;
        // The cast turns a node of another type into null, so the checks below catch both a
        // missing button and one that is not an image.
        const auto* no = dynamic_cast<const engine::ImageView*>(driver->find(decline));
        const auto* yes = dynamic_cast<const engine::ImageView*>(driver->find(accept));
        ASSERT_NE(no, nullptr);
        ASSERT_NE(yes, nullptr);
        EXPECT_EQ(no->getTextureName(), "decline.png");
        EXPECT_EQ(yes->getTextureName(), "rounded_accept.png");
        expectAt(no, {220, 0.11f * h / 2});
        expectAt(yes, {580, 0.11f * h / 2});
    }
};

const engine::Color4B kTitle(77, 77, 77, 255);
const engine::Color4B kBody(106, 106, 106, 255);

class PrivacyLayoutTest : public PrivacySceneTest,
                          public ::testing::WithParamInterface<engine::Size> {};

TEST_P(PrivacyLayoutTest, BothPagesStandWhereTheyShould) {
    openConsent(false, {.frame = GetParam()});
    ASSERT_NE(screen(), nullptr);
    const float h = screen()->getContentSize().height;
    EXPECT_EQ(screen()->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(screen()->getOpacity(), 255);

    expectText(PrivacyScene::kTermsTitle, 66, kTitle, {400, h - 0.065f * h});
    // For a height of 1280 this gives 801.2, so the page reaches from 310.8 up to 1112.
    expectWebPage("/license", h - 0.1f * h - 0.11f * h - 210);
    expectText(PrivacyScene::kTermsText, 23, kBody, {400, 0.11f * h + 57.2f});
    EXPECT_EQ(textSaying(PrivacyScene::kTermsText)->getHorizontalAlignment(),
              engine::TextHAlignment::Center);
    expectAnswers("terms_decline", "terms_accept");
    // Title and text are all the labels there are; a leftover or an extra one would change the
    // count.
    EXPECT_EQ(texts().size(), 2u);

    // Accepting the terms replaces the content within the same scene, so the checks can go on
    // without waiting for a fade.
    tap("terms_accept");
    expectText(PrivacyScene::kAdConsentTitle, 66, kTitle, {400, h - 0.065f * h});
    expectText(PrivacyScene::kAdConsentDescription, 23, kBody, {400, h - 0.065f * h - 70});
    // The description takes 70 points at the top, so the page is that much shorter: 731.2 instead
    // of 801.2 at a height of 1280, with its bottom edge unmoved.
    expectWebPage("/ad_consent", h - 0.1f * h - 70 - 0.11f * h - 210);
    expectText(PrivacyScene::kAdConsentText, 23, kBody, {400, 0.11f * h + 57.2f});
    expectAnswers("decline", "accept");
    EXPECT_EQ(texts().size(), 3u);
    // The terms page is gone.
    EXPECT_EQ(driver->find("terms_accept"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrivacyLayoutTest,
                         ::testing::Values(engine::Size{800, 1280}, engine::Size{1080, 2340}));

TEST_F(PrivacySceneTest, DecliningTheTermsOnlyRepeatsWhyTheGameCannotBePlayed) {
    openConsent(false);
    tap("terms_decline");
    // The second tap shows that the refusal can be repeated: there is one message for each tap and
    // the terms page stays usable.
    tap("terms_decline");
    const engine::RecordingPlatform::MessageBox refusal{PrivacyScene::kTermsRefusal, ""};
    EXPECT_EQ(driver->platform().messageBoxes(),
              (std::vector<engine::RecordingPlatform::MessageBox>{refusal, refusal}));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"Hex_Click", "Hex_Click"}));
    EXPECT_NE(driver->find("terms_accept"), nullptr);
    // Declining is no answer that settles anything: the consent stays due and nothing is reported.
    EXPECT_TRUE(consentDue());
    EXPECT_TRUE(consentsReported().empty());
}

// Either answer to the ad consent lets the player play: it is reported, the
// consent is no longer due, and the home screen follows.
class ConsentAnswerTest : public PrivacySceneTest,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(ConsentAnswerTest, AnAnswerIsReportedAndTheHomeScreenFollows) {
    const std::string answer = GetParam();
    openConsent(false);
    tap("terms_accept");
    tap(answer);
    // The parameter is both the name of the button and the expected answer, so accept must report
    // a single 1 and decline a single 0.
    EXPECT_EQ(consentsReported(), std::vector<int>{answer == "accept" ? 1 : 0});
    EXPECT_FALSE(consentDue());
    // Compared before the fade, so that sounds of the home screen cannot get into the list.
    EXPECT_EQ(sounds(), (std::vector<std::string>{"Hex_Click", "Hex_Click"}));
    waitForFade();
    EXPECT_NE(running<HomeScene>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsentAnswerTest, ::testing::Values("accept", "decline"));

TEST_F(PrivacySceneTest, BackOnTheTermsAtStartUpEndsTheGameAndTheTermsStayDue) {
    openConsent(false);
    engine::TestDriver::pressBack();
    // A tenth of a second is enough here: the game ends without the wait for a second press that
    // the tests of other screens allow for.
    driver->advance(0.1f);
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
    EXPECT_EQ(sounds(), std::vector<std::string>{"Hex_Click"});
    EXPECT_TRUE(consentDue());
}

// The flag the screen was opened with decides, not the page shown.
TEST_F(PrivacySceneTest, BackOnTheAdConsentReachedAtStartUpStillEndsTheGame) {
    openConsent(false);
    tap("terms_accept");
    engine::TestDriver::pressBack();
    driver->advance(0.1f);
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
    // Accepting the terms alone is not reported; only an answer on the second page is.
    EXPECT_TRUE(consentsReported().empty());
}

TEST_F(PrivacySceneTest, FromTheDataSettingsBackReturnsHomeWithoutAnAnswer) {
    PrivacyScene* consent = openConsent(true);
    ASSERT_NE(consent, nullptr);
    EXPECT_TRUE(consent->isFromSettings());
    // Coming from the settings, the screen opens directly on the ad consent and the terms page is
    // left out.
    EXPECT_NE(driver->find("accept"), nullptr);
    EXPECT_EQ(driver->find("terms_accept"), nullptr);
    engine::TestDriver::pressBack();
    driver->advance(0.1f);
    waitForFade();
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
    EXPECT_NE(running<HomeScene>(), nullptr);
    EXPECT_TRUE(consentsReported().empty());
    // The setting was already off when the screen opened, and leaving without an answer must not
    // make the consent due again.
    EXPECT_FALSE(consentDue());
}

TEST_F(PrivacySceneTest, ALinkFollowedInEitherPageOpensInTheBrowser) {
    openConsent(false);
    // Remembered before the link is followed, to show afterwards that the embedded page has stayed
    // where it was.
    const std::string terms = webPage()->getURL();
    webPage()->simulateNavigation("http://partners.example/terms-of-use");
    driver->advance(0.1f);
    EXPECT_EQ(webPage()->getURL(), terms);
    tap("terms_accept");
    const std::string adConsent = webPage()->getURL();
    webPage()->simulateNavigation("http://partners.example/privacy");
    driver->advance(0.1f);
    // Both links arrive in the order they were followed and once each, so the second page passes
    // links on just as the first did.
    EXPECT_EQ(driver->platform().openedURLs(),
              (std::vector<std::string>{"http://partners.example/terms-of-use",
                                        "http://partners.example/privacy"}));
    EXPECT_EQ(webPage()->getURL(), adConsent);
    EXPECT_NE(screen(), nullptr);
}

}  // namespace
