/*
 * Lays out a screen with a tiled ground, a content layer, a top bar holding the buttons and coin
 * counter, and a banner band, and flies earned coins into the counter. init settles the bar and
 * banner heights before it builds the bar, which is measured from them. Later changes come from
 * notifications: they refresh the coin label, rebuild the band or start the coin flight, which
 * itself sends the notification that refreshes the label. The mascot's timer runs between onEnter
 * and onExit.
 */
#include "game/ui/FavoScene.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/services/Random.h"
#include "game/app/GameManager.h"
#include "game/ui/Bee.h"
#include "game/ui/CButton.h"
#include "game/ui/CLabel.h"
#include "game/ui/FrameAnimation.h"
#include "game/ui/ShineSweep.h"
#include "game/ui/SlideMenu.h"

namespace {

using engine::Vec2;

const engine::Color4B kCoinOutline{179, 100, 16, 255};
constexpr const char* kCounterFont = "fonts/MuseoSansRounded-1000.ttf";
constexpr const char* kWiggleKey = "bee_wiggle_anim";
constexpr float kFrameSec = 1.0f / 30.0f;

}  // namespace

FavoScene::~FavoScene() = default;

bool FavoScene::init() {
    if (!BaseScene::init()) {
        return false;
    }
    buildBackground();
    // From type 4 up the heights follow the screen: 1600 units give a bar of 208 and a banner area
    // of 240. Lower types keep the members' initial values.
    if (screenHeightType >= 4) {
        topBarHeight = 0.13f * visibleSize.height;
        bannerAreaHeight = 0.15f * visibleSize.height;
    }
    auto content = engine::Layer::create();
    content->setContentSize(visibleSize);
    // A layer ignores its anchor by default. With that turned off, the top-centre anchor applies
    // and the content hangs from the screen's top edge.
    content->setIgnoreAnchorPointForPosition(false);
    content->setAnchorPoint({0.5f, 1.0f});
    content->setPosition(visibleSize.width / 2, visibleSize.height);
    addChild(content);
    contentLayer = content.get();
    buildTopBar();
    return true;
}

void FavoScene::buildBackground() {
    addChild(engine::LayerColor::create(engine::Color4B(kGroundColor, 255)));
    engine::Texture2D* tile =
        engine::Director::getInstance()->getTextureCache()->addImage(kGroundTileImage);
    // Without the tile image, the plain ground colour added above remains as the background.
    if (!tile) {
        return;
    }
    tile->setTexParameters({engine::TextureFilter::Linear, engine::TextureFilter::Linear,
                            engine::TextureWrap::Repeat, engine::TextureWrap::Repeat});
    auto background = engine::Sprite::createWithTexture(tile);
    // The rectangle has the screen's size rather than the tile's, so the Repeat wrapping set above
    // fills it with copies of the tile.
    background->setTextureRect({0, 0, visibleSize.width, visibleSize.height});
    background->setAnchorPoint({0, 0});
    background->setPosition(0, 0);
    background->setScale(engine::Director::getInstance()->getContentScaleFactor());
    background->setOpacity(kGroundTileOpacity);
    addChild(background);
}

void FavoScene::buildTopBar() {
    const float width = visibleSize.width;
    auto bar = engine::Layer::create();
    bar->setContentSize({width, topBarHeight});
    bar->setIgnoreAnchorPointForPosition(false);
    bar->setName("nav-bar");
    bar->setAnchorPoint({0.5f, 1.0f});
    bar->setPosition(width / 2, visibleSize.height);
    addChild(bar, 4);
    navBar = bar.get();

    // t places just the bar's artwork. Types 2 and 1 lift it 10 or 30 units past the bar's top
    // edge, while the bar and its buttons stay where they are.
    float t = topBarHeight;
    if (screenHeightType == 2) {
        t += 10;
    } else if (screenHeightType == 1) {
        t += 30;
    }
    if (auto background = engine::Sprite::createWithSpriteFrameName("topbar_bg.png")) {
        background->setAnchorPoint({0.5f, 1.0f});
        background->setPosition(width / 2, t);
        navBar->addChild(background);
        swallowTouchesOn(background.get());
    }
    if (auto glisten = engine::Sprite::createWithSpriteFrameName("honey_glisten_0.png")) {
        glisten->setAnchorPoint({0.5f, 1.0f});
        glisten->setPosition(width / 2, t);
        // Nine frames of 0.33 s make a loop of about 3 s.
        glisten->runAction(engine::RepeatForever::create(
            engine::Animate::create(frameAnimation("honey_glisten_%d.png", 9, 0.33f))));
        navBar->addChild(glisten);
    }

    // Measured from the bottom edge of the bar, since the buttons are its children.
    const float buttonsY = screenHeightType == 5 ? 161 : 125;
    auto click = [this](engine::Node* sender) { onClick(sender); };
    auto back = CButton::create("close.png");
    back->setAnchorPoint({0.5f, 0.5f});
    back->setOverStateScale(1.1f);
    back->setPosition(95, buttonsY);
    back->addClickListener(click, "back");
    navBar->addChild(back);

    auto menu = CButton::create("menu.png");
    menu->setAnchorPoint({0.5f, 0.5f});
    menu->setOverStateScale(1.1f);
    menu->setPosition(width - 95, buttonsY);
    menu->addClickListener(click, "menu");
    navBar->addChild(menu);

    buildCoinCounter(buttonsY);
}

// The bar is drawn over the content, so it takes the touches that land on it:
// a tap on the honey must not reach a list row scrolled under it. The bar's
// own buttons are in front of it and still get theirs.
void FavoScene::swallowTouchesOn(engine::Node* bar) {
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Converting the touch to the bar's own space makes the test follow its position and scale.
    // Returning false lets the touch go on to what lies behind. The listener is tied to this node,
    // so the captured pointer is used no longer than the node lives.
    listener->onTouchBegan = [bar](engine::Touch* touch, engine::Event*) {
        const engine::Size size = bar->getContentSize();
        return engine::Rect(0, 0, size.width, size.height)
            .containsPoint(bar->convertToNodeSpace(touch->getLocation()));
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, bar);
}

void FavoScene::buildCoinCounter(float /*buttonsY*/) {
    auto counter = CButton::create("coin_bg.png");
    counter->setAnchorPoint({0.5f, 0.5f});
    // showEarnCoinAnim looks the counter up by this name, so the two must match.
    counter->addClickListener([this](engine::Node* sender) { onClick(sender); }, "coins");
    // With a bar of 208 the counter sits at 100.5 on type 4 and at 70.5 on type 5.
    float y = topBarHeight - 107.5f;
    if (screenHeightType == 5) {
        y -= 30;
    } else if (screenHeightType == 2) {
        counter->setScale(0.95f);
        y += 5;
    } else if (screenHeightType == 1) {
        counter->setScale(0.88f);
        y += 10;
    }
    counter->setPosition(visibleSize.width / 2, y);
    // Must follow the scaling above: on type 1 the pulse then runs from 0.88 to 0.968 and back.
    // Called earlier, it would leave the counter at scale 1 after the first press.
    counter->setOverStateScale(1.1f);
    navBar->addChild(counter);

    addShineSweep(counter.get(), {"circle.png", 1.46f, "bee_coin_shine.png",
                                  counter->getContentSize().width + 30, 12.0f, 17.0f / 30.0f});

    auto mascot = Bee::create();
    // The counter works without the mascot; the wiggle timer in onEnter tests bee for that reason.
    if (mascot) {
        mascot->setNormalizedPosition({0.5f, 0.5f});
        counter->addChild(mascot);
        bee = mascot.get();
    }

    auto label =
        CLabel::create(std::to_string(GameManager::getInstance()->getCoins()), 40, kCounterFont);
    label->setColor(engine::Color3B(250, 247, 245));
    label->enableOutline(kCoinOutline, 2);
    label->enableShadow(kCoinOutline, {0, -3}, 0);
    label->setNormalizedPosition({0.5f, 0.2f});
    counter->addChild(label);
    coinsLabel = label.get();
}

void FavoScene::onEnter() {
    BaseScene::onEnter();
    // The key lets onExit remove exactly this timer; onEnter sets it up again on the next entry.
    schedule(
        [this](float) {
            if (bee) {
                bee->showAnim(BEE_ANIM_WIGGLE, 0);
            }
        },
        kWiggleEverySec, engine::kRepeatForever, kWiggleFirstSec, kWiggleKey);
    // The banner may have changed while the scene was not listening, so the band is brought up to
    // date on entry.
    onBannerAdUpdated();
}

void FavoScene::onExit() {
    unschedule(kWiggleKey);
    BaseScene::onExit();
}

// Acts on the menu button alone; "back" and "coins" arrive here too and have no effect. An
// override that handles them has to pass "menu" on to keep the menu working.
void FavoScene::onClick(engine::Node* sender) {
    if (!GameManager::getInstance()->getUserIntractionEnabled()) {
        return;
    }
    if (sender->getName() == "menu") {
        if (auto menu = SlideMenu::create(rootNode)) {
            menu->show();
        }
    }
}

void FavoScene::onNewCustomEvent(const std::string& name) {
    if (name == "notif_1") {
        coinsLabel->setString(std::to_string(GameManager::getInstance()->getCoins()));
    } else if (name == "notif_6") {
        onBannerAdUpdated();
    } else if (name == "notif_11") {
        // The number comes from the saved reward, not from the balance. The label changes when the
        // flight sends "notif_1" near its end.
        showEarnCoinAnim(GameManager::getInstance()->getRewardVideoSavedParams().coins);
    }
}

void FavoScene::onBannerAdUpdated() {
    const engine::Size banner = GameManager::getInstance()->getBannerAdSize();
    // The band is hidden when both sides are zero; one non-zero side is enough to show it.
    setBannerFrameVisible(!(banner.width == 0 && banner.height == 0));
}

void FavoScene::setBannerFrameVisible(bool visible) {
    if (!visible) {
        removeChildByName("banner_space");
        return;
    }
    // Removing the old band first lets a new banner size replace it instead of stacking a second
    // one.
    removeChildByName("banner_space");
    const float bannerHeight = GameManager::getInstance()->getBannerAdSize().height;
    const engine::View* view = engine::Director::getInstance()->getOpenGLView();
    // The banner's height is turned from frame units into scene units: 100 on a frame 1920 high,
    // with 1280 visible, gives 66.7, and the band is 72.7 with the extra 6. Without a view the
    // height is used unconverted.
    const float frameHeight = view ? view->getFrameSize().height : visibleSize.height;
    auto band = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), visibleSize.width,
                                           6 + bannerHeight / frameHeight * visibleSize.height);
    band->setName("banner_space");
    band->setPosition(0, 0);
    addChild(band, 4);
}

void FavoScene::showEarnCoinAnim(int coins) {
    const float width = visibleSize.width;
    engine::Node* counter = navBar->getChildByName("coins");
    // The coins are children of the scene, not of the bar, so the counter's position has to leave
    // the bar's space first.
    const Vec2 target = navBar->convertToWorldSpace(counter->getPosition());

    const int columns = int(width / 200);
    // The start area is a grid of 200-unit cells in three rows; a width of 800 gives 4 columns and
    // 12 cells. Shuffling the cell numbers gives random places without using a cell twice.
    std::vector<int> cells(size_t(columns * 3));
    std::iota(cells.begin(), cells.end(), 0);
    std::shuffle(cells.begin(), cells.end(), engine::random());
    // A reward of 5 shows 5 coins and one of 50 shows 12, or fewer on a screen with fewer cells.
    // At zero the loop is skipped, but the shade and the notification still run.
    const int shown = std::min({coins, 12, int(cells.size())});

    auto shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), width, visibleSize.height);
    shade->setPosition(0, 0);
    // The coins share this order and are added later, so they are drawn over the shade.
    addChild(shade, 7);

    float lastFlight = 0;
    for (int i = 0; i < shown; ++i) {
        const float appear = float(i) / 15.0f;
        const int cell = cells[size_t(i)];
        // With 4 columns, cell 6 is column 2 of row 1: its centre is x 500 and 300 above the
        // banner area. The shift below is at most 40 each way, so neighbouring coins stay at least
        // 120 apart.
        const Vec2 centre(float(cell % columns) * 200 + 100,
                          bannerAreaHeight + float(cell / columns) * 200 + 100);
        const Vec2 at = centre + Vec2(float(engine::random0To1() * 80 - 40),
                                      float(engine::random0To1() * 80 - 40));
        auto coin = engine::Sprite::createWithSpriteFrameName("earn_coins_0.png");
        if (!coin) {
            continue;
        }
        coin->setPosition(at);
        coin->setOpacity(0);
        addChild(coin, 7);
        // The appearance runs side by side with the flight started below. Coin 6 becomes visible
        // after 0.4 s, as coins follow each other at 1/15 s.
        coin->runAction(engine::Sequence::create(
            engine::Hide::create(), engine::DelayTime::create(appear), engine::Show::create(),
            engine::FadeIn::create(kFrameSec),
            engine::Animate::create(frameAnimation("earn_coins_%d.png", 12, kFrameSec)),
            engine::DelayTime::create(0.4f), engine::ScaleTo::create(1.0f / 6.0f, 1.15f),
            engine::ScaleTo::create(0.133333f, 1.0f)));

        // The random share of appear loosens the order of departure: coin 6 leaves between 0.667
        // and 1.067 s, while coin 0 leaves at 0.667 s.
        const float wait = 2.0f / 3.0f + appear * float(engine::random0To1());
        const float distance = at.distance(target);
        engine::BezierConfig path;
        // Both control points lie nearly straight above the start, at one and two thirds of the
        // distance: 300 and 600 up for 900. The coin therefore rises first and then bends towards
        // the counter.
        path.controlPoint1 = at + Vec2(float(engine::random0To1() * 40 - 20), distance / 3);
        path.controlPoint2 = at + Vec2(float(engine::random0To1() * 40 - 20), 2 * distance / 3);
        path.endPosition = target;
        coin->runAction(engine::Sequence::create(
            engine::DelayTime::create(wait),
            engine::Spawn::create(
                engine::ScaleTo::create(0.6f, 0.6f), engine::RotateBy::create(0.6f, 360),
                engine::FadeTo::create(0.6f, 70), engine::BezierTo::create(0.6f, path)),
            engine::RemoveSelf::create()));
        lastFlight = wait + 0.6f;
    }
    // The notification goes out 0.2 s before lastFlight: for 1.6 s, the fade of 0.2 and the wait
    // of 1.2 end at 1.4 s. The label thus changes as the last coin made reaches the counter. With
    // no coins, max keeps the wait at zero.
    shade->runAction(engine::Sequence::create(
        engine::FadeTo::create(0.2f, 100),
        engine::DelayTime::create(std::max(0.0f, lastFlight - 0.4f)), engine::CallFunc::create([] {
            GameManager::getInstance()->triggerNotification("notif_1");
        }),
        engine::FadeOut::create(0.2f)));
}
