/*
 * Lays out the home screen, slides its parts in and answers its buttons. A button's name is both
 * the key onClick branches on and the handle by which other methods find the node again, so a name
 * has to be changed in each of these places. The build order in init matters, because the links
 * take their height from the save-progress button. While the screen is entered a repeating timer
 * plays the buzz, and custom events update the exclamation mark and the save offer. The tutorial
 * puts a second play button on an overlay and sends its taps through the same onClick.
 */
#include "game/scenes/HomeScene.h"

#include <iterator>
#include <numbers>

#include "engine/actions/Actions.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Platform.h"
#include "engine/text/Utf8.h"
#include "engine/ui/ImageView.h"
#include "game/app/AppConfig.h"
#include "game/app/GameManager.h"
#include "game/app/PlatformBridge.h"
#include "game/content/ChallengeManager.h"
#include "game/scenes/HandOver.h"
#include "game/scenes/ScreenParts.h"
#include "game/services/SoundManager.h"
#include "game/services/SyncManager.h"
#include "game/ui/CButton.h"
#include "game/ui/CLabel.h"
#include "game/ui/FrameAnimation.h"
#include "game/ui/SaveProgressPopup.h"

namespace {

using engine::Vec2;

constexpr const char* kBuzzKey = "buzz_effect";
constexpr const char* kTutorialDelayKey = "delay";
const engine::Color3B kHomeYellow{249, 201, 14};
constexpr float kTitleSlideSec = 0.466667f;
constexpr float kMenuSlideSec = 0.4f;
constexpr float kEaseOutRate = 2;

// Fades the node in while it moves by `delta`, eased out, after `delay`.
void slideIn(engine::Node* node, Vec2 delta, float delay, float duration) {
    // Expects the node at its final place: it is set back by `delta` here, and the MoveBy returns
    // it there. Until the delay is over it waits at the shifted place, fully clear.
    node->setPosition(node->getPosition() - delta);
    node->setOpacity(0);
    node->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::EaseOut::create(engine::Spawn::create(engine::FadeIn::create(duration),
                                                      engine::MoveBy::create(duration, delta)),
                                kEaseOutRate)));
}

// A button that shows nothing of its own: only what is put on it.
engine::RefPtr<CButton> clearButton(engine::Size size, Vec2 anchor, float pressScale) {
    auto button = CButton::create("rect.png");
    button->setScale9Enabled(true);
    button->setAnchorPoint(anchor);
    button->setContentSize(size);
    // Hides the button's own picture. The children keep their own opacity as long as cascading
    // stays off, so it must not be switched on for these buttons.
    button->setOpacity(0);
    button->setOverStateScale(pressScale);
    return button;
}

}  // namespace

engine::RefPtr<HomeScene> HomeScene::createScene() {
    // The reference from `new` is handed to the RefPtr, so a scene whose init fails is released on
    // return and the caller gets null.
    auto scene = engine::RefPtr<HomeScene>::adopt(new HomeScene());
    if (!scene->init()) {
        return nullptr;
    }
    return scene;
}

HomeScene::~HomeScene() = default;

bool HomeScene::init() {
    if (!BaseScene::init()) {
        return false;
    }
    // Has to be settled before the menu and the save button are placed. Types 3 and 4 keep the
    // default of 140.
    if (screenHeightType == 1) {
        menuBaseY = 100;
    } else if (screenHeightType == 2) {
        menuBaseY = 110;
    } else if (screenHeightType >= 5) {
        menuBaseY = 0.15f * visibleSize.height;
    }
    // Added first so that it lies behind the rest.
    addChild(engine::LayerColor::create(engine::Color4B(kHomeYellow, 255)));
    addTitle();
    engine::Node* bee = addHomeBee(0.91f * visibleSize.height);
    addMainMenu();
    // Without a bee the distance is 0 and the button just fades in where it is.
    addSaveProgressButton(bee != nullptr ? bee->getContentSize().width : 0);
    addLinks();
    return true;
}

void HomeScene::addTitle() {
    const std::string firstWord = localized("kFavo");
    auto title = CLabel::create(firstWord + " " + localized("kHummle"), 113, kHomeTitleFont);
    title->setAnchorPoint({1, 0.5f});
    title->setPosition(0.99f * visibleSize.width, 0.91f * visibleSize.height);
    addChild(title);
    // Letters are indexed by character, so the length is counted in code points and not in UTF-8
    // bytes. With "Ab Cd" it is 2, index 2 is the space, and the dark colour starts at index 3.
    const int firstLength = int(engine::utf8ToUtf32(firstWord).size());
    for (int i = firstLength + 1; i < title->getStringLength(); ++i) {
        if (engine::Sprite* letter = title->getLetter(i)) {
            letter->setColor(kDarkTextColor);
        }
    }
    // The title is anchored at its right edge, so its left edge starts 20 beyond the place where
    // the right edge will rest.
    const float travel = title->getContentSize().width + 20;
    title->setPosition(title->getPosition() + Vec2(travel, 0));
    title->setOpacity(0);
    title->runAction(engine::EaseSineOut::create(
        engine::Spawn::create(engine::FadeIn::create(kTitleSlideSec),
                              engine::MoveBy::create(kTitleSlideSec, {-travel, 0}))));
}

engine::Node* HomeScene::addHomeBee(float titleY) {
    auto bee = engine::Sprite::create(kBeeImage);
    if (!bee) {
        return nullptr;
    }
    bee->setAnchorPoint({0, 1});
    bee->setPosition(0, titleY + 20);
    bee->setScale(screenHeightType == 1 ? 0.75f : screenHeightType == 2 ? 0.85f : 1.0f);
    addChild(bee);
    // The content size leaves the scale out. As the scale is at most 1, a slide of this width
    // starts the bee wholly beyond the left edge, a third of its height too low.
    const engine::Size size = bee->getContentSize();
    slideIn(bee, {size.width, size.height / 3}, 1.0f / 3.0f, 0.5f);
    return bee.get();
}

void HomeScene::addMainMenu() {
    struct Entry {
        const char* name;
        const char* key;
    };
    constexpr Entry kEntries[] = {{"play", "kPlay"}, {"challenges", "kChallenges"}};
    constexpr int count = int(std::size(kEntries));
    // Rows are filled from the top down and given by their centres. With a base of 140 and two
    // entries of 72, "play" is at 140 + 144 - 36 = 248 and "challenges" at 176.
    float y = menuBaseY + count * kMenuEntryHeight - kMenuEntryHeight / 2;
    float delay = 0.5f;
    for (int i = 0; i < count; ++i) {
        auto button = clearButton({380, kMenuEntryHeight}, {0, 0.5f}, 1.15f);
        button->setPosition(35, y);
        button->addClickListener([this](engine::Node* sender) { onClick(sender); },
                                 kEntries[i].name);
        engine::Label* text =
            button->addText(localized(kEntries[i].key), i == 0 ? 0x440A00 : 0xFFFFFF, 76,
                            kHomeTitleFont, engine::TextHAlignment::Left, {0, 0.5f}, {0, 0.5f}, 0);
        // The mark is added even when it is hidden, so that onNewCustomEvent can find it and show
        // it later.
        if (std::string(kEntries[i].name) == "challenges") {
            if (auto mark = engine::Sprite::createWithSpriteFrameName("excla.png")) {
                mark->setAnchorPoint({0, 0.5f});
                mark->setPosition(text->getBoundingBox().getMaxX() + 8, 68);
                mark->setVisible(ChallengeManager::getInstance()->isExclaMarkEnabled());
                mark->setName("excla_mark");
                button->addChild(mark);
            }
        }
        addChild(button);
        // The children slide, not the button: slideIn would fade the button's own picture in. It
        // also leaves the button at its final place, where buildTutorial reads its position. Text
        // and mark move by the same width and so stay together.
        const float width = text->getContentSize().width;
        for (const auto& child : button->getChildren()) {
            slideIn(child.get(), {width, 0}, delay, kMenuSlideSec);
        }
        y -= kMenuEntryHeight;
        // The second entry follows 5/30 s after the first, at about 0.67 s.
        delay += float(i + 5) / 30.0f;
    }
}

void HomeScene::addSaveProgressButton(float slideDistance) {
    auto button = CButton::create("btn_save_progress.png");
    button->setAnchorPoint({1, 0.5f});
    button->setOverStateScale(1.1f);
    // The anchor is the middle of the right side, so half the height is added to put the lower
    // edge on menuBaseY.
    button->setPosition(visibleSize.width, menuBaseY + button->getContentSize().height / 2);
    button->addClickListener([this](engine::Node* sender) { onClick(sender); }, "save_progress");
    // Lets the two text lines fade in together with the button.
    button->setCascadeOpacityEnabled(true);
    addChild(button);

    struct Line {
        const char* key;
        float size;
        engine::Color3B color;
        float y;
    };
    for (const Line& line : {Line{"kSaveYour", 25, engine::Color3B::WHITE, 0.62f},
                             Line{"kProgress", 36, kHomeYellow, 0.36f}}) {
        auto text = CLabel::create(localized(line.key), line.size, kBoldFont);
        text->setHorizontalAlignment(engine::TextHAlignment::Right);
        text->setAnchorPoint({1, 0.5f});
        text->setColor(line.color);
        addChildAt(button, text, {0.95f, line.y});
    }
    // A negative distance makes the button start further right and travel left into place.
    slideIn(button, {-slideDistance, 0}, 4.0f / 3.0f, kTitleSlideSec);
    // For a player who is logged in the button is hidden but stays a child, so addLinks can still
    // measure it.
    if (SyncManager::getInstance()->isFBLogined()) {
        button->setVisible(false);
    }
}

void HomeScene::addLinks() {
    float y = 0;
    // The slide has shifted the save button sideways only, so its lower edge is already final.
    // With a menu base of 140 the links are centred at 70, halfway to the screen's bottom.
    if (engine::Node* save = getChildByName("save_progress")) {
        y = save->getBoundingBox().getMinY() / 2;
    }
    struct Link {
        const char* name;
        const char* key;
        float width;
        Vec2 anchor;
    };
    // Both links are placed at 0.69 of the width, one anchored at its right side and the other at
    // its left, so they meet there without overlapping.
    for (const Link& link : {Link{"privacy_policy", "kPrivacyPolicy", 250, {1, 0.5f}},
                             Link{"license_agreement", "kLicenseAgreement", 240, {0, 0.5f}}}) {
        auto button = clearButton({link.width, 60}, link.anchor, 1.05f);
        button->setPosition(0.69f * visibleSize.width, y);
        button->addClickListener([this](engine::Node* sender) { onClick(sender); }, link.name);
        addChild(button);

        auto text = engine::Label::createWithTTF(localized(link.key), kBodyFont, 24);
        if (!text) {
            continue;
        }
        text->setTextColor(engine::Color4B(kDarkTextColor, 128));
        addChildAt(button, text, {0.5f, 0.5f});
        // A solid bar: the engine's sprites draw nothing without a texture.
        auto underline = engine::LayerColor::create(engine::Color4B(kDarkTextColor, 128),
                                                    text->getContentSize().width, 2);
        // A layer is placed by its lower left corner unless this is switched off; the bar needs
        // its anchor point to be centred under the text.
        underline->setIgnoreAnchorPointForPosition(false);
        underline->setAnchorPoint({0.5f, 0.5f});
        addChildAt(text, underline, {0.5f, 0});
    }
}

void HomeScene::onEnter() {
    BaseScene::onEnter();
    SoundManager::getInstance()->playSound("Hex_Intro");
    // The key is what onExit uses to stop the timer.
    schedule([this](float dt) { showBuzzEffect(dt); }, kBuzzEverySec, kBuzzKey);
    PCHideBannerAd();
}

// Undoes onEnter: the timer stops and the banner returns before the base class leaves.
void HomeScene::onExit() {
    unschedule(kBuzzKey);
    PCShowBannerAd();
    BaseScene::onExit();
}

// Handles the taps of this screen's buttons, the tutorial's copy of "play" included. While
// GameManager has user interaction switched off a tap does nothing.
void HomeScene::onClick(engine::Node* sender) {
    if (!GameManager::getInstance()->getUserIntractionEnabled()) {
        return;
    }
    const std::string& name = sender->getName();
    SoundManager* sounds = SoundManager::getInstance();
    if (name == "back") {
        showLeavePopup();
    } else if (name == "play") {
        sounds->playSound("Hex_Click");
        GameManager::getInstance()->loadScene(createLevelsScreen());
    } else if (name == "challenges") {
        sounds->playSound("Hex_Click");
        // The challenges open only once the network time is loaded; until then the player gets a
        // message and stays here.
        if (ChallengeManager::getInstance()->getNetworkTimeLoaded()) {
            GameManager::getInstance()->loadScene(createChallengesScreen());
        } else {
            engine::platform().messageBox("Connect to WIFI or Data Network.",
                                          "Internet required for Challenges");
        }
    } else if (name == "save_progress") {
        // The offer is made only while there is no FBID, and the popup may fail to be created.
        if (SyncManager::getInstance()->getFBID().empty()) {
            if (auto popup = SaveProgressPopup::createPopup(this)) {
                popup->show();
            }
        }
    } else if (name == "privacy_policy") {
        sounds->playSound("Hex_Click");
        // The page name is appended as it is, so legalSiteUrl has to end with its own separator.
        engine::platform().openURL(appConfig().legalSiteUrl + "privacy_policy.php");
    } else if (name == "license_agreement") {
        sounds->playSound("Hex_Click");
        engine::platform().openURL(appConfig().legalSiteUrl + "license-agreement.php");
    }
}

// "notif_7" withdraws the save offer, and nothing on this screen shows it again. "notif_2" asks
// ChallengeManager anew about the mark, which sits inside the challenges button and so needs the
// search through descendants.
void HomeScene::onNewCustomEvent(const std::string& name) {
    if (name == "notif_7") {
        if (engine::Node* save = getChildByName("save_progress")) {
            save->setVisible(false);
        }
    } else if (name == "notif_2") {
        if (engine::Node* mark = findDescendantByName("excla_mark")) {
            mark->setVisible(ChallengeManager::getInstance()->isExclaMarkEnabled());
        }
    }
}

void HomeScene::onBackButtonPressed(float /*dt*/) {
    if (GameManager::getInstance()->getUserIntractionEnabled()) {
        showLeavePopup();
    }
}

void HomeScene::showBuzzEffect(float /*dt*/) {
    // The same point as the title's resting place in addTitle; if one moves, the other has to
    // follow.
    const Vec2 at(0.99f * visibleSize.width, 0.91f * visibleSize.height);
    auto buzz = engine::Sprite::createWithSpriteFrameName("buzz_effect_0.png");
    // Checked before the cover is added, because it is the buzz sprite's action that takes the
    // cover away again.
    if (!buzz) {
        return;
    }
    // Covers the right part of the title while the buzz plays over it.
    auto cover = engine::LayerColor::create(engine::Color4B(kHomeYellow, 255), 310, 100);
    cover->setIgnoreAnchorPointForPosition(false);
    cover->setAnchorPoint({1, 0.5f});
    cover->setPosition(at);
    addChild(cover);
    buzz->setAnchorPoint({1, 0.5f});
    buzz->setPosition(at + Vec2(0, 5));
    addChild(buzz);
    // A plain pointer is enough here: the scene holds the cover as its child until the callback
    // removes it.
    engine::LayerColor* coverRef = cover.get();
    buzz->runAction(engine::Sequence::create(
        engine::Animate::create(frameAnimation("buzz_effect_%d.png", 17, 1.0f / 15.0f, true)),
        engine::CallFunc::create([coverRef] { coverRef->removeFromParent(); }),
        engine::RemoveSelf::create()));
}

// The overlay takes touches at once while still clear, so the menu cannot be used during the
// second before the tutorial's parts appear.
void HomeScene::showTutorial() {
    engine::ImageView* overlay = getTutorialOverlay();
    overlay->setTouchEnabled(true);
    overlay->setOpacity(0);
    scheduleOnce([this](float) { buildTutorial(); }, kTutorialDelaySec, kTutorialDelayKey);
}

void HomeScene::buildTutorial() {
    engine::ImageView* overlay = getTutorialOverlay();
    engine::Node* play = getChildByName("play");
    // If the button is not found, the place addMainMenu gives the first of two entries is used:
    // 1.5 entry heights above the base, 248 for a base of 140.
    const float playY =
        play != nullptr ? play->getPositionY() : menuBaseY + kMenuEntryHeight * 1.5f;
    const float playTop =
        play != nullptr ? play->getBoundingBox().getMaxY() : playY + kMenuEntryHeight / 2;

    // Positioned at the very end, since its height depends on the "tap here" caption, which in
    // turn depends on the arrow.
    auto panel = createPanel("popup_5_s9.png", {670, 370});
    if (panel) {
        overlay->addChild(panel);
        addPanelLines(panel, {{"kTutorialText1", 53, 0.62f}, {"kTutorialText2", 42, 0.3f}});
    }

    // The bob runs along the arrow's own axis, turned 60° clockwise.
    const Vec2 bob = Vec2(0, 20).rotated(-60.0f * std::numbers::pi_v<float> / 180.0f);
    // The bob comes to about (17.3, 10), up and to the right. The node's angle counts clockwise
    // and the vector's the other way, hence 60 here and -60 above.
    auto arrow = createBobbingArrow({180, playTop}, 60, bob);
    // Stands in for the arrow when there is none: an empty box at its place, so the caption still
    // gets a position, at x = 180 + 110 = 290.
    engine::Rect arrowBox(180, playTop, 0, 0);
    if (arrow) {
        overlay->addChild(arrow);
        arrowBox = arrow->getBoundingBox();
    }

    auto tapHere = CLabel::create(localized("kTapHere"), 42, kBoldFont);
    tapHere->setPosition(arrowBox.getMaxX() + 110, arrowBox.getMaxY());
    overlay->addChild(tapHere);

    // Same size, place and name as the menu's own play button, so the tap lands where the player
    // sees the entry and onClick treats it alike.
    auto playCopy = clearButton({380, kMenuEntryHeight}, {0, 0.5f}, 1.05f);
    playCopy->setPosition(35, playY);
    playCopy->addClickListener([this](engine::Node* sender) { onClick(sender); }, "play");
    overlay->addChild(playCopy);

    if (panel) {
        panel->setPosition(visibleSize.width / 2, tapHere->getPositionY() + 300);
    }
}
