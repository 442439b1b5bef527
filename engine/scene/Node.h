#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Action;
class RenderQueue;
class Scene;

// The scene-graph node. A node owns its children (RefPtr); the parent pointer
// does not own. Actions, timers and event listeners bound to a node die with it
// (cleanup() on removal stops them). Everything here runs on the main thread.
//
// Coordinates: y up, in design points. Rotation in degrees, clockwise.
class Node : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    static RefPtr<Node> create();
    virtual bool init();

    // --- hierarchy ---------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    void removeFromParent();  // with cleanup
    void removeFromParentAndCleanup(bool cleanup);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren();  // with cleanup
    void removeAllChildrenWithCleanup(bool cleanup);
    Node* getParent() const { return parent_; }
    // Children in drawing order (sorted by local z, then by arrival) once sorted.
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;  // direct children only
    // First node with this name below this one: at each level the direct
    // children are searched first, then each child's subtree in child order.
    Node* findDescendantByName(const std::string& name) const;
    // The scene this node belongs to, or null.
    Scene* getScene() const;
    void sortAllChildren();
    void reorderChild(Node* child, int localZOrder);

    // --- identity ------------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    // Short type name for dumps ("Node", "Sprite", "Label" ...).
    virtual const char* getTypeName() const { return "Node"; }

    // --- geometry ------------------------------------------------------------
    virtual void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    // Position as a fraction of the parent's content size. Set before the node
    // has a parent, it is applied when the node is added to one.
    void setNormalizedPosition(Vec2 normalized);

    virtual void setAnchorPoint(Vec2 anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    // When ignored (Scene, Layer and colour layers by default) the node is
    // positioned by its lower-left corner whatever its anchor point.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return scaleX_; }  // x scale; callers use it for uniform scales
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // Transform from this node's space into the parent's space.
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;  // relative to the anchor point
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    // (0, 0, content size) in the parent's coordinates.
    Rect getBoundingBox() const;

    // --- drawing order ---------------------------------------------------------
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    // A non-zero global z-order draws the node (and its subtree) after every
    // node of lower global z, whatever their place in the tree.
    void setGlobalZOrder(float globalZ);
    float getGlobalZOrder() const { return globalZOrder_; }
    // Arrival counter among siblings, for stable ordering by z.
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    // --- colour and opacity (with optional cascade to children) ---------------
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return realOpacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacityEnabled_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColorEnabled_; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- life cycle --------------------------------------------------------------
    // onEnter/onExit run when the node joins/leaves a running scene; overrides
    // must call the base. cleanup() stops actions, timers and listeners.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- actions -------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduling (keyed timers of this node) --------------------------------------
    using TimerCallback = std::function<void(float elapsed)>;
    // interval 0 fires every frame; repeat = number of extra firings after the
    // first (kRepeatForever for no end); delay before the first firing.
    void schedule(TimerCallback callback, const std::string& key);
    void schedule(TimerCallback callback, float interval, const std::string& key);
    void schedule(TimerCallback callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(TimerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Per-frame update(dt) while running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // How long from now update() could wait and then be given the whole time
    // at once (0: it must run every frame). Lets an idle loop sleep.
    [[nodiscard]] virtual double getUpdateQuietTime() const { return 0; }

    // Pauses/resumes this node's timers, actions and event listeners.
    virtual void pause();
    virtual void resume();

    // --- rendering --------------------------------------------------------------------
    // Visits the subtree in drawing order, adding commands to the queue.
    virtual void visit(RenderQueue& queue, const AffineTransform& parentTransform,
                       bool parentDirty);
    // Draws this node alone (the default node draws nothing).
    virtual void draw(RenderQueue& queue, const AffineTransform& worldTransform);
    // Set whenever something visible about the node changed since the last
    // drawn frame; lets the renderer skip frames where nothing changed.
    static bool consumeSceneDirty();
    [[nodiscard]] static bool isSceneDirty();
    static void markSceneDirty();

  protected:
    Node();
    ~Node() override;

    // Called when a child was added or removed.
    virtual void onChildrenChanged() {}
    // Called after the node-to-parent transform inputs change.
    void markTransformDirty();

    // For visit() overrides: brings worldTransform_ up to date and says whether
    // it changed since the last visit (children must then recompute theirs).
    bool refreshWorldTransform(const AffineTransform& parentTransform, bool parentDirty);
    // For visit() overrides that draw nothing this frame: a moved parent is
    // remembered for the next visit.
    void skipVisit(bool parentDirty) { worldTransformDirty_ = worldTransformDirty_ || parentDirty; }
    // Children of negative local z, then draw(), then the other children.
    void visitChildrenAndSelf(RenderQueue& queue, bool dirty);
    AffineTransform worldTransform_;

    Vec2 position_;
    // A normalised position waiting for a parent to measure it against.
    Vec2 pendingNormalizedPosition_;
    bool hasPendingNormalizedPosition_ = false;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    bool ignoreAnchorPointForPosition_ = false;
    int localZOrder_ = 0;
    float globalZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;
    void* userData_ = nullptr;

    uint8_t realOpacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Color3B realColor_;
    Color3B displayedColor_;
    bool cascadeOpacityEnabled_ = false;
    bool cascadeColorEnabled_ = false;

    bool running_ = false;
    bool updateScheduled_ = false;

  private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(size_t index, bool cleanup);

    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;
    bool reorderChildDirty_ = false;
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;
    bool worldTransformDirty_ = true;
    bool transitionFinished_ = false;
};

}  // namespace engine
