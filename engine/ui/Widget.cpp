/*
 * Makes a scene node that can be touched, sized and cloned. One touch listener per widget calls
 * the virtual onTouch methods; a phase goes first to the nearest widget ancestor, then to the
 * widget's own callback, and highlighted_ records whether the touch is still on the widget, which
 * decides if its end counts as a click. setContentSize keeps the asked size beside the real one
 * and ends in onSizeChanged. clone makes a fresh instance, copies the settings into it and then
 * clones the widget children.
 */
#include "engine/ui/Widget.h"

#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

namespace engine {

RefPtr<Widget> Widget::create() {
    auto widget = RefPtr<Widget>::adopt(new Widget());
    return widget->init() ? widget : nullptr;
}

bool Widget::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

// The dispatcher holds the listener too; it must not call back into a dead widget.
Widget::~Widget() {
    unregisterTouchListener();
}

// --- touch -----------------------------------------------------------------------

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) {
        return;
    }
    touchEnabled_ = enabled;
    if (enabled) {
        registerTouchListener();
    } else {
        unregisterTouchListener();
    }
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (touchListener_) {
        touchListener_->setSwallowTouches(swallow);
    }
}

void Widget::registerTouchListener() {
    // Made once and reused when touches go off and on again. The lambdas call virtual methods, so
    // a subclass's overrides run; they hold a bare `this`, which is why the destructor
    // unregisters.
    if (!touchListener_) {
        touchListener_ = EventListenerTouchOneByOne::create();
        touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        touchListener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    }
    touchListener_->setSwallowTouches(swallowTouches_);
    if (!touchListener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            touchListener_, this);
    }
}

void Widget::unregisterTouchListener() {
    if (touchListener_ && touchListener_->isRegistered() && Director::hasInstance()) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_);
    }
    highlighted_ = false;
}

// A cleanup (removal from the tree) drops the listener; a widget that comes back
// into a running tree with touches on must hear them again.
void Widget::onEnter() {
    Node::onEnter();
    if (touchEnabled_) {
        registerTouchListener();
    }
}

void Widget::abandonTouch() {
    touchAbandoned_ = true;
    highlighted_ = false;
}

bool Widget::hitTest(Vec2 worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(Vec2 worldPoint) const {
    for (const Node* node = getParent(); node != nullptr; node = node->getParent()) {
        const auto* widget = dynamic_cast<const Widget*>(node);
        // Plain nodes and widgets that don't clip are passed over; a single clipping ancestor that
        // misses the point is enough to refuse it.
        if (widget != nullptr && widget->isClippingEnabled() && !widget->hitTest(worldPoint)) {
            return false;
        }
    }
    return true;
}

bool Widget::isVisibleWithAncestors() const {
    for (const Node* node = this; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

Widget* Widget::getWidgetParent() const {
    for (Node* node = getParent(); node != nullptr; node = node->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(node)) {
            return widget;
        }
    }
    return nullptr;
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (Widget* parent = getWidgetParent()) {
        // `sender` goes up unchanged, so an override further up still sees the widget that was
        // touched. Only that widget's propagateTouchEvents_ is checked, in propagateTouchEvent;
        // the ancestors' own flags don't stop the climb.
        parent->interceptTouchEvent(type, sender, touch);
    }
}

void Widget::propagateTouchEvent(TouchEventType type, Touch* touch) {
    if (!propagateTouchEvents_) {
        return;
    }
    if (Widget* parent = getWidgetParent()) {
        parent->interceptTouchEvent(type, this, touch);
    }
}

void Widget::reportTouch(TouchEventType type) {
    if (touchCallback_) {
        touchCallback_(this, type);
    }
}

bool Widget::onTouchBegan(Touch* touch, Event* /*event*/) {
    touchBeganPosition_ = touch->getLocation();
    // A refused touch changes nothing but touchBeganPosition_ and reaches neither the ancestors
    // nor the callback.
    if (!isVisibleWithAncestors() || !hitTest(touchBeganPosition_) ||
        !isClippingParentContainsPoint(touchBeganPosition_)) {
        return false;
    }
    // Callbacks may remove the widget from the tree; keep it alive until done.
    const RefPtr<Widget> self(this);
    touchAbandoned_ = false;
    highlighted_ = true;
    propagateTouchEvent(TouchEventType::Began, touch);
    reportTouch(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event* /*event*/) {
    const RefPtr<Widget> self(this);
    touchMovePosition_ = touch->getLocation();
    // Sliding off the widget and back turns the highlight off and on again, except after
    // abandonTouch, which holds it off until another touch begins.
    if (!touchAbandoned_) {
        highlighted_ =
            hitTest(touchMovePosition_) && isClippingParentContainsPoint(touchMovePosition_);
    }
    propagateTouchEvent(TouchEventType::Moved, touch);
    reportTouch(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch, Event* /*event*/) {
    const RefPtr<Widget> self(this);
    touchEndPosition_ = touch->getLocation();
    propagateTouchEvent(TouchEventType::Ended, touch);
    // Read only after the ancestors were told, because one of them may call abandonTouch in this
    // phase, and the end is then reported as Cancelled. Cleared before the callbacks, so they see
    // the widget unhighlighted.
    const bool endsInside = highlighted_;
    highlighted_ = false;
    if (endsInside) {
        reportTouch(TouchEventType::Ended);
        if (clickCallback_) {
            clickCallback_(this);
        }
    } else {
        reportTouch(TouchEventType::Cancelled);
    }
}

void Widget::onTouchCancelled(Touch* touch, Event* /*event*/) {
    const RefPtr<Widget> self(this);
    touchEndPosition_ = touch->getLocation();
    highlighted_ = false;
    propagateTouchEvent(TouchEventType::Cancelled, touch);
    reportTouch(TouchEventType::Cancelled);
}

// --- size --------------------------------------------------------------------------

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    ignoreSize_ = ignore;
    // Runs the asked size through again under the new rule. Asked for 100 × 50 with an image of 64
    // × 64, on gives 64 × 64 and off brings 100 × 50 back.
    setContentSize(customSize_);
}

void Widget::setContentSize(const Size& size) {
    customSize_ = size;
    const Size actual = ignoreSize_ ? getVirtualRendererSize() : size;
    if (actual != contentSize_) {
        Node::setContentSize(actual);
    }
    // Runs even when the size stayed the same, so overrides must cope with repeated calls.
    onSizeChanged();
}

// --- copies ----------------------------------------------------------------------------

RefPtr<Widget> Widget::clone() const {
    // A subclass has to override createCloneInstance to be copied as its own class; otherwise the
    // copy is made by the nearest base that does.
    RefPtr<Widget> copy = createCloneInstance();
    copy->copyProperties(*this);
    copy->copyClonedWidgetChildren(*this);
    return copy;
}

RefPtr<Widget> Widget::createCloneInstance() const {
    return Widget::create();
}

void Widget::copySpecialProperties(const Widget& /*model*/) {}

void Widget::copyClonedWidgetChildren(const Widget& model) {
    for (const auto& child : model.getChildren()) {
        if (const auto* widget = dynamic_cast<const Widget*>(child.get())) {
            // clone recurses through nested widgets, but a plain node in between cuts off the
            // widgets below it.
            addChild(widget->clone(), widget->getLocalZOrder());
        }
    }
}

void Widget::copyProperties(const Widget& model) {
    setName(model.getName());
    setTag(model.getTag());
    setAnchorPoint(model.getAnchorPoint());
    setIgnoreAnchorPointForPosition(model.isIgnoreAnchorPointForPosition());
    setPosition(model.getPosition());
    setScale(model.getScaleX(), model.getScaleY());
    setRotation(model.getRotation());
    setVisible(model.isVisible());
    setLocalZOrder(model.getLocalZOrder());
    setGlobalZOrder(model.getGlobalZOrder());
    setCascadeOpacityEnabled(model.isCascadeOpacityEnabled());
    setCascadeColorEnabled(model.isCascadeColorEnabled());
    setOpacity(model.getOpacity());
    setColor(model.getColor());
    setSwallowTouches(model.swallowTouches_);
    setPropagateTouchEvents(model.propagateTouchEvents_);
    // Matters both ways: WebView::init switches touches on, so a model with them off must switch
    // them off in its copy.
    setTouchEnabled(model.touchEnabled_);
    touchCallback_ = model.touchCallback_;
    clickCallback_ = model.clickCallback_;
    // The subclass's settings go in before the size, so onSizeChanged already works with them.
    // ignoreSize_ is set directly because the setContentSize call below applies it.
    copySpecialProperties(model);
    ignoreSize_ = model.ignoreSize_;
    setContentSize(model.customSize_);
}

}  // namespace engine
