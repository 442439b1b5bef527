/*
 * Builds the celebration screens' shared pieces and starts the entrance of each one as soon as it
 * is in the content layer. Places are worked out while a node stands at full size in its resting
 * position; then it is shrunk, moved away or made clear, and its actions bring it back. Delays
 * alone keep the pieces in step, so changing one time shifts that piece against the others.
 */
#include "game/scenes/CompletionParts.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/CompletionAnimations.h"
#include "game/scenes/ScreenParts.h"
#include "game/ui/CButton.h"
#include "game/ui/CLabel.h"
#include "game/ui/FavoScene.h"

namespace {

const engine::Color4B kCoinOutline{179, 100, 16, 255};
const engine::Color4B kGreenShadow{104, 144, 25, 255};

// Shares of the visible height: the first title line's bottom, the Continue
// button's centre.
constexpr float kTitleBottomShare = 0.56f;
// With a visible height of 1000 the button's centre is at 430 and its top edge, half of 184
// higher, at 522.
constexpr float kContinueShare = 0.43f;
const engine::Size kContinueSize{494, 184};
// Between the two title lines; also what a lifted second line keeps above Continue.
constexpr float kTitleSpacing = 10;

// Both title lines come from here, so they share font and style and differ in text and size.
engine::RefPtr<CLabel> titleLabel(const std::string& key, float size) {
    auto label = CLabel::create(localized(key), size, kBoldFont);
    applyTitleStyle(label);
    return label;
}

// How far above the bottom of its box the label's drawn letters start (a
// label's box leaves room under the letters that most texts never use).
float inkBottom(CLabel* label) {
    // Starts at the box's full height so that the first drawn letter can lower it. Characters
    // without a sprite are skipped. A text with no drawn letter gives 0, and so does a letter that
    // hangs below the box.
    float lowest = label->getContentSize().height;
    bool drawn = false;
    for (int i = 0; i < label->getStringLength(); ++i) {
        if (const engine::Sprite* letter = label->getLetter(i)) {
            lowest = std::min(lowest, letter->getBoundingBox().getMinY());
            drawn = true;
        }
    }
    return drawn ? std::max(0.0f, lowest) : 0;
}

}  // namespace

void addStarBurst(FavoScene& screen) {
    auto burst = engine::Sprite::create(kStarBurstImage);
    // Without the image the screen simply has no burst.
    if (!burst) {
        return;
    }
    const engine::Size size = screen.getVisibleSize();
    burst->setPosition(0.5f * size.width, 0.58f * size.height);
    burst->setOpacity(71);
    burst->setColor(engine::Color3B(197, 126, 63));
    burst->setScale(screen.getScreenHeightType() == 5 ? 1.1f : 1.0f);
    burst->runAction(createStarBurstTurn());
    screen.getContentLayer()->addChild(burst);
}

// Works out where both lines rest before it animates either, since the second line's place follows
// from the first's.
CLabel* addCompletionTitle(FavoScene& screen, const std::string& firstLineKey, float extraKerning) {
    const float w = screen.getVisibleSize().width;
    const float h = screen.getVisibleSize().height;
    engine::Layer* content = screen.getContentLayer();
    auto first = titleLabel(firstLineKey, 180);
    if (extraKerning != 0) {
        first->setAdditionalKerning(extraKerning);
    }
    auto complete = titleLabel("kComplete", 103);
    const float lineTwoDrop = complete->getContentSize().height / 2 + kTitleSpacing;
    // On squat screens (3 : 4) the second line's letters would reach under
    // Continue: then both lines go up just so far that they keep the lines'
    // own spacing above it. Where the letters clear the button (tall phones)
    // nothing moves.
    const float continueTop = kContinueShare * h + kContinueSize.height / 2;
    const float lettersBottom = kTitleBottomShare * h - lineTwoDrop + inkBottom(complete);
    const float lift =
        lettersBottom < continueTop ? continueTop + kTitleSpacing - lettersBottom : 0.0f;
    const float firstY = kTitleBottomShare * h + lift;

    first->setAnchorPoint({0.5f, 0});
    first->setPosition(0.5f * w, firstY);
    content->addChild(first);
    // Has to be read before the lines below move the label to the top edge and squash it, or the
    // second line would be placed from there.
    const float titleBottom = first->getBoundingBox().getMinY();
    runLetterBounce(first, 0.4f);
    first->setPositionY(h);
    first->setScaleY(0.8f);
    first->setOpacity(128);
    // Waits 0.2 s, falls to firstY, then rises 12 more while the height springs back from 0.8 to
    // 1. The line therefore rests at firstY + 12, about 0.6 s after the start.
    first->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.2f),
        engine::Spawn::create(engine::MoveTo::create(0.23333335f, {0.5f * w, firstY}),
                              engine::FadeIn::create(0.23333335f)),
        engine::Spawn::create(engine::MoveBy::create(0.16666667f, {0, 12}),
                              engine::ScaleTo::create(0.16666667f, 1.0f))));

    complete->setAnchorPoint({0.5f, 0});
    complete->setPosition(0.5f * w, titleBottom - lineTwoDrop);
    content->addChild(complete);
    runLetterBounce(complete, 0.43333337f);
    complete->setScale(0);
    complete->setOpacity(0);
    complete->runAction(engine::Spawn::create(engine::ScaleTo::create(0.43333337f, 1.0f),
                                              engine::FadeIn::create(0.43333337f)));
    // The local reference ends here; the pointer lives on through the content layer that holds the
    // label.
    return complete.get();
}

void addContinueButton(FavoScene& screen, float popInDelay,
                       const std::function<void(engine::Node*)>& onTap) {
    auto button = CButton::create("btn_3.png");
    button->setScale9Enabled(true);
    button->setContentSize(kContinueSize);
    button->setOverStateScale(1.1f);
    button->setPosition(0.5f * screen.getVisibleSize().width,
                        kContinueShare * screen.getVisibleSize().height);
    button->addClickListener(onTap, "continue");
    addGreenCaption(button, "kContinue", 55);
    // The pop-in fades the button in from 0, and with cascading the caption fades along with it.
    button->setCascadeOpacityEnabled(true);
    screen.getContentLayer()->addChild(button);
    runPopIn(button, popInDelay);
}

void addGreenCaption(engine::Node* button, const std::string& key, float size) {
    auto caption = CLabel::create(localized(key), size, kBoldFont);
    caption->enableShadow(kGreenShadow, {0, -4}, 0);
    addChildAt(button, caption, {0.5f, 0.5f});
}

float addRewardCoin(FavoScene& screen, int amount) {
    const float w = screen.getVisibleSize().width;
    engine::Layer* content = screen.getContentLayer();
    auto coin = CButton::create("bee_coin_with_shadow.png");
    // The coin flight starts from this same point, so the two have to be changed together.
    coin->setPosition(0.5f * w, 0.29f * screen.getVisibleSize().height);
    content->addChild(coin, 1);
    // Taken before the pop-in sets the scale to 0, which would shrink the box to a point.
    const float coinBottom = coin->getBoundingBox().getMinY();
    runPopIn(coin, 0.4666667f);

    auto label = CLabel::create("+" + std::to_string(amount), 44, kBoldFont);
    label->setColor(engine::Color3B(250, 247, 245));
    label->enableOutline(kCoinOutline, 2);
    label->enableShadow(kCoinOutline, {0, -3}, 0);
    label->setPosition(0.5f * w, coinBottom + 25);
    content->addChild(label, 1);
    // Starts about 0.13 s after the coin, so the amount swells up on top of it.
    runPopIn(label, 0.6f);
    return coinBottom;
}
