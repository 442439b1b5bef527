/*
 * Shows the language list and applies a choice at once, while the screen stays open. Each language
 * button is named by its code, so onClick can take the tapped name as the new language and
 * markLanguage can find the button to repaint. `currentCode` follows the selection, and `changed`
 * records that a switch took place, which decides how the screen is left.
 */
#include "game/scenes/LangSelectScene.h"

#include <algorithm>

#include "engine/app/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/services/Platform.h"
#include "engine/text/Label.h"
#include "game/app/GameManager.h"
#include "game/scenes/HandOver.h"
#include "game/scenes/ScreenParts.h"
#include "game/services/LocalizationManager.h"
#include "game/services/SoundManager.h"
#include "game/ui/CButton.h"
#include "game/ui/CLabel.h"

namespace {

constexpr const char* kLightFont = "fonts/MuseoSansRounded-700.ttf";
constexpr uint32_t kSelectedText = 0xFFFFFF;
constexpr uint32_t kUnselectedText = 0x8F8F8F;
constexpr float kOverStateScale = 1.1f;

const char* buttonFrame(bool selected) {
    return selected ? "lang_selected.png" : "lang_unselected.png";
}

}  // namespace

engine::RefPtr<LangSelectScene> LangSelectScene::createScene() {
    auto scene = engine::RefPtr<LangSelectScene>::adopt(new LangSelectScene());
    if (!scene->init()) {
        return nullptr;
    }
    scene->setTag(kSceneTag);
    return scene;
}

// The language is read once here; from then on changeLanguage keeps the field up to date.
LangSelectScene::LangSelectScene()
    : currentCode(LocalizationManager::create()->getCurrentLanguageCode()) {}

LangSelectScene::~LangSelectScene() = default;

bool LangSelectScene::init() {
    if (!BaseScene::init()) {
        return false;
    }
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255)));

    if (screenHeightType >= 4) {
        topOffset = 0.13f * h;
    }
    // The row is the base for everything below it. On a type 5 screen 1600 high the offset is 208,
    // so the row is at 1600 - 208 + 125 + 36 = 1553, the title at 1428 and the first languages at
    // 1288 and 1193.
    const float rowY = h - topOffset + 125 + (screenHeightType == 5 ? 36.0f : 0.0f);
    const auto click = [this](engine::Node* sender) { onClick(sender); };

    if (auto reset = CButton::create("lang_reset.png")) {
        reset->setPosition(0.18f * w, rowY);
        reset->setOverStateScale(kOverStateScale);
        reset->addClickListener(click, "reset");
        reset->addText(localized("kResetDefault"), kSelectedText, 23, kLightFont,
                       engine::TextHAlignment::Center, {0.55f, 0.5f}, {0.5f, 0.5f}, 0);
        addChild(reset);
    }
    if (auto close = CButton::create("lang_close.png")) {
        close->setPosition(0.94f * w, rowY);
        close->setOverStateScale(kOverStateScale);
        close->addClickListener(click, "back");
        addChild(close);
    }

    auto title = CLabel::create(localized("kChooseyourlanguage"), 60, kBoldFont);
    title->setColor(engine::Color3B(40, 40, 40));
    title->setMaxLineWidth(290);
    title->setPosition(w / 2, rowY - 125);
    addChild(title);

    for (size_t i = 0; i < kCodes.size(); ++i) {
        // If the current code is not in the list, no button starts out selected.
        const bool selected = currentCode == kCodes[i];
        auto button = CButton::create(buttonFrame(selected));
        if (!button) {
            // Places follow from the index, so a button that could not be made leaves its row
            // empty and the others stay where they are.
            continue;
        }
        button->setPosition(w / 2, rowY - 265 - 95 * float(i));
        button->setOverStateScale(kOverStateScale);
        button->addClickListener(click, kCodes[i]);
        // Names and codes are paired by index and need the same order. The text has to stay the
        // button's first child, because markLanguage recolours that one.
        button->addText(kNames[i], selected ? kSelectedText : kUnselectedText, 40, kLightFont,
                        engine::TextHAlignment::Left, {0.2f, 0.5f}, {0.5f, 0.5f}, 0);
        addChild(button);
    }
    return true;
}

void LangSelectScene::onEnter() {
    BaseScene::onEnter();
}

void LangSelectScene::onExit() {
    BaseScene::onExit();
}

void LangSelectScene::onClick(engine::Node* sender) {
    if (!GameManager::getInstance()->getUserIntractionEnabled()) {
        return;
    }
    const std::string& name = sender->getName();
    if (name == "reset") {
        SoundManager::getInstance()->playSound("Hex_Click");
        // The device's language may have no button; then the old one is unmarked and none is
        // marked in its place.
        changeLanguage(engine::platform().currentLanguageCode());
    } else if (name == "back") {
        onActionBack();
    } else if (std::ranges::find(kCodes, name) != kCodes.end()) {
        // Reached only for a name found in the code list, so a stray button name cannot become the
        // language.
        SoundManager::getInstance()->playSound("Hex_Click");
        changeLanguage(name);
    }
}

void LangSelectScene::changeLanguage(const std::string& code) {
    // Tapping the selected language again leaves `changed` as it was, so closing can still return
    // to the screen below.
    if (code == currentCode) {
        return;
    }
    // The old button has to be unmarked before currentCode is overwritten.
    markLanguage(currentCode, false);
    markLanguage(code, true);
    currentCode = code;
    // Not reset when the player goes back to the first language: after two switches the home
    // screen is still built anew.
    changed = true;
    LocalizationManager::create()->setCurrentLanguageCode(code);
}

// A code outside the offered list (a device language without a button) has
// nothing to mark.
void LangSelectScene::markLanguage(const std::string& code, bool selected) {
    if (std::ranges::find(kCodes, code) == kCodes.end()) {
        return;
    }
    auto* button = dynamic_cast<CButton*>(getChildByName(code));
    if (button == nullptr) {
        return;
    }
    // The picture is a frame of a sprite sheet, not a file of its own, hence the Plist type.
    button->loadTexture(buttonFrame(selected), engine::TextureResType::Plist);
    if (!button->getChildren().empty()) {
        if (auto* text = dynamic_cast<engine::Label*>(button->getChildren().front().get())) {
            text->setTextColor(engine::Color4B(
                engine::Color3B::fromRGB(selected ? kSelectedText : kUnselectedText), 255));
        }
    }
}

void LangSelectScene::onActionBack() const {
    // After a switch a new home screen is loaded, so its texts are looked up in the new language.
    // Otherwise the screen is popped and the one beneath returns as it was.
    if (changed) {
        GameManager::getInstance()->loadScene(createHomeScreen());
    } else {
        engine::Director::getInstance()->popScene();
    }
}

// The back key leaves the same way as the close button and respects the same interaction lock.
void LangSelectScene::onBackButtonPressed(float /*dt*/) {
    if (GameManager::getInstance()->getUserIntractionEnabled()) {
        onActionBack();
    }
}

// Custom events change nothing on this screen.
void LangSelectScene::onNewCustomEvent(const std::string& /*name*/) {}
