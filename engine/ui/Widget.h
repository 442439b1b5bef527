#pragma once

#include <functional>

#include "engine/events/EventListener.h"
#include "engine/scene/Node.h"

namespace engine {

class Touch;

// A node that can react to touches. With touch handling on, the widget owns a
// one-by-one touch listener bound to itself (scene-graph priority, so the
// front-most widget is asked first). A touch is taken when it begins inside
// the widget's (0, 0, content size), inside every clipping ancestor, and the
// widget and all its ancestors are visible.
//
// Phases reported to the touch callback: Began; Moved; Ended when the touch
// lifts while still inside (the click callback follows); Cancelled when it
// lifts outside, when the system cancels it, or when a scrolling ancestor took
// the touch over. Each phase is also handed to the nearest widget ancestor
// (interceptTouchEvent) so scroll views can scroll under their children.
//
// Anchor (0.5, 0.5) by default. Widgets can be cloned (the list view's item
// model): the copy gets the node and widget settings, the callbacks and clones
// of the widget children; plain node children are not copied.
class Widget : public Node {
  public:
    enum class TouchEventType { Began, Moved, Ended, Cancelled };
    using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Widget* sender)>;

    static RefPtr<Widget> create();
    bool init() override;
    const char* getTypeName() const override { return "Widget"; }

    // --- touch ---------------------------------------------------------------------
    // Off by default. Switching it on registers the widget's listener, off removes it.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // On by default: a touch the widget takes reaches no listener behind it.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    // On by default: phases go to the nearest widget ancestor's interceptTouchEvent.
    void setPropagateTouchEvents(bool propagate) { propagateTouchEvents_ = propagate; }
    bool isPropagateTouchEvents() const { return propagateTouchEvents_; }

    // One callback of each kind; setting one replaces the previous.
    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

    // True while a touch that began on the widget is still on it.
    bool isHighlighted() const { return highlighted_; }
    // A scrolling ancestor takes the current touch over: the widget stays
    // unhighlighted until the touch ends, and the end is reported as Cancelled.
    void abandonTouch();

    // `worldPoint` lies in (0, 0, content size) of this widget.
    virtual bool hitTest(Vec2 worldPoint) const;
    // `worldPoint` lies inside every clipping widget above this one.
    bool isClippingParentContainsPoint(Vec2 worldPoint) const;
    // Whether the widget cuts its children off at its bounds (see Layout).
    virtual bool isClippingEnabled() const { return false; }

    Vec2 getTouchBeganPosition() const { return touchBeganPosition_; }
    Vec2 getTouchMovePosition() const { return touchMovePosition_; }
    Vec2 getTouchEndPosition() const { return touchEndPosition_; }

    // The nearest ancestor that is a widget, or null.
    Widget* getWidgetParent() const;
    // A descendant widget's touch phase, passed up the widget ancestors; scroll
    // views and lists override it.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

    // --- size --------------------------------------------------------------------------
    // When on (image widgets by default), the content size follows the widget's
    // own image and setContentSize only remembers the asked size.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    void setContentSize(const Size& size) override;
    // The size last asked for through setContentSize.
    const Size& getCustomSize() const { return customSize_; }

    // --- copies ----------------------------------------------------------------------------
    RefPtr<Widget> clone() const;

    void onEnter() override;

  protected:
    Widget() = default;
    ~Widget() override;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    void propagateTouchEvent(TouchEventType type, Touch* touch);

    // Size of what the widget itself shows; the content size when ignoring the asked size.
    virtual Size getVirtualRendererSize() const { return contentSize_; }
    // Called after the content size changed, to lay out what the widget draws.
    virtual void onSizeChanged() {}

    // Cloning: a fresh instance of the same class, then the class's own settings.
    virtual RefPtr<Widget> createCloneInstance() const;
    virtual void copySpecialProperties(const Widget& model);
    virtual void copyClonedWidgetChildren(const Widget& model);

  private:
    void copyProperties(const Widget& model);
    void registerTouchListener();
    void unregisterTouchListener();
    bool isVisibleWithAncestors() const;
    void reportTouch(TouchEventType type);

    RefPtr<EventListenerTouchOneByOne> touchListener_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool propagateTouchEvents_ = true;
    bool highlighted_ = false;
    bool touchAbandoned_ = false;
    bool ignoreSize_ = false;
    Size customSize_;
    Vec2 touchBeganPosition_;
    Vec2 touchMovePosition_;
    Vec2 touchEndPosition_;
};

}  // namespace engine
