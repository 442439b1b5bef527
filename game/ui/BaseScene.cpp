/*
 * Gives scenes their common handling of custom events, the back key, the tutorial start and the
 * overlays. Entering registers two listeners on rootNode and leaving removes them; what they
 * receive goes to hooks that are empty here and meant for overriding. Overlays are made on first
 * use as children of rootNode, at fixed heights. init() has to succeed before any of this, because
 * it sets rootNode and the size the overlays take.
 */
#include "game/ui/BaseScene.h"

#include <cstring>

#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/services/WallClock.h"
#include "engine/ui/ImageView.h"
#include "game/app/GameManager.h"
#include "game/ui/LeavePopup.h"

namespace {

constexpr const char* kSinglePressKey = "back_single_press";

}  // namespace

BaseScene::~BaseScene() = default;

bool BaseScene::init() {
    if (!Scene::init()) {
        return false;
    }
    rootNode = this;
    visibleSize = getContentSize();
    screenHeightType = GameManager::getInstance()->getScreenHeightType();
    return true;
}

void BaseScene::onEnter() {
    Scene::onEnter();
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();

    auto notifications =
        engine::EventListenerCustom::create("custom_event", [this](engine::EventCustom* event) {
            const auto* name = static_cast<const char*>(event->getUserData());
            // A missing name becomes an empty string, and a name longer than 30 characters is cut
            // to its first 30.
            rootNode->onNewCustomEvent(name ? std::string(name, strnlen(name, 30)) : std::string());
        });
    dispatcher->addEventListenerWithSceneGraphPriority(notifications, rootNode);

    auto keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::Back) {
            onBackKeyReleased();
        }
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, rootNode);

    if (!GameManager::getInstance()->isTutorialsCompleted()) {
        rootNode->showTutorial();
    }
}

void BaseScene::onExit() {
    // Must name the same node the listeners were added with. Each onEnter() adds a new pair, so a
    // pair left behind would handle every event a second time after re-entry.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(rootNode);
    Scene::onExit();
}

// Tries the uses of the key in order: nothing while tutorials are unfinished, then closing the top
// popup, then the leave popup on a double press, and last the delayed single press.
void BaseScene::onBackKeyReleased() {
    if (!GameManager::getInstance()->isTutorialsCompleted()) {
        return;
    }
    // Reads the field and not getPopupOverlay(), which would create the overlay just to find it
    // empty.
    if (popupOverlay && popupOverlay->getChildrenCount() > 0) {
        engine::Node* top = popupOverlay->getChildren().back().get();
        // The last child is taken as the top popup. If it cannot be dismissed by the key, the
        // press goes on to the timing below.
        if (auto* dismissable = dynamic_cast<BackKeyDismissable*>(top)) {
            dismissable->dismissByBackKey();
            return;
        }
    }
    const int64_t now = engine::wallClock().nowMs();
    const int64_t sinceLast = now - lastBackKeyTime;
    // Stored for double presses too, so a quick third press pairs with the second and counts as
    // double again.
    lastBackKeyTime = now;
    if (sinceLast <= kDoublePressMs) {
        // The first press of the pair may still be waiting to act; without this,
        // onBackButtonPressed() would run as well as the leave popup.
        unschedule(kSinglePressKey);
        showLeavePopup();
        return;
    }
    // The single press acts only after a delay, to leave time for a second one. A press that finds
    // the timer running does not restart it.
    if (!isScheduled(kSinglePressKey)) {
        scheduleOnce([this](float dt) { onBackButtonPressed(dt); }, kSinglePressDelaySec,
                     kSinglePressKey);
    }
}

void BaseScene::showLeavePopup() {
    if (auto popup = LeavePopup::createPopup(rootNode)) {
        popup->show();
    }
}

void BaseScene::onClick(engine::Node* /*sender*/) {}
void BaseScene::onNewCustomEvent(const std::string& /*name*/) {}
void BaseScene::onBackButtonPressed(float /*dt*/) {}
void BaseScene::showTutorial() {}

engine::ImageView* BaseScene::makeOverlay(const char* name, int z) {
    auto overlay = engine::ImageView::create("rect.png", engine::TextureResType::Plist);
    // Scale-9 mode lets the small image stretch to the content size set below; the corner anchor
    // at (0, 0) makes it cover the scene from its origin.
    overlay->setScale9Enabled(true);
    overlay->setAnchorPoint({0, 0});
    overlay->setPosition(0, 0);
    overlay->setContentSize(visibleSize);
    overlay->setColor(engine::Color3B::BLACK);
    overlay->setName(name);
    rootNode->addChild(overlay, z);
    return overlay.get();
}

engine::ImageView* BaseScene::getPopupOverlay() {
    if (!popupOverlay) {
        // The heights 5, 6 and 7 put messages above popups and the tutorial above both.
        popupOverlay = makeOverlay("popup_overlay", 5);
    }
    return popupOverlay;
}

engine::ImageView* BaseScene::getMsgOverlay() {
    if (!msgOverlay) {
        msgOverlay = makeOverlay("msg_overlay", 6);
    }
    return msgOverlay;
}

engine::ImageView* BaseScene::getTutorialOverlay() {
    if (!tutorialOverlay) {
        tutorialOverlay = makeOverlay("tutorial_overlay", 7);
    }
    return tutorialOverlay;
}

void BaseScene::setTouchEnabled(const std::vector<std::string>& names, bool enabled) {
    for (const std::string& name : names) {
        // The cast gives null both for a name that is not found and for a node that is no widget,
        // so such names are skipped.
        if (auto* widget = dynamic_cast<engine::Widget*>(findDescendantByName(name))) {
            widget->setTouchEnabled(enabled);
        }
    }
}
