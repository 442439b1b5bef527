/*
 * Shows the two consent pages in one white layer, each page replacing the children of the one
 * before. From start-up, accepting the terms leads to the ad-consent page, whose answer is stored,
 * passed to the platform and followed by the home screen. From the data settings, create() goes
 * straight to the ad-consent page. Buttons report through handleClick(), which tells them apart by
 * node name, and the back key has its own listener.
 */
#include "game/scenes/PrivacyScene.h"

#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/services/Platform.h"
#include "engine/services/SettingsStore.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/WebView.h"
#include "game/app/AppConfig.h"
#include "game/app/GameManager.h"
#include "game/app/PlatformBridge.h"
#include "game/scenes/HandOver.h"
#include "game/services/SoundManager.h"

namespace {

constexpr const char* kFont = "fonts/Roboto-Bold.ttf";
const engine::Color4B kTitleColor(77, 77, 77, 255);
const engine::Color4B kTextColor(106, 106, 106, 255);
constexpr float kTitleSize = 66;
constexpr float kTextSize = 23;
// The web pages' links use this scheme, so they reach the callback (and the
// browser) instead of loading inside the frame.
constexpr const char* kLinkScheme = "http";

engine::RefPtr<engine::Label> textLabel(const char* text, float size,
                                        const engine::Color4B& color) {
    auto label = engine::Label::createWithTTF(text, kFont, size);
    label->setTextColor(color);
    label->setHorizontalAlignment(engine::TextHAlignment::Center);
    return label;
}

// The site address as configured, with or without a closing slash, and a page path.
std::string pageURL(const std::string& page) {
    // Works on a copy, so the configured address keeps its slashes. Stripping all closing ones
    // leaves a single slash before a page such as "/license".
    std::string site = appConfig().dataRequestSiteUrl;
    while (!site.empty() && site.back() == '/') {
        site.pop_back();
    }
    return site + page;
}

}  // namespace

engine::RefPtr<engine::Scene> PrivacyScene::createScene(bool fromSettings) {
    // The wrapping scene is returned even when the layer could not be created, so the caller gets
    // an empty scene and not null.
    auto scene = engine::Scene::create();
    scene->setName("consent");
    if (auto layer = create(fromSettings)) {
        scene->addChild(layer);
    }
    return scene;
}

engine::RefPtr<PrivacyScene> PrivacyScene::create(bool fromSettings) {
    auto layer = engine::RefPtr<PrivacyScene>::adopt(new PrivacyScene(fromSettings));
    // Must be set before a page is shown, because the page methods work out their positions from
    // it.
    layer->visibleSize = engine::Director::getInstance()->getVisibleSize();
    if (!layer->init()) {
        return nullptr;
    }
    if (fromSettings) {
        layer->showAdConsent();
    } else {
        layer->showTermsAndConditions();
    }
    return layer;
}

PrivacyScene::~PrivacyScene() = default;

bool PrivacyScene::init() {
    return initWithColor(engine::Color4B(255, 255, 255, 255));
}

void PrivacyScene::onEnter() {
    LayerColor::onEnter();
    auto keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        if (key != engine::KeyCode::Back) {
            return;
        }
        SoundManager::getInstance()->playSound("Hex_Click");
        // The terms must be answered before playing; from the data settings
        // the player may leave without an answer.
        if (fromSettings) {
            GameManager::getInstance()->loadScene(createHomeScreen());
        } else {
            engine::Director::getInstance()->end();
        }
    };
    // Scene-graph priority ties the listener to this layer, which its handler uses through the
    // captured pointer.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keys, this);
}

void PrivacyScene::showTermsAndConditions() {
    removeAllChildren();
    const float h = visibleSize.height;
    addTitle(kTermsTitle);
    // The web view's bottom edge is at 0.11 h + 170, so this height puts its top at 0.9 h - 40.
    // For h = 1000 it spans 280 to 860.
    addWebPage(kTermsPage, h - 0.1f * h - 0.11f * h - 210);
    addFixedText(kTermsText, 0.11f * h + 57.2f);
    addAnswers("terms_decline", "terms_accept");
}

void PrivacyScene::showAdConsent() {
    removeAllChildren();
    const float h = visibleSize.height;
    const float titleY = addTitle(kAdConsentTitle);
    addFixedText(kAdConsentDescription, titleY - 70);
    // It is 70 shorter than on the terms page, which leaves room for the description under the
    // title. For h = 1000 the title is at 935, the description at 865 and the web view ends at
    // 790.
    addWebPage(kAdConsentPage, h - 0.1f * h - 70 - 0.11f * h - 210);
    addFixedText(kAdConsentText, 0.11f * h + 57.2f);
    addAnswers("decline", "accept");
}

// The page's title near the top; returns its height on the screen.
float PrivacyScene::addTitle(const char* text) {
    auto title = textLabel(text, kTitleSize, kTitleColor);
    const float y = visibleSize.height - 0.65f * 0.1f * visibleSize.height;
    title->setPosition(400, y);
    addChild(title);
    return y;
}

// The legal page fills the middle; a link followed in it opens in the browser.
void PrivacyScene::addWebPage(const char* page, float height) {
    auto web = engine::WebView::create();
    // Anchored at the bottom centre, so y is the lower edge and a different height moves just the
    // top.
    web->setAnchorPoint({0.5f, 0});
    web->setPosition(410, 0.11f * visibleSize.height + 170);
    web->setContentSize({700, height});
    web->setScalesPageToFit(true);
    web->setBackgroundTransparent(true);
    web->setJavascriptInterfaceScheme(kLinkScheme);
    web->setOnJSCallback(
        [](engine::WebView*, const std::string& url) { engine::platform().openURL(url); });
    web->setName("web_page");
    addChild(web);
    // Loading comes last, once the link scheme and the callback are in place for the page.
    web->loadURL(pageURL(page));
}

void PrivacyScene::addFixedText(const char* text, float y) {
    auto label = textLabel(text, kTextSize, kTextColor);
    label->setPosition(400, y);
    addChild(label);
}

void PrivacyScene::addAnswers(const char* decline, const char* accept) {
    // Half of the bottom 11 % strip, so the buttons are centred in it: at 55 for h = 1000.
    const float y = 0.11f * visibleSize.height / 2;
    const struct {
        const char* name;
        const char* frame;
        float x;
    } answers[] = {{decline, "decline.png", 220}, {accept, "rounded_accept.png", 580}};
    for (const auto& answer : answers) {
        auto button = engine::ImageView::create(answer.frame, engine::TextureResType::Plist);
        button->setPosition(answer.x, y);
        button->setTouchEnabled(true);
        // The names must match those tested in handleClick(); the "terms_" prefix keeps the
        // answers of the two pages apart.
        button->setName(answer.name);
        button->addClickEventListener([this](engine::Widget* sender) { handleClick(sender); });
        addChild(button);
    }
}

// The answers take no interaction gate: this screen is shown before play.
void PrivacyScene::handleClick(engine::Widget* sender) {
    // The name belongs to the sender, and showAdConsent() and answerAdConsent() remove the buttons
    // from the layer. Neither the name nor the sender should be used after those calls.
    const std::string& name = sender->getName();
    if (name == "terms_accept") {
        SoundManager::getInstance()->playSound("Hex_Click");
        showAdConsent();
    } else if (name == "terms_decline") {
        SoundManager::getInstance()->playSound("Hex_Click");
        // The page stays as it is, so the player can still accept after closing the message.
        engine::platform().messageBox(kTermsRefusal, "");
    } else if (name == "accept") {
        answerAdConsent(1);
    } else if (name == "decline") {
        answerAdConsent(0);
    }
}

void PrivacyScene::answerAdConsent(int accepted) {
    SoundManager::getInstance()->playSound("Hex_Click");
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    // Cleared here for either answer and not when the terms are accepted, so quitting on the
    // ad-consent page leaves the setting as it was. The flush writes it out before the platform
    // call and the scene change.
    settings->setBoolForKey("show_terms", false);
    settings->flush();
    PCNotifyConsent(accepted);
    removeAllChildren();
    GameManager::getInstance()->loadScene(createHomeScreen());
}
