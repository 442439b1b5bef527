/*
 * Moves an inner container behind a fixed window in answer to touches, then lets it glide or
 * spring back. A touch comes in through the view's own handlers or through interceptTouchEvent,
 * and both lead to handlePress, handleMove and handleRelease, which follow one touch at a time.
 * The press records the starting positions, moves place the container relative to them, and the
 * release may start an auto scroll that update carries on. Updates are stopped once there is
 * neither a touch nor an auto scroll.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/events/Touch.h"
#include "engine/render/QuadGeometry.h"

namespace engine {
namespace {

// Past the ends the content moves at this fraction of the finger's movement.
constexpr float kPullResistance = 0.5f;
constexpr float kBounceBackSeconds = 0.3f;
constexpr float kGlideSeconds = 0.8f;
// Finger speed is measured over the last part of the drag.
constexpr float kVelocityWindowSeconds = 0.1f;
// Slower releases do not glide (design points per second).
constexpr float kMinGlideSpeed = 100.0f;

constexpr float kScrollBarWidth = 4.0f;
constexpr float kScrollBarMargin = 2.0f;
constexpr Color4B kScrollBarColor{52, 65, 87, 100};

// Fast at first, slowing to a stop: t = 0.5 already gives 1 - 0.125 = 0.875. Expects t from 0 to
// 1.
float easeOutCubic(float t) {
    const float rest = 1.0f - t;
    return 1.0f - rest * rest * rest;
}

}  // namespace

RefPtr<ScrollView> ScrollView::create() {
    auto view = RefPtr<ScrollView>::adopt(new ScrollView());
    return view->init() ? view : nullptr;
}

bool ScrollView::init() {
    // Made before Layout::init so that a size change during it would already find a container.
    innerContainer_ = Layout::create();
    if (!innerContainer_ || !Layout::init()) {
        return false;
    }
    // Node's addChild, because this class's own would add the container to itself.
    Node::addChild(innerContainer_);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setDirection(Direction direction) {
    direction_ = direction;
    setInnerContainerPosition(clampToBounds(getInnerContainerPosition()));
}

// --- geometry -------------------------------------------------------------------------

void ScrollView::setInnerContainerSize(const Size& size) {
    // Kept apart from the actual size for later resizes: 300 asked for in a view 400 high gives a
    // container of 400, and when the view shrinks to 200 it becomes 300.
    requestedInnerSize_ = size;
    const Size old = innerContainer_->getContentSize();
    const Size actual(std::max(size.width, contentSize_.width),
                      std::max(size.height, contentSize_.height));
    innerContainer_->setContentSize(actual);
    Vec2 position = getInnerContainerPosition();
    // The position is that of the lower-left corner, so holding the top edge still means moving
    // down by the growth: going from 200 high at y = 0 to 500 high gives y = -300.
    position.y += old.height - actual.height;
    setInnerContainerPosition(clampToBounds(position));
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    if (innerContainer_) {
        setInnerContainerSize(requestedInnerSize_);
    }
}

void ScrollView::setInnerContainerPosition(Vec2 position) {
    innerContainer_->setPosition(position);
}

void ScrollView::jumpToTop() {
    setInnerContainerPosition({getInnerContainerPosition().x, lowestPosition().y});
}

void ScrollView::jumpToBottom() {
    setInnerContainerPosition({getInnerContainerPosition().x, 0});
}

void ScrollView::jumpToLeft() {
    setInnerContainerPosition({0, getInnerContainerPosition().y});
}

void ScrollView::jumpToRight() {
    setInnerContainerPosition({lowestPosition().x, getInnerContainerPosition().y});
}

Vec2 ScrollView::alongDirection(Vec2 v) const {
    const bool vertical = direction_ == Direction::Vertical || direction_ == Direction::Both;
    const bool horizontal = direction_ == Direction::Horizontal || direction_ == Direction::Both;
    return {horizontal ? v.x : 0, vertical ? v.y : 0};
}

// The container's position when its top-right corner meets the view's; (0, 0) is the other end.
Vec2 ScrollView::lowestPosition() const {
    const Size inner = innerContainer_->getContentSize();
    // Capped at 0 so that the low bound in clampToBounds never exceeds the high one, which
    // std::clamp requires.
    return {std::min(0.0f, contentSize_.width - inner.width),
            std::min(0.0f, contentSize_.height - inner.height)};
}

Vec2 ScrollView::clampToBounds(Vec2 position) const {
    const Vec2 low = lowestPosition();
    return {std::clamp(position.x, low.x, 0.0f), std::clamp(position.y, low.y, 0.0f)};
}

Vec2 ScrollView::draggedPosition(Vec2 offset) const {
    // Measured from the press, not the last move, so the pull resistance does not build up from
    // move to move and bringing the finger back brings the content back.
    const Vec2 wanted = containerAtPress_ + alongDirection(offset);
    const Vec2 inside = clampToBounds(wanted);
    if (!bounceEnabled_) {
        return inside;
    }
    // Pressed at y = -20 and dragged up 60, the content wants 40, would be held at 0 without
    // bounce, and ends at 20 with it.
    return inside + (wanted - inside) * kPullResistance;
}

// --- touches ---------------------------------------------------------------------------

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event)) {
        return false;
    }
    handlePress(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    // Passing this view as the sender keeps handleMove from abandoning the view's own touch.
    handleMove(touch, this);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    handleRelease(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    // A cancelled touch is released too, or content pulled past an end would stay there.
    handleRelease(touch);
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
        case TouchEventType::Began:
            handlePress(touch);
            break;
        case TouchEventType::Moved:
            handleMove(touch, sender);
            break;
        case TouchEventType::Ended:
        case TouchEventType::Cancelled:
            handleRelease(touch);
            break;
    }
}

// The same touch can arrive twice (through a child that does not swallow and
// through the view's own listener). Any other touch starts over: a touch whose
// end never came (its widget went away mid-touch) must not block the view.
void ScrollView::handlePress(Touch* touch) {
    if (touch == activeTouch_.get()) {
        return;
    }
    activeTouch_ = touch;
    dragging_ = false;
    touchStart_ = touch->getLocation();
    autoScroll_.active = false;
    containerAtPress_ = getInnerContainerPosition();
    samples_.clear();
    // This first sample means releaseVelocity has a last sample to read.
    samples_.push_back({clock_, containerAtPress_});
    // clock_ advances only in update, so updates must run during the drag for the samples to get
    // different times.
    scheduleUpdate();
}

void ScrollView::handleMove(Touch* touch, Widget* sender) {
    if (touch != activeTouch_.get() || direction_ == Direction::None) {
        return;
    }
    const Vec2 offset = touch->getLocation() - touchStart_;
    // Distance in any direction counts, even across the scroll axis. Once set, dragging stays on
    // until the release or a new press, even if the finger comes back within the limit.
    if (!dragging_ && offset.length() > kDragDistance) {
        dragging_ = true;
    }
    if (!dragging_) {
        return;
    }
    if (sender != this) {
        sender->abandonTouch();
    }
    setInnerContainerPosition(draggedPosition(offset));
    samples_.push_back({clock_, getInnerContainerPosition()});
}

void ScrollView::handleRelease(Touch* touch) {
    if (touch != activeTouch_.get()) {
        return;
    }
    activeTouch_ = nullptr;
    const Vec2 position = getInnerContainerPosition();
    const Vec2 inside = clampToBounds(position);
    // Springing back comes before gliding and needs no drag: the press may have caught the content
    // while it was past an end.
    if (inside != position) {
        startAutoScroll(inside, kBounceBackSeconds);
    } else if (dragging_) {
        // An ease-out cubic over T seconds starts at 3 / T of its distance per
        // second, so this distance carries on at the finger's speed.
        const Vec2 velocity = releaseVelocity();
        // At 600 points per second the glide covers 600 * 0.8 / 3 = 160 points, or less if an end
        // is nearer.
        if (velocity.length() >= kMinGlideSpeed) {
            startAutoScroll(clampToBounds(position + velocity * (kGlideSeconds / 3.0f)),
                            kGlideSeconds);
        }
    }
    dragging_ = false;
    stopUpdatesWhenIdle();
}

Vec2 ScrollView::releaseVelocity() const {
    const Sample& last = samples_.back();
    // Finds the oldest sample within the window before the last one. With samples at 0.00, 0.06
    // and 0.15 s it picks 0.06; 27 points moved since then give 27 / 0.09 = 300 points per second.
    auto first = std::find_if(samples_.begin(), samples_.end(), [&](const Sample& s) {
        return last.time - s.time <= kVelocityWindowSeconds;
    });
    // Moves that arrive between two updates share one clock_ value; without this check the
    // division would be by zero.
    if (first == samples_.end() || last.time <= first->time) {
        return {};
    }
    return (last.position - first->position) / (last.time - first->time);
}

// --- gliding and springing back ----------------------------------------------------------

void ScrollView::startAutoScroll(Vec2 target, float duration) {
    if (target == getInnerContainerPosition()) {
        return;
    }
    autoScroll_ = {true, getInnerContainerPosition(), target, 0, duration};
    scheduleUpdate();
}

void ScrollView::update(float dt) {
    clock_ += dt;
    if (autoScroll_.active) {
        autoScroll_.elapsed += dt;
        const float t = std::min(1.0f, autoScroll_.elapsed / autoScroll_.duration);
        setInnerContainerPosition(autoScroll_.from +
                                  (autoScroll_.to - autoScroll_.from) * easeOutCubic(t));
        autoScroll_.active = t < 1.0f;
    }
    stopUpdatesWhenIdle();
}

void ScrollView::stopUpdatesWhenIdle() {
    // A held touch needs updates for its clock, an auto scroll for its motion.
    if (!activeTouch_ && !autoScroll_.active) {
        unscheduleUpdate();
    }
}

// --- scroll bars -------------------------------------------------------------------------

void ScrollView::visit(RenderQueue& queue, const AffineTransform& parentTransform,
                       bool parentDirty) {
    Layout::visit(queue, parentTransform, parentDirty);
    if (scrollBarEnabled_ && isScrolling() && isVisible()) {
        const GlobalZScope globalZ(queue, globalZOrder_);
        drawScrollBars(queue);
    }
}

// Each bar is as long, relative to the view, as the view is relative to the
// content, and sits where the view sits along the content.
void ScrollView::drawScrollBars(RenderQueue& queue) const {
    const Size inner = innerContainer_->getContentSize();
    // Clamped, so the bar stays within the view while the content is pulled past an end.
    const Vec2 scrolled = -clampToBounds(getInnerContainerPosition());
    const float inset = kScrollBarMargin + kScrollBarWidth;
    if (alongDirection({0, 1}).y != 0 && inner.height > contentSize_.height) {
        // View 200 and content 500 high give a bar 80 long. Scrolled to the top, position -300
        // puts its bottom at 300 * 200 / 500 = 120, so it ends at 200, the view's top edge.
        const float length = contentSize_.height * contentSize_.height / inner.height;
        const float bottom = scrolled.y * contentSize_.height / inner.height;
        Quad bar = rectQuad(worldTransform_,
                            {contentSize_.width - inset, bottom, kScrollBarWidth, length});
        setQuadColor(bar, kScrollBarColor);
        queue.addQuad(Material{}, bar, this);
    }
    if (alongDirection({1, 0}).x != 0 && inner.width > contentSize_.width) {
        const float length = contentSize_.width * contentSize_.width / inner.width;
        const float left = scrolled.x * contentSize_.width / inner.width;
        Quad bar = rectQuad(worldTransform_, {left, kScrollBarMargin, length, kScrollBarWidth});
        setQuadColor(bar, kScrollBarColor);
        queue.addQuad(Material{}, bar, this);
    }
}

// --- copies ------------------------------------------------------------------------------

RefPtr<Widget> ScrollView::createCloneInstance() const {
    return ScrollView::create();
}

void ScrollView::copySpecialProperties(const Widget& model) {
    Layout::copySpecialProperties(model);
    if (const auto* view = dynamic_cast<const ScrollView*>(&model)) {
        // Goes before the size is copied: a subclass's setDirection may lay out and overwrite
        // requestedInnerSize_, as ListView's does.
        setDirection(view->direction_);
        setBounceEnabled(view->bounceEnabled_);
        setScrollBarEnabled(view->scrollBarEnabled_);
        requestedInnerSize_ = view->requestedInnerSize_;
    }
}

void ScrollView::copyClonedWidgetChildren(const Widget& model) {
    if (const auto* view = dynamic_cast<const ScrollView*>(&model)) {
        // These are the inner container's children, and addChild puts the clones into this view's
        // own container. Children that are not widgets are skipped.
        for (const auto& child : view->getChildren()) {
            if (const auto* widget = dynamic_cast<const Widget*>(child.get())) {
                addChild(widget->clone(), widget->getLocalZOrder());
            }
        }
    }
}

}  // namespace engine
