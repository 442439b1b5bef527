/*
 * Runs the life of a dialog from construction to removal. init puts the panel on the screen's
 * overlay at scale 0; derived classes then add texts, images and buttons, which the helpers record
 * in lists. show animates the panel and walks those lists, so the content must be complete and at
 * its final scale before that call. A tap goes through takeClick, which stores clickedName; hide
 * plays the exit, and finishHiding then calls onHide, where derived classes read that name.
 */
#include "game/ui/CPopup.h"

#include <cstring>

#include "engine/actions/Actions.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "game/app/GameManager.h"
#include "game/scenes/ScreenParts.h"
#include "game/services/SoundManager.h"
#include "game/ui/CButton.h"
#include "game/ui/CLabel.h"

namespace {

using engine::Vec2;

const engine::Rect kNineSliceCentre{0.4f, 0.4f, 0.2f, 0.2f};
constexpr float kEaseOutRate = 2;

// The panel's frame around the inner size: 14 on each side, 80 in height.
constexpr float kFrameWidth = 28;
constexpr float kFrameHeight = 80;

constexpr float kLabelsDelaySec = 0.133333f;
constexpr float kLabelsStepSec = 0.066667f;
constexpr float kLabelInSec = 0.266667f;
constexpr float kSpritesDelaySec = 0.233333f;
constexpr float kSpriteInSec = 0.2f;
constexpr float kButtonsDelaySec = 0.233333f;
constexpr float kButtonsStepSec = 0.1f;
constexpr float kButtonInSec = 0.333333f;
constexpr float kOverlayOutDelaySec = 0.2f;
constexpr float kOverlayOutSec = 0.3f;

const engine::Color4B kGreenShadow{104, 144, 25, 255};
const engine::Color4B kRedShadow{199, 30, 30, 255};

// Types 1 and 2 shrink the panel: one of 718 × 830 rests at about 617 × 714 on type 1.
float restingScale(int screenHeightType) {
    switch (screenHeightType) {
        case 1:
            return 0.86f;
        case 2:
            return 0.96f;
        default:
            return 1.0f;
    }
}

// Fade in and scale back to `scale` together, after `delay`.
engine::RefPtr<engine::FiniteTimeAction> comeIn(float delay, float duration, float scale,
                                                bool eased) {
    engine::RefPtr<engine::ActionInterval> in = engine::Spawn::create(
        engine::FadeIn::create(duration), engine::ScaleTo::create(duration, scale));
    // The easing shapes the fade and the scaling together but not the delay, which is added
    // outside it.
    if (eased) {
        in = engine::EaseOut::create(in.get(), kEaseOutRate);
    }
    return engine::Sequence::create(engine::DelayTime::create(delay), in);
}

}  // namespace

// popupScale is computed from the member screenHeightType, so that member must stay declared
// before popupScale in the class.
CPopup::CPopup()
    : visibleSize(engine::Director::getInstance()->getVisibleSize()),
      screenHeightType(GameManager::getInstance()->getScreenHeightType()),
      popupScale(restingScale(screenHeightType)) {}

CPopup::~CPopup() = default;

bool CPopup::init(BaseScene* screen, float w, float h) {
    // A missing frame ends the build before the overlay is touched, so whatever it holds stays in
    // place.
    if (!initWithSpriteFrameName("popup_2_s9.png", {})) {
        return false;
    }
    popupSize = engine::Size(w + kFrameWidth, h + kFrameHeight);
    const float s = popupScale;
    setCenterRectNormalized(kNineSliceCentre);
    setContentSize(popupSize);
    // Scaling grows from a point a fifth of the way up, so y has to be corrected. An 830-high
    // panel at scale 0.86 is 713.8 tall; on a 1280-high screen y is 640 − 356.9 + 142.76 = 425.86,
    // which puts the edges at about 283 and 997, evenly around 640.
    setAnchorPoint({0.5f, 0.2f});
    // At scale s the panel is centred on the screen.
    setPosition(visibleSize.width / 2,
                visibleSize.height / 2 - popupSize.height * s / 2 + 0.2f * popupSize.height * s);
    setScale(0);

    scene = screen;
    engine::ImageView* overlay = scene->getPopupOverlay();
    overlay->removeAllChildren();
    overlay->setColor(kDarkTextColor);
    overlay->setOpacity(0);
    overlay->addChild(this);

    // contentClip stays null when createPanel returns nothing, so derived classes must test it
    // before use.
    if (auto stencil = createPanel("popup_1_s9.png", {w, h})) {
        auto clip = engine::ClippingNode::create(stencil.get());
        clip->setAlphaThreshold(0);
        clip->setPosition(popupSize.width / 2, popupSize.height / 2);
        addChild(clip);
        contentClip = clip.get();
    }

    if (auto close = CButton::create("popup_close.png")) {
        close->setPosition(popupSize.width - 74, popupSize.height - 100);
        close->setOverStateScale(1.05f);
        close->addClickListener([this](engine::Node* sender) { onClick(sender); }, "close");
        addChild(close);
        // Being first in the list, the close button is also the first button to come in.
        buttons.push_back(close);
    }
    return true;
}

void CPopup::onEnter() {
    Scale9Sprite::onEnter();
    auto notifications =
        engine::EventListenerCustom::create("custom_event", [this](engine::EventCustom* event) {
            // At most 30 characters of the payload are read, and an event without a payload gives
            // an empty name.
            const auto* name = static_cast<const char*>(event->getUserData());
            onNewCustomEvent(name != nullptr ? std::string(name, strnlen(name, 30))
                                             : std::string());
        });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        notifications, this);
}

void CPopup::onExit() {
    Scale9Sprite::onExit();
    // onEnter registers a new listener on each entry; without this removal a popup that re-enters
    // would get its events twice.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
}

void CPopup::onClick(engine::Node* /*sender*/) {}
void CPopup::onNewCustomEvent(const std::string& /*name*/) {}
void CPopup::onHide() {}
void CPopup::onShow() {}

// A refused tap leaves clickedName as it was, so it cannot change what onHide will do.
bool CPopup::takeClick(engine::Node* sender) {
    if (!GameManager::getInstance()->getUserIntractionEnabled()) {
        return false;
    }
    clickedName = sender->getName();
    return true;
}

void CPopup::show() {
    // A second call during the entry would make bringInContent read half-grown scales and take
    // them as final.
    if (isShown) {
        return;
    }
    isShown = true;
    SoundManager::getInstance()->playSound("Hex_Popup_Open");
    const float s = popupScale;
    // At popupScale 0.86 the panel grows to 0.903, dips to 0.843 and settles at 0.86. The three
    // steps add up to kShowSec, so onShow runs as the overlay reaches its full darkness.
    runAction(engine::Sequence::create(
        engine::EaseSineOut::create(engine::ScaleTo::create(0.366667f, 1.05f * s)),
        engine::ScaleTo::create(0.2f, 0.98f * s), engine::ScaleTo::create(0.133333f, s),
        engine::CallFunc::create([this] { onShow(); })));

    engine::ImageView* overlay = scene->getPopupOverlay();
    overlay->setTouchEnabled(true);
    // Ends a fade left from an earlier hide, so that two fades do not compete for the opacity.
    overlay->stopAllActions();
    overlay->runAction(engine::FadeTo::create(kShowSec, kOverlayOpacity));
    bringInContent();
}

void CPopup::bringInContent() {
    float delay = kLabelsDelaySec;
    // Each scale is read before it is zeroed and becomes the target, which keeps the shrinking
    // done by setAutoScale. Three labels start at about 0.133, 0.2 and 0.267 s.
    for (const auto& label : labels) {
        const float scale = label->getScale();
        label->setOpacity(0);
        label->setScale(0);
        label->runAction(comeIn(delay, kLabelInSec, scale, true));
        delay += kLabelsStepSec;
    }
    for (const auto& sprite : sprites) {
        const float scale = sprite->getScale();
        sprite->setOpacity(0);
        sprite->setScale(0);
        sprite->runAction(comeIn(kSpritesDelaySec, kSpriteInSec, scale, true));
    }
    delay = kButtonsDelaySec;
    for (const auto& button : buttons) {
        const float scale = button->getScale();
        button->setCascadeOpacityEnabled(true);
        button->setOpacity(0);
        button->setScale(0);
        // The fade runs from the panel: a press pulse stops the button's own
        // actions and must not leave it half transparent.
        runAction(engine::TargetedAction::create(
            button.get(),
            engine::Sequence::create(
                engine::DelayTime::create(delay),
                engine::EaseOut::create(engine::FadeIn::create(kButtonInSec), kEaseOutRate))));
        button->runAction(engine::Sequence::create(
            engine::DelayTime::create(delay),
            engine::EaseOut::create(engine::ScaleTo::create(kButtonInSec, scale), kEaseOutRate)));
        // Stepping on before the children makes a button's text start one step after the button
        // itself: the first button at 0.233 s, its text at 0.333 s, along with the second button.
        delay += kButtonsStepSec;
        for (const auto& text : button->getChildren()) {
            const float textScale = text->getScale();
            text->setOpacity(0);
            text->setScale(0);
            text->runAction(comeIn(delay, kButtonInSec, textScale, false));
        }
    }
}

void CPopup::hide() {
    if (!isShown) {
        return;
    }
    SoundManager::getInstance()->playSound("Hex_Popup_Close");
    // Ends a spring-in that is still running, together with its pending onShow call and the button
    // fades that run from the panel.
    stopAllActions();
    const float s = popupScale;
    // With the anchor at 0.2, this target leaves the panel's bottom edge 0.3 of its scaled height
    // above the screen.
    runAction(engine::Sequence::create(
        engine::EaseBackIn::create(engine::MoveTo::create(
            kHideSec, {visibleSize.width / 2, visibleSize.height + popupSize.height * s / 2})),
        engine::CallFunc::create([this] { finishHiding(); })));

    engine::ImageView* overlay = scene->getPopupOverlay();
    overlay->setTouchEnabled(false);
    overlay->stopAllActions();
    // The delay of 0.2 s and the fade of 0.3 s equal kHideSec, so overlay and panel are gone
    // together.
    overlay->runAction(engine::Sequence::create(engine::DelayTime::create(kOverlayOutDelaySec),
                                                engine::FadeTo::create(kOverlayOutSec, 0)));
    // Cleared while the panel is still flying, so a second hide, for instance from the back key,
    // returns at once instead of starting another exit.
    isShown = false;
}

void CPopup::finishHiding() {
    // Emptying the overlay drops its reference to this popup; the extra one keeps the object alive
    // until the method returns.
    const engine::RefPtr<CPopup> self(this);
    engine::ImageView* overlay = scene->getPopupOverlay();
    overlay->setTouchEnabled(false);
    // Runs while the popup is still on the overlay. Nodes that onHide adds to this overlay are
    // removed by the next step too.
    onHide();
    overlay->removeAllChildren();
}

CLabel* CPopup::addText(const std::string& text, TextStyle style, float size, Vec2 at) {
    auto label = CLabel::create(text, size, style == TextStyle::Title ? kBoldFont : kBodyFont);
    if (style == TextStyle::Title) {
        applyTitleStyle(label.get());
    } else {
        label->setColor(kDarkTextColor);
    }
    label->setPosition(at);
    addChild(label);
    // The order of addText calls sets the order in which the texts come in.
    labels.emplace_back(label);
    return label.get();
}

engine::Node* CPopup::addImage(const std::string& frame, Vec2 at) {
    auto image = engine::Sprite::createWithSpriteFrameName(frame);
    if (!image) {
        return nullptr;
    }
    image->setPosition(at);
    addChild(image);
    sprites.emplace_back(image);
    return image.get();
}

CButton* CPopup::addButton(const std::string& name, const std::string& frame, engine::Size size,
                           Vec2 at) {
    auto button = CButton::create(frame);
    button->setScale9Enabled(true);
    button->setContentSize(size);
    button->setPosition(at);
    // Recorded here at scale 1; after show has zeroed the scale, the pulse would return to 0.
    button->setOverStateScale(1.1f);
    button->addClickListener([this](engine::Node* sender) { onClick(sender); }, name);
    addChild(button);
    buttons.push_back(button);
    return button.get();
}

engine::Label* CPopup::addButtonText(CButton* button, const std::string& text, ButtonStyle style,
                                     float size, float maxWidth, engine::Size shadowOffset) {
    // The text becomes the button's child and is not put in labels; bringInContent reaches it
    // through the button's children.
    engine::Label* label =
        button->addText(text, 0xFFFFFF, size, kBoldFont, engine::TextHAlignment::Center,
                        {0.5f, 0.5f}, {0.5f, 0.5f}, maxWidth);
    if (label == nullptr) {
        return nullptr;
    }
    if (style == ButtonStyle::Green) {
        label->enableShadow(kGreenShadow, shadowOffset, 0);
    } else if (style == ButtonStyle::Red) {
        label->enableShadow(kRedShadow, shadowOffset, 0);
    }
    return label;
}
