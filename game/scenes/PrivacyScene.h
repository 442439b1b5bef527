#pragma once

#include <string>

#include "engine/scene/LayerColor.h"

namespace engine {
class Scene;
class Widget;
}  // namespace engine

// The consent screen, on white: the terms page (decline repeats why the game
// cannot be played; accept goes on) and the ad-consent page (either answer is
// passed to the platform, clears the due consent and opens the home screen).
// Each page embeds the maker's legal page from the data-request site; links
// followed in it open in the system browser. Opened at start-up on the terms
// page, from the data settings on the ad-consent page. Not a BaseScene: it
// sits alone in a plain scene and answers the back key itself.
class PrivacyScene : public engine::LayerColor {
  public:
    static engine::RefPtr<engine::Scene> createScene(bool fromSettings);
    static engine::RefPtr<PrivacyScene> create(bool fromSettings);
    ~PrivacyScene() override;
    void onEnter() override;
    bool init() override;
    const char* getTypeName() const override { return "PrivacyScene"; }

    void showTermsAndConditions();
    void showAdConsent();
    void handleClick(engine::Widget* sender);

    bool isFromSettings() const { return fromSettings; }

    static constexpr const char* kTermsTitle = "Terms & Conditions";
    static constexpr const char* kTermsText =
        "We want you to know how our service works and why we need your\n"
        "registration details. If you do not comply with these new terms we\n"
        "unfortunately cannot allow you to play the game. By agreeing,you\n"
        "confirm you are over the age of 16 and accept our Terms of Use.";
    static constexpr const char* kTermsRefusal =
        "If you do not comply with these new terms, we unfortunately cannot allow you to play "
        "the game.";
    static constexpr const char* kAdConsentTitle = "Ad Consent";
    static constexpr const char* kAdConsentDescription =
        "This app personalizes your advertising experience. Below is\n"
        "a list of partners we use to provide relevant advertising messages.";
    static constexpr const char* kAdConsentText =
        "By agreeing below, you are consenting to allow us to share your data\n"
        "with our advertising partners in order to provide you with personalized\n"
        "advertisements. I understand that I can withdraw my consent at any\n"
        "time from within the Data Settings of the game.";
    // The pages of the data-request site (its address is configured).
    static constexpr const char* kTermsPage = "/license";
    static constexpr const char* kAdConsentPage = "/ad_consent";

  private:
    explicit PrivacyScene(bool openedFromSettings) : fromSettings(openedFromSettings) {}

    // What both pages share: the title and, below the web view, the fixed
    // text and the two answers.
    float addTitle(const char* text);
    void addWebPage(const char* page, float height);
    void addFixedText(const char* text, float y);
    void addAnswers(const char* decline, const char* accept);
    void answerAdConsent(int accepted);

    engine::Size visibleSize;
    bool fromSettings;
};
