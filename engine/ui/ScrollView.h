#pragma once

#include <vector>

#include "engine/events/Touch.h"
#include "engine/ui/Layout.h"

namespace engine {

// A clipped window onto a larger inner container. Children given to the
// scroll view live in the inner container (addChild and the child look-ups
// below go there), so they move when it scrolls. The inner container is never
// smaller than the view and starts top-aligned.
//
// Dragging scrolls: once a touch on the view or on any widget inside it has
// moved more than kDragDistance from where it began, the content follows the
// finger along the scroll direction and the widget under the finger loses the
// touch (it ends as Cancelled, no click). A tap that did not move that far
// reaches the widget untouched. With bounce on, the content can be pulled past
// its ends (at half the finger's speed) and springs back on release; with it
// off, it stops at the ends. A flick keeps the content gliding for a moment.
class ScrollView : public Layout {
  public:
    enum class Direction { None, Vertical, Horizontal, Both };
    // How far (design points) a touch must move before it scrolls instead of tapping.
    static constexpr float kDragDistance = 10.0f;

    static RefPtr<ScrollView> create();
    bool init() override;
    const char* getTypeName() const override { return "ScrollView"; }

    virtual void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }

    Layout* getInnerContainer() const { return innerContainer_.get(); }
    // Each side becomes at least the view's; the top edge stays where it was.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const { return innerContainer_->getContentSize(); }
    // The inner container's lower-left corner in the view (not clamped).
    void setInnerContainerPosition(Vec2 position);
    Vec2 getInnerContainerPosition() const { return innerContainer_->getPosition(); }
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();

    void setBounceEnabled(bool enabled) { bounceEnabled_ = enabled; }
    bool isBounceEnabled() const { return bounceEnabled_; }
    // A thin bar along the right (vertical) or bottom (horizontal) edge shows
    // which part of the content is in view while it scrolls.
    void setScrollBarEnabled(bool enabled) { scrollBarEnabled_ = enabled; }
    bool isScrollBarEnabled() const { return scrollBarEnabled_; }
    // A touch is dragging the content, or the content still glides or springs back.
    bool isScrolling() const { return dragging_ || autoScroll_.active; }

    // --- children: those of the inner container ----------------------------------------
    void addChild(Node* child) { innerContainer_->addChild(child); }
    void addChild(Node* child, int localZOrder) { innerContainer_->addChild(child, localZOrder); }
    void addChild(Node* child, int localZOrder, int tag) {
        innerContainer_->addChild(child, localZOrder, tag);
    }
    void addChild(Node* child, int localZOrder, const std::string& name) {
        innerContainer_->addChild(child, localZOrder, name);
    }
    const std::vector<RefPtr<Node>>& getChildren() const { return innerContainer_->getChildren(); }
    size_t getChildrenCount() const { return innerContainer_->getChildrenCount(); }
    Node* getChildByTag(int tag) const { return innerContainer_->getChildByTag(tag); }
    Node* getChildByName(const std::string& name) const {
        return innerContainer_->getChildByName(name);
    }
    void removeChild(Node* child, bool cleanup = true) {
        innerContainer_->removeChild(child, cleanup);
    }
    void removeChildByTag(int tag, bool cleanup = true) {
        innerContainer_->removeChildByTag(tag, cleanup);
    }
    void removeChildByName(const std::string& name, bool cleanup = true) {
        innerContainer_->removeChildByName(name, cleanup);
    }
    void removeAllChildren() { innerContainer_->removeAllChildren(); }
    void removeAllChildrenWithCleanup(bool cleanup) {
        innerContainer_->removeAllChildrenWithCleanup(cleanup);
    }

    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    void update(float dt) override;
    void visit(RenderQueue& queue, const AffineTransform& parentTransform,
               bool parentDirty) override;

  protected:
    ScrollView() = default;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onSizeChanged() override;

    RefPtr<Widget> createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;
    void copyClonedWidgetChildren(const Widget& model) override;

  private:
    struct Sample {
        float time;
        Vec2 position;
    };
    struct AutoScroll {
        bool active = false;
        Vec2 from;
        Vec2 to;
        float elapsed = 0;
        float duration = 0;
    };

    void handlePress(Touch* touch);
    void handleMove(Touch* touch, Widget* sender);
    void handleRelease(Touch* touch);
    void startAutoScroll(Vec2 target, float duration);
    void stopUpdatesWhenIdle();

    // Only the axes the view scrolls along.
    Vec2 alongDirection(Vec2 v) const;
    Vec2 lowestPosition() const;
    Vec2 clampToBounds(Vec2 position) const;
    // Where a finger offset takes the content, with the pull resistance past the ends.
    Vec2 draggedPosition(Vec2 offset) const;
    Vec2 releaseVelocity() const;
    void drawScrollBars(RenderQueue& queue) const;

    RefPtr<Layout> innerContainer_;
    Size requestedInnerSize_;
    Direction direction_ = Direction::Vertical;
    bool bounceEnabled_ = false;
    bool scrollBarEnabled_ = true;

    // Held so that its address stays unique while it is the one followed.
    RefPtr<Touch> activeTouch_;
    bool dragging_ = false;
    Vec2 touchStart_;
    Vec2 containerAtPress_;
    float clock_ = 0;
    std::vector<Sample> samples_;
    AutoScroll autoScroll_;
};

}  // namespace engine
