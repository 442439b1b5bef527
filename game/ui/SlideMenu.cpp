/*
 * Builds the side menu on the screen's popup overlay and slides it in from the right edge. init
 * picks the rows from the settings and login state of that moment, and show and hide move the menu
 * while fading the overlay behind it. Taps on the rows, the header and the area beside the menu
 * all reach onClick, which chooses the action by the node's name. That name also gives a row its
 * icon file and, except for the language row, its text key, so renaming an entry affects all
 * three.
 */
#include "game/ui/SlideMenu.h"

#include "engine/actions/Actions.h"
#include "engine/app/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/ImageView.h"
#include "game/app/GameManager.h"
#include "game/app/PlatformBridge.h"
#include "game/scenes/HandOver.h"
#include "game/scenes/ScreenParts.h"
#include "game/services/LocalizationManager.h"
#include "game/services/SoundManager.h"
#include "game/services/SyncManager.h"
#include "game/ui/CLabel.h"
#include "game/ui/DataSettingsPopup.h"
#include "game/ui/HelpPopup.h"
#include "game/ui/MoreApps.h"
#include "game/ui/SaveProgressPopup.h"

namespace {

using engine::Vec2;

const engine::Color4B kMenuYellow{254, 207, 0, 255};
constexpr float kPulseSec = 0.06f;
constexpr float kPulseScale = 1.02f;

// A transparent nine-slice widget that takes touches: the menu's rows, its
// header and the area left of it.
engine::RefPtr<engine::ImageView> touchArea(const std::string& name, engine::Size size, Vec2 anchor,
                                            Vec2 position) {
    auto area = engine::ImageView::create("rect.png", engine::TextureResType::Plist);
    area->setScale9Enabled(true);
    area->setAnchorPoint(anchor);
    area->setContentSize(size);
    area->setPosition(position);
    // The widget itself is invisible; it is there for its touch area and as the parent of an icon
    // and a text.
    area->setOpacity(0);
    area->setTouchEnabled(true);
    area->setName(name);
    return area;
}

// An entry's text key: its name, except for the language row.
std::string textKey(const std::string& entry) {
    return entry == "lang_select" ? "kChooseyourlanguage" : entry;
}

std::string upperText(const std::string& key) {
    return LocalizationManager::create()->getLocalizedString(key, true);
}

template <class Popup>
void openPopup(BaseScene* scene) {
    // A popup whose init failed comes back null and is not shown.
    if (auto popup = Popup::createPopup(scene)) {
        popup->show();
    }
}

}  // namespace

engine::RefPtr<SlideMenu> SlideMenu::create(BaseScene* scene) {
    auto menu = engine::RefPtr<SlideMenu>::adopt(new SlideMenu());
    return menu->init(scene) ? menu : nullptr;
}

SlideMenu::~SlideMenu() = default;

std::vector<std::string> SlideMenu::currentEntries() {
    std::vector<std::string> entries = {"menu_more_apps"};
    // The row names what a tap will do, not the present state: with sound enabled it offers
    // "menu_sound_off".
    entries.emplace_back(SoundManager::getInstance()->isSoundEnabled() ? "menu_sound_off"
                                                                       : "menu_sound_on");
    // Without a stored value the default of false leaves this row out, and the rows after it move
    // up.
    if (engine::SettingsStore::getInstance()->getBoolForKey("consent_dialog_shown", false)) {
        entries.emplace_back("menu_my_data");
    }
    entries.insert(entries.end(), {"menu_rate", "menu_help", "menu_share"});
    entries.emplace_back(PCIsFBLogined() ? "menu_logout_of_fb" : "menu_save_progress");
    entries.emplace_back("lang_select");
    return entries;
}

bool SlideMenu::init(BaseScene* screen) {
    if (!initWithColor(kMenuYellow)) {
        return false;
    }
    scene = screen;
    visibleSize = scene->getVisibleSize();
    screenHeightType = scene->getScreenHeightType();
    const float width = visibleSize.width;
    const float height = visibleSize.height;
    setContentSize({kWidth, height});

    engine::ImageView* overlay = scene->getPopupOverlay();
    // The overlay is shared with other pages such as MoreApps, so whatever is still on it goes
    // before the menu is attached.
    overlay->removeAllChildren();
    overlay->setColor(kDarkTextColor);
    overlay->setOpacity(0);
    overlay->addChild(this);

    // Its lower right corner sits on the menu's left edge. It slides along as a child, and once
    // the menu is in, it covers exactly the rest of the screen.
    auto outside = touchArea("menu_inactive", {width - kWidth, height}, {1, 0}, {0, 0});
    outside->addClickEventListener([this](engine::Widget* sender) { onClick(sender); });
    addChild(outside);

    const float c = engine::Director::getInstance()->getContentScaleFactor();
    // The size is divided by the scale factor because addTiles scales the sprite up by it again:
    // with a factor of 2, a height of 1600 becomes a rectangle of 800, drawn 1600 high.
    addTiles("pngFiles/bg_tile.png", {0, 0, kWidth / c, height / c}, {0, 0}, {0, 0}, 0, 43);
    // The shadow waits beside the menu, so the menu hides that much further right.
    hiddenOffset = 512 / c;
    // Anchored by its right edge at x 0, so it lies wholly to the left of the menu; z -1 puts it
    // beneath the other children.
    addTiles("pngFiles/menu_shadow_tile.png", {0, 0, hiddenOffset, height / c}, {1, 0}, {1, 0}, -1,
             255);

    addHeader();
    // y is a row's lower edge. With a height of 1600 and a header of 120, the first row starts one
    // row height below 1480, and each further row one more below that.
    float y = height - headerHeight - kRowHeight;
    for (const std::string& entry : currentEntries()) {
        addEntry(entry, y);
        y -= kRowHeight;
    }
    // Starts beyond the right edge; show brings it in, and the animated hide returns it to this
    // same x.
    setPosition(width + hiddenOffset, 0);
    return true;
}

void SlideMenu::addTiles(const std::string& file, engine::Rect rect, Vec2 anchor, Vec2 position,
                         int z, uint8_t opacity) {
    engine::Texture2D* texture = engine::Director::getInstance()->getTextureCache()->addImage(file);
    // The tiles are decoration, so a file that cannot be loaded is left out and the menu still
    // works.
    if (texture == nullptr) {
        return;
    }
    // Repeat wrapping lets the rectangle be larger than the image: a rectangle 1000 wide over a
    // texture 100 wide shows it ten times.
    texture->setTexParameters({engine::TextureFilter::Nearest, engine::TextureFilter::Nearest,
                               engine::TextureWrap::Repeat, engine::TextureWrap::Repeat});
    auto tiles = engine::Sprite::createWithTexture(texture);
    tiles->setTextureRect(rect);
    tiles->setAnchorPoint(anchor);
    tiles->setPosition(position);
    tiles->setOpacity(opacity);
    tiles->setScale(engine::Director::getInstance()->getContentScaleFactor());
    addChild(tiles, z);
}

void SlideMenu::addHeader() {
    const bool tallest = screenHeightType == 5;
    headerHeight = tallest ? 200 : 120;
    // Both cases give 60 units above the header's lower edge (200 * 0.3 and 120 * 0.5), so the
    // tallest screens only gain room above the icon and text.
    const float middle = headerHeight * (tallest ? 0.3f : 0.5f);
    auto header = touchArea("menu_close", {kWidth, headerHeight}, {0, 0},
                            {0, visibleSize.height - headerHeight});
    header->addClickEventListener([this](engine::Widget* sender) { onClick(sender); });
    // The touch listener only plays the pulse; closing is left to the click listener.
    header->addTouchEventListener(&SlideMenu::handleTouch);
    if (auto icon = engine::Sprite::createWithSpriteFrameName("menu_close.png")) {
        icon->setPosition(50, middle);
        header->addChild(icon);
    }
    auto text = CLabel::create(localized("menu_close"), 30, kBoldFont);
    text->setColor(kDarkTextColor);
    text->setAnchorPoint({0, 0.5f});
    text->setPosition(90, middle);
    header->addChild(text);
    addChild(header);
}

void SlideMenu::addEntry(const std::string& name, float y) {
    auto row = touchArea(name, {kWidth, kRowHeight}, {0, 0}, {0, y});
    row->addClickEventListener([this](engine::Widget* sender) { onClick(sender); });
    row->addTouchEventListener(&SlideMenu::handleTouch);
    // The icon first and the text second: the sound switch finds them so.
    auto icon = engine::Sprite::createWithSpriteFrameName(name + ".png");
    // An empty sprite stands in for a missing icon, so the text remains the second child, where
    // toggleSound looks for it.
    if (!icon) {
        icon = engine::Sprite::create();
    }
    icon->setPosition(56, kRowHeight / 2);
    row->addChild(icon);
    auto text = CLabel::create(upperText(textKey(name)), 28, kBoldFont);
    text->setColor(kDarkTextColor);
    text->setAnchorPoint({0, 0.5f});
    text->setPosition(100, kRowHeight / 2);
    row->addChild(text);
    addChild(row);
}

std::vector<std::string> SlideMenu::getEntryNames() const {
    std::vector<std::string> names;
    for (const auto& child : getChildren()) {
        const std::string& name = child->getName();
        // The background and shadow sprites get no name in addTiles, so together with the two
        // closing areas they drop out and the rows remain.
        if (!name.empty() && name != "menu_close" && name != "menu_inactive") {
            names.push_back(name);
        }
    }
    return names;
}

void SlideMenu::show() {
    SoundManager::getInstance()->playSound("Hex_SideBar_Open");
    runAction(engine::MoveTo::create(kShowSec, {visibleSize.width - kWidth, 0}));
    engine::ImageView* overlay = scene->getPopupOverlay();
    overlay->setTouchEnabled(true);
    // Ends a fade that is still running, which would otherwise change the opacity against the new
    // one.
    overlay->stopAllActions();
    overlay->runAction(engine::FadeTo::create(kShowSec, kOverlayOpacity));
}

void SlideMenu::hide(bool animated) {
    engine::ImageView* overlay = scene->getPopupOverlay();
    overlay->setTouchEnabled(false);
    overlay->stopAllActions();
    if (!animated) {
        // No fade will run on this path, so the opacity has to be cleared here.
        overlay->setOpacity(0);
        // This may release the last reference to the menu, so the method returns without touching
        // a member again.
        removeFromParent();
        return;
    }
    SoundManager::getInstance()->playSound("Hex_SideBar_Close");
    stopAllActions();
    // RemoveSelf takes the menu off the overlay only once the slide is over. The overlay's fade
    // below lasts the same kHideSec, so both end together.
    runAction(engine::Sequence::create(
        engine::MoveTo::create(kHideSec, {visibleSize.width + hiddenOffset, 0}),
        engine::RemoveSelf::create()));
    overlay->runAction(engine::FadeTo::create(kHideSec, 0));
}

void SlideMenu::handleTouch(engine::Widget* sender, engine::Widget::TouchEventType type) {
    // Follows the same switch as onClick, so a row does not pulse while its tap would be ignored.
    if (!GameManager::getInstance()->getUserIntractionEnabled() ||
        type != engine::Widget::TouchEventType::Began) {
        return;
    }
    // A quick second touch cuts the first pulse short; the final ScaleTo is absolute, so the row
    // still ends at a scale of 1.
    sender->stopAllActions();
    sender->runAction(engine::Sequence::create(engine::ScaleTo::create(kPulseSec, kPulseScale),
                                               engine::ScaleTo::create(kPulseSec, 1.0f)));
}

void SlideMenu::onClick(engine::Node* sender) {
    if (!GameManager::getInstance()->getUserIntractionEnabled()) {
        return;
    }
    // Opening a popup or the more-apps page destroys the menu on the way.
    const engine::RefPtr<SlideMenu> self(this);
    // A copy, because the sender can be renamed by toggleSound or go away with the menu while the
    // name is still in use.
    const std::string name = sender->getName();
    SoundManager* sounds = SoundManager::getInstance();
    if (name == "menu_more_apps") {
        // No hide() is needed here, since creating the page clears the overlay the menu sits on.
        if (auto page = MoreApps::create(scene)) {
            page->show();
        }
    } else if (name == "menu_sound_off" || name == "menu_sound_on") {
        toggleSound(sender);
    } else if (name == "menu_my_data") {
        openPopup<DataSettingsPopup>(scene);
    } else if (name == "menu_rate") {
        sounds->playSound("Hex_Click");
        PCRateApp();
    } else if (name == "menu_help") {
        openPopup<HelpPopup>(scene);
    } else if (name == "menu_share") {
        sounds->playSound("Hex_Click");
        PCShare("MENU_SHARE");
    } else if (name == "menu_save_progress") {
        // The row was chosen when the menu was built, so the login id is looked up again at the
        // tap; if one is known by now, nothing opens.
        if (SyncManager::getInstance()->getFBID().empty()) {
            openPopup<SaveProgressPopup>(scene);
        }
    } else if (name == "menu_logout_of_fb") {
        sounds->playSound("Hex_Click");
        // Rows are chosen only in init, so the menu closes instead of staying open with a row for
        // the old login state.
        hide(true);
        PCFBLogout();
    } else if (name == "lang_select") {
        sounds->playSound("Hex_Click");
        // Pushed: the screen below stays with the menu open.
        if (engine::RefPtr<engine::Scene> languages = createLanguageScreen()) {
            engine::Director::getInstance()->pushScene(languages.get());
        }
    } else if (name == "menu_close" || name == "menu_inactive") {
        hide(true);
    }
}

void SlideMenu::toggleSound(engine::Node* row) {
    // The row's old name is the request: "menu_sound_on" turns the sound on, and the row then
    // offers "menu_sound_off".
    const bool turnOn = row->getName() == "menu_sound_on";
    SoundManager::getInstance()->setSoundEnabled(turnOn);
    const std::string next = turnOn ? "menu_sound_off" : "menu_sound_on";
    const auto& parts = row->getChildren();
    // Relies on the order in which addEntry adds the children, the icon at 0 and the text at 1.
    if (auto* icon = dynamic_cast<engine::Sprite*>(parts.at(0).get())) {
        icon->setSpriteFrame(next + ".png");
    }
    if (auto* text = dynamic_cast<engine::Label*>(parts.at(1).get())) {
        // As the string table holds it, not turned to capitals.
        text->setString(localized(next));
    }
    // The new name makes the next tap switch the other way, and getEntryNames then reports it too.
    row->setName(next);
}
