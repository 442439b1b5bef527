/*
 * Turns an image widget into a button with press feedback, a named click callback and optional
 * text and icons. handleTouch drives the feedback from touch events with the colour and scale
 * stored by the two setters; an effect whose setter was not called is skipped. Clicks take a
 * separate route through addClickListener. Give the button its size and scale before calling
 * addText and setOverStateScale, since both read the current values once.
 */
#include "game/ui/CButton.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "game/app/GameManager.h"

engine::RefPtr<CButton> CButton::create(const std::string& image, int color, int type) {
    auto button = engine::RefPtr<CButton>::adopt(new CButton());
    if (!button->init(image, color, type)) {
        return nullptr;
    }
    return button;
}

CButton::~CButton() = default;

bool CButton::init(const std::string& image, int color, int type) {
    if (!ImageView::init()) {
        return false;
    }
    loadTexture(image, type == 0 ? engine::TextureResType::Local : engine::TextureResType::Plist);
    normalColor_ = color;
    // -1 stands for no tint, so the image keeps its own colours.
    if (color != -1) {
        setColor(engine::Color3B::fromRGB(uint32_t(color)));
    }
    setTouchEnabled(true);
    addTouchEventListener([this](engine::Widget* sender, engine::Widget::TouchEventType touch) {
        handleTouch(sender, touch);
    });
    return true;
}

void CButton::handleTouch(engine::Widget* /*sender*/, engine::Widget::TouchEventType type) {
    // The gate holds back just the press effects here. The click callback does not pass this test,
    // so receivers such as CPopup::takeClick check the gate themselves.
    if (!GameManager::getInstance()->getUserIntractionEnabled()) {
        return;
    }
    switch (type) {
        case engine::Widget::TouchEventType::Began:
            if (hasOverStateColor_) {
                setColor(engine::Color3B::fromRGB(overStateColor_));
            }
            if (hasOverStateScale_) {
                // A second press inside the 0.12 s pulse would otherwise run two scalings at once.
                // This also ends other actions running on the button; the pulse still finishes at
                // normalScale_.
                stopAllActions();
                runAction(
                    engine::Sequence::create(engine::ScaleTo::create(kPulseSec, overStateScale_),
                                             engine::ScaleTo::create(kPulseSec, normalScale_)));
            }
            break;
        case engine::Widget::TouchEventType::Ended:
        case engine::Widget::TouchEventType::Cancelled:
            if (hasOverStateColor_) {
                setColor(engine::Color3B::fromRGB(uint32_t(normalColor_)));
            }
            break;
        case engine::Widget::TouchEventType::Moved:
            break;
    }
}

void CButton::addClickListener(std::function<void(engine::Node*)> callback,
                               const std::string& name) {
    addClickEventListener(
        [callback = std::move(callback)](engine::Widget* sender) { callback(sender); });
    setName(name);
}

CButton* CButton::setOverStateColor(uint32_t color) {
    overStateColor_ = color;
    hasOverStateColor_ = true;
    return this;
}

void CButton::setOverStateScale(float factor) {
    hasOverStateScale_ = true;
    normalScale_ = getScaleX();
    overStateScale_ = getScaleX() * factor;
}

engine::Label* CButton::addText(const std::string& text, uint32_t color, float fontSize,
                                const std::string& fontFile, engine::TextHAlignment hAlign,
                                engine::Vec2 position, engine::Vec2 anchor, float maxWidth) {
    const engine::Size size = getContentSize();
    // A button 100 high with fontSize 0 gets 35-point text. Size and position are worked out once,
    // so resizing the button later does not move the label.
    const float points = fontSize == 0 ? 0.35f * size.height : fontSize;
    engine::TTFConfig config;
    config.fontFilePath = fontFile;
    config.fontSize = points;
    // Made even when no font at all can be loaded: callers place things by it.
    auto label = engine::Label::create();
    label->initWithTTF(config, text);
    label->setTextColor(engine::Color4B(engine::Color3B::fromRGB(color), 255));
    label->setHorizontalAlignment(hAlign);
    label->setPosition(size.width * position.x, size.height * position.y);
    label->setAnchorPoint(anchor);
    addChild(label);
    const float width = label->getContentSize().width;
    // A text 500 wide with maxWidth 380 is scaled to 0.76. The test on width keeps an empty text
    // from causing a division by zero.
    if (maxWidth > 0 && width > 0 && maxWidth / width < 1) {
        label->setScale(maxWidth / width);
    }
    return label.get();
}

engine::Sprite* CButton::addIcon(const std::string& frame, uint32_t color, engine::Vec2 position) {
    auto icon = engine::Sprite::createWithSpriteFrameName(frame);
    if (!icon) {
        return nullptr;
    }
    icon->setColor(engine::Color3B::fromRGB(color));
    // Unlike the label from addText, the icon is placed by a fraction that follows the button's
    // size.
    icon->setNormalizedPosition(position);
    addChild(icon);
    return icon.get();
}
