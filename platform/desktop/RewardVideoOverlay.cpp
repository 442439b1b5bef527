/*
 * Shows a countdown panel over a scene and reports when it has run out. init() builds the veil,
 * the panel, the flying bee, the countdown label and the Skip button; onEnter() starts the input
 * blocking and the one-second timer, and onExit() takes the key listener away again. From there
 * either tick() reaches zero and runs the callback, or skip() closes the overlay without it. Both
 * stop the timer before leaving the scene.
 */
#include "platform/desktop/RewardVideoOverlay.h"

#include "engine/actions/Actions.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "game/scenes/CompletionParts.h"
#include "game/scenes/ScreenParts.h"
#include "game/ui/Bee.h"
#include "game/ui/CButton.h"
#include "game/ui/CLabel.h"

namespace {

// Names the timer, so that tick() and skip() stop the same one that onEnter() started.
constexpr const char* kTickKey = "video_tick";
const engine::Color4B kVeil{0, 0, 0, 210};
const engine::Size kPanelSize{640, 560};

}  // namespace

engine::RefPtr<RewardVideoOverlay> RewardVideoOverlay::create(std::function<void()> onWatched) {
    auto overlay =
        engine::RefPtr<RewardVideoOverlay>::adopt(new RewardVideoOverlay(std::move(onWatched)));
    if (!overlay->init()) {
        return nullptr;
    }
    return overlay;
}

RewardVideoOverlay::~RewardVideoOverlay() = default;

bool RewardVideoOverlay::init() {
    if (!Layer::init()) {
        return false;
    }
    setName("reward_video");
    const engine::Size size = getContentSize();
    addChild(engine::LayerColor::create(kVeil, size.width, size.height));

    auto panel = createPanel("popup_5_s9.png", kPanelSize);
    if (!panel) {
        return false;
    }
    panel->setPosition(0.5f * size.width, 0.5f * size.height);
    addChild(panel);
    addPanelLines(panel, {{"kRewardVideo", 44, 0.88f}});

    // The "video": the bee flies to and fro across the panel.
    auto bee = Bee::create();
    // The bee starts at x = 0.3 × 640 = 192 and flies 256 points to 448, equally far from the
    // panel's middle on both sides. The ScaleTo steps take no time: they mirror the bee at each
    // turn so it faces the way it flies.
    bee->setPosition(0.3f * kPanelSize.width, 0.62f * kPanelSize.height);
    bee->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::MoveBy::create(1.0f, {0.4f * kPanelSize.width, 0})),
        engine::ScaleTo::create(0, -1, 1),
        engine::EaseSineInOut::create(engine::MoveBy::create(1.0f, {-0.4f * kPanelSize.width, 0})),
        engine::ScaleTo::create(0, 1, 1))));
    panel->addChild(bee);

    auto countdown = CLabel::create(std::to_string(secondsLeft_), 96, kBoldFont);
    countdown->setColor(kDarkTextColor);
    countdown->setName("video_countdown");
    addChildAt(panel, countdown, {0.5f, 0.36f});
    // A plain pointer for tick(); the label belongs to the panel, which holds it as a child.
    countdown_ = countdown.get();

    auto skipButton = CButton::create("btn_3.png");
    skipButton->setScale9Enabled(true);
    skipButton->setContentSize({260, 110});
    skipButton->setOverStateScale(1.1f);
    skipButton->addClickListener([this](engine::Node* /*sender*/) { skip(); }, "video_skip");
    addGreenCaption(skipButton, "kSkip", 40);
    addChildAt(panel, skipButton, {0.5f, 0.12f});
    return true;
}

void RewardVideoOverlay::onEnter() {
    Layer::onEnter();
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The veil takes every touch the Skip button does not.
    auto touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // Returning true claims the touch, and with swallowing on, a claimed touch goes to no listener
    // further back.
    touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    // Before the screen's own back key: the key skips the video and goes no further.
    auto keys = engine::EventListenerKeyboard::create();
    // Both press and release are stopped, but only the release closes the overlay. Closing on the
    // press would remove this listener first, and the release would then reach the screen below.
    auto backOnly = [this](engine::KeyCode key, engine::Event* event, bool released) {
        if (key == engine::KeyCode::Back) {
            event->stopPropagation();
            if (released) {
                skip();
            }
        }
    };
    keys->onKeyPressed = [backOnly](engine::KeyCode key, engine::Event* event) {
        backOnly(key, event, false);
    };
    keys->onKeyReleased = [backOnly](engine::KeyCode key, engine::Event* event) {
        backOnly(key, event, true);
    };
    dispatcher->addEventListenerWithFixedPriority(keys, -1);
    // Kept because a fixed-priority listener is not tied to a node: onExit() has to remove it by
    // hand, or its captured `this` would outlive the overlay.
    backKey_ = keys;
    schedule([this](float) { tick(); }, 1.0f, kTickKey);
}

void RewardVideoOverlay::onExit() {
    if (backKey_) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(backKey_.get());
        backKey_ = nullptr;
    }
    Layer::onExit();
}

// Runs once a second. Starting from 5, four ticks show 4, 3, 2 and 1, and the fifth closes the
// overlay and pays without showing a 0.
void RewardVideoOverlay::tick() {
    --secondsLeft_;
    if (secondsLeft_ > 0) {
        countdown_->setString(std::to_string(secondsLeft_));
        return;
    }
    // Keep this alive through its own removal, then pay.
    engine::RefPtr<RewardVideoOverlay> self(this);
    // The callback runs last, with the overlay already out of the scene, so it may change the
    // scene or open another overlay.
    const std::function<void()> watched = onWatched_;
    unschedule(kTickKey);
    removeFromParent();
    if (watched) {
        watched();
    }
}

// Leaves onWatched_ alone, so nothing is paid. Removal may drop the last reference to this object,
// so no member may be used after it.
void RewardVideoOverlay::skip() {
    unschedule(kTickKey);
    removeFromParent();
}
