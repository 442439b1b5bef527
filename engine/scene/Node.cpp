/*
 * Implements a tree of drawable nodes in which parents hold counted references to their children
 * and children point back with a plain pointer. Linking or unlinking a child also passes on
 * cascaded colour and opacity and runs the enter or exit hooks. Geometry setters store a value and
 * raise dirty flags; the local matrix is rebuilt when next asked for, the world matrix during
 * visit(), which hands each child its parent's matrix and whether it changed. Actions, timers and
 * listeners live in the director's services under the node's address, so entering resumes them,
 * exiting pauses them, and cleanup or destruction removes them.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

namespace {

// Something visible changed since the last drawn frame.
bool sceneDirty = true;
// Shared by every node so that "arrival" orders siblings stably.
uint64_t nextOrderOfArrival = 1;

// Siblings with z and arrival (0, 7), (0, 5) and (-1, 9) come out as 9, 5, 7: z decides first,
// arrival only breaks ties.
bool drawsBefore(const RefPtr<Node>& a, const RefPtr<Node>& b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    }
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

// Treats 255 as one, so a parent of 255 changes nothing and 0 hides everything. The division
// truncates: 128 under 128 gives 16384 / 255 = 64.
uint8_t scaledOpacity(uint8_t opacity, uint8_t parentOpacity) {
    return uint8_t(unsigned(opacity) * unsigned(parentOpacity) / 255u);
}

Color3B scaledColor(const Color3B& color, const Color3B& parentColor) {
    return {scaledOpacity(color.r, parentColor.r), scaledOpacity(color.g, parentColor.g),
            scaledOpacity(color.b, parentColor.b)};
}

}  // namespace

RefPtr<Node> Node::create() {
    auto node = RefPtr<Node>::adopt(new Node());
    return node->init() ? node : nullptr;
}

Node::Node() = default;

// A node can die without a cleanup (removed with cleanup off, then released):
// whatever still points at it must go with it.
Node::~Node() {
    // A child that someone else still references outlives this node, so its back pointer must not
    // be left dangling.
    for (auto& child : children_) {
        child->parent_ = nullptr;
    }
    if (Director::hasInstance()) {
        Director* director = Director::getInstance();
        director->getActionManager()->removeAllActionsFromTarget(this);
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

bool Node::init() {
    return true;
}

// --- hierarchy ------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Keeps the z-order the child was given while it had no parent. The child is read here, so it
    // must not be null.
    addChild(child, child->localZOrder_);
}

void Node::addChild(Node* child, int localZOrder) {
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // The tag is set before linking so that onEnter() and onChildrenChanged() can already look the
    // child up by it.
    child->setTag(tag);
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    child->setName(name);
    insertChild(child, localZOrder);
}

// Links first, then brings inherited state up to date, and only then runs the hooks, so a hook
// sees a child with its parent, z-order, colour and opacity in place.
void Node::insertChild(Node* child, int localZOrder) {
    assert(child && child->parent_ == nullptr && child != this);
    // Appending behind the last child in order keeps the list sorted.
    if (!children_.empty() && localZOrder < children_.back()->localZOrder_) {
        // With a last child of z 5, adding z 3 needs a sort, while another 5 does not, since its
        // arrival number is higher. A flag that is already set stays set until the next sort.
        reorderChildDirty_ = true;
    }
    children_.emplace_back(child);
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    if (child->hasPendingNormalizedPosition_) {
        // Has to follow the parent_ assignment, because the fraction is measured against the
        // parent's content size.
        child->setNormalizedPosition(child->pendingNormalizedPosition_);
    }
    // The cached world matrix may stem from a former parent, so the next visit must recompute it
    // even if neither node has moved.
    child->worldTransformDirty_ = true;
    // A parent that does not cascade passes 255, the neutral value. The call also refreshes
    // everything below the child.
    child->updateDisplayedOpacity(cascadeOpacityEnabled_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColorEnabled_ ? displayedColor_ : Color3B::WHITE);
    // Under a parent that is not running, the child waits for the parent's own onEnter(). That
    // method sets running_ only after its loop, so a child appended by a hook during the loop is
    // entered by the loop and not here as well.
    if (running_) {
        child->onEnter();
        if (transitionFinished_) {
            child->onEnterTransitionDidFinish();
        }
    }
    markSceneDirty();
    onChildrenChanged();
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

// Does nothing without a parent. The parent may hold the last reference, so a caller without one
// of its own must not touch the node afterwards.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) {
        parent_->removeChild(this, cleanup);
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    // Compares addresses only, so a pointer that is not a direct child is ignored.
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [child](const RefPtr<Node>& c) { return c.get() == child; });
    if (it != children_.end()) {
        detachChild(size_t(it - children_.begin()), cleanup);
    }
}

// Removes the first match only; further children with the same tag stay.
void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Works from the back so that no remaining child has to shift, and rereads the list each round
    // because hooks may change it. onChildrenChanged() runs once for each child removed.
    while (!children_.empty()) {
        detachChild(children_.size() - 1, cleanup);
    }
}

// Runs the exit hooks and the cleanup while the child is still linked, so they can reach its
// parent and scene, and unlinks it afterwards.
void Node::detachChild(size_t index, bool cleanup) {
    // This reference keeps the child alive through its hooks and past the erase, which may drop
    // the list's last reference.
    const RefPtr<Node> child = children_[index];
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, actions and timers stay registered. Those paused by onExit() carry on once
    // the node enters again under another parent.
    if (cleanup) {
        child->cleanup();
    }
    // The exit hooks may have changed the list.
    const auto it = std::find(children_.begin(), children_.end(), child);
    // If a hook has already removed this child, there is nothing left to unlink, and its parent
    // pointer, perhaps a new one by now, is left alone.
    if (it != children_.end()) {
        child->parent_ = nullptr;
        children_.erase(it);
    }
    markSceneDirty();
    onChildrenChanged();
}

// The first match in current list order wins, and a sort can change that order. Searching for
// kInvalidTag finds the first child without a tag.
Node* Node::getChildByTag(int tag) const {
    for (const auto& child : children_) {
        if (child->tag_ == tag) {
            return child.get();
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) {
            return child.get();
        }
    }
    return nullptr;
}

Node* Node::findDescendantByName(const std::string& name) const {
    if (Node* child = getChildByName(name)) {
        return child;
    }
    // This is not a full breadth-first search: a match deep under the first child is returned
    // before a shallower one under the second.
    for (const auto& child : children_) {
        if (Node* found = child->findDescendantByName(name)) {
            return found;
        }
    }
    return nullptr;
}

// Climbs to the topmost ancestor. A detached subtree whose root is an ordinary node fails the cast
// and yields null; a scene yields itself.
Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_) {
        root = root->parent_;
    }
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::sortAllChildren() {
    // Sorting waits until the order is needed, so many additions and reorderings between two
    // visits cost one sort.
    if (reorderChildDirty_) {
        // Arrival numbers are unique, so the order is total and std::sort is stable enough.
        std::sort(children_.begin(), children_.end(), drawsBefore);
        reorderChildDirty_ = false;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    assert(child && child->parent_ == this);
    child->localZOrder_ = localZOrder;
    // A fresh arrival number places the child behind siblings of the same z, as if it had just
    // been added.
    child->orderOfArrival_ = nextOrderOfArrival++;
    reorderChildDirty_ = true;
    markSceneDirty();
}

// --- geometry -------------------------------------------------------------------

void Node::setPosition(Vec2 position) {
    // An explicit position cancels a waiting normalized one, which would otherwise overwrite it
    // when the node is added to a parent.
    hasPendingNormalizedPosition_ = false;
    if (position_ != position) {
        position_ = position;
        markTransformDirty();
    }
}

void Node::setNormalizedPosition(Vec2 normalized) {
    if (!parent_) {
        pendingNormalizedPosition_ = normalized;
        hasPendingNormalizedPosition_ = true;
        return;
    }
    // In a parent of 400 by 200, (0.5, 0.25) becomes (200, 50). The result is stored as an
    // ordinary position, so resizing the parent later does not move the node.
    const Size parentSize = parent_->contentSize_;
    setPosition({normalized.x * parentSize.width, normalized.y * parentSize.height});
}

void Node::setAnchorPoint(Vec2 anchor) {
    if (anchorPoint_ != anchor) {
        anchorPoint_ = anchor;
        markTransformDirty();
    }
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignoreAnchorPointForPosition_ != ignore) {
        ignoreAnchorPointForPosition_ = ignore;
        markTransformDirty();
    }
}

void Node::setContentSize(const Size& size) {
    if (contentSize_ != size) {
        contentSize_ = size;
        // The size enters the matrix through the anchor offset: with an anchor of (0.5, 0.5),
        // growing the node shifts its lower-left corner.
        markTransformDirty();
    }
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    // Goes through the virtual per-axis setters, so an override of those also sees uniform
    // scaling.
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) {
    if (scaleX_ != scaleX) {
        scaleX_ = scaleX;
        markTransformDirty();
    }
}

void Node::setScaleY(float scaleY) {
    if (scaleY_ != scaleY) {
        scaleY_ = scaleY;
        markTransformDirty();
    }
}

void Node::setRotation(float degrees) {
    if (rotation_ != degrees) {
        rotation_ = degrees;
        markTransformDirty();
    }
}

void Node::setVisible(bool visible) {
    if (visible_ != visible) {
        visible_ = visible;
        // Visibility is not part of any matrix, so only a redraw is requested.
        markSceneDirty();
    }
}

// The two flags are cleared at different times: reading the local matrix between frames clears the
// first, and the visit still needs the second to know that the node moved. Descendants are not
// marked; they learn of the move from the dirty argument of visit().
void Node::markTransformDirty() {
    transformDirty_ = true;
    worldTransformDirty_ = true;
    markSceneDirty();
}

// Scale, then clockwise rotation, about the anchor point, which lands on the
// position (or, with the anchor ignored, the lower-left corner does).
const AffineTransform& Node::getNodeToParentTransform() const {
    if (transformDirty_) {
        // The minus sign makes positive degrees turn clockwise with y up: at 90 the sine is -1, so
        // b is -1 and the point (1, 0) maps to (0, -1).
        const float radians = -rotation_ * std::numbers::pi_v<float> / 180.0f;
        const float cosine = rotation_ == 0 ? 1.0f : std::cos(radians);
        const float sine = rotation_ == 0 ? 0.0f : std::sin(radians);
        AffineTransform t;
        t.a = cosine * scaleX_;
        t.b = sine * scaleX_;
        t.c = -sine * scaleY_;
        t.d = cosine * scaleY_;
        const Vec2 anchor = getAnchorPointInPoints();
        Vec2 origin = position_;
        if (ignoreAnchorPointForPosition_) {
            // For a node of 100 by 50 with a centred anchor at (10, 20), the origin becomes (60,
            // 45). Unscaled and unrotated, subtracting the anchor (50, 25) below puts the corner
            // back at (10, 20).
            origin += anchor;
        }
        // Chooses the translation so that the anchor maps onto the origin. With position x 100,
        // anchor x 20 and scale 2, tx is 60, and 2 * 20 + 60 is 100 again.
        t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
        t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
        transform_ = t;
        transformDirty_ = false;
    }
    return transform_;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverted();
}

// Multiplies the local matrices up the parent chain instead of using worldTransform_, which is
// only brought up to date by a visit. The result therefore holds right after a move and before the
// first draw.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        t = t.then(p->getNodeToParentTransform());
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    // In a node of 100 by 50 with a centred anchor, the point (50, 25) becomes (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect({0, 0, contentSize_.width, contentSize_.height});
}

// --- drawing order --------------------------------------------------------------

void Node::setLocalZOrder(int z) {
    // An unchanged z returns early and keeps the node's place among its siblings, whereas
    // reorderChild() would move it behind its equals.
    if (localZOrder_ == z) {
        return;
    }
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

void Node::setGlobalZOrder(float globalZ) {
    if (globalZOrder_ != globalZ) {
        globalZOrder_ = globalZ;
        markSceneDirty();
    }
}

// --- colour and opacity ----------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    // The node's own value is kept apart from the displayed one, so nothing is lost when a parent
    // fades out and back in.
    realOpacity_ = opacity;
    const bool parentCascades = parent_ && parent_->cascadeOpacityEnabled_;
    updateDisplayedOpacity(parentCascades ? parent_->displayedOpacity_ : 255);
}

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    const bool parentCascades = parent_ && parent_->cascadeColorEnabled_;
    updateDisplayedColor(parentCascades ? parent_->displayedColor_ : Color3B::WHITE);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = scaledOpacity(realOpacity_, parentOpacity);
    markSceneDirty();
    // Children are visited even without cascading, since they must return to their own opacity
    // when it is switched off. A node of 128 under 128 displays 64 and passes on 64 or 255.
    const uint8_t passedOn = cascadeOpacityEnabled_ ? displayedOpacity_ : 255;
    for (const auto& child : children_) {
        child->updateDisplayedOpacity(passedOn);
    }
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor_ = scaledColor(realColor_, parentColor);
    markSceneDirty();
    const Color3B passedOn = cascadeColorEnabled_ ? displayedColor_ : Color3B::WHITE;
    for (const auto& child : children_) {
        child->updateDisplayedColor(passedOn);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacityEnabled_ != enabled) {
        cascadeOpacityEnabled_ = enabled;
        // Sets the same value again just to push the new cascade choice through the subtree.
        setOpacity(realOpacity_);
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColorEnabled_ != enabled) {
        cascadeColorEnabled_ = enabled;
        setColor(realColor_);
    }
}

// --- life cycle -------------------------------------------------------------------

// Children are walked by index and held while called: a hook may add or remove
// siblings.
void Node::onEnter() {
    // Children enter before this node resumes, so the deepest nodes are active first.
    transitionFinished_ = false;
    for (size_t i = 0; i < children_.size(); ++i) {
        const RefPtr<Node> child = children_[i];
        child->onEnter();
    }
    // Lifts the pause requested by runAction() and the schedule methods when they were called
    // before the node was running.
    resume();
    running_ = true;
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    for (size_t i = 0; i < children_.size(); ++i) {
        const RefPtr<Node> child = children_[i];
        child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    for (size_t i = 0; i < children_.size(); ++i) {
        const RefPtr<Node> child = children_[i];
        child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    // Exiting pauses this node before its children, the reverse of entering.
    pause();
    running_ = false;
    transitionFinished_ = false;
    for (size_t i = 0; i < children_.size(); ++i) {
        const RefPtr<Node> child = children_[i];
        child->onExit();
    }
}

// Recurses through the subtree but leaves the links between nodes intact.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    for (size_t i = 0; i < children_.size(); ++i) {
        const RefPtr<Node> child = children_[i];
        child->cleanup();
    }
}

// --- actions ----------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    assert(action);
    // While the node is not running the action is added paused, and resume() in onEnter() starts
    // it.
    Director::getInstance()->getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Director::getInstance()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- scheduling --------------------------------------------------------------------

void Node::schedule(TimerCallback callback, const std::string& key) {
    schedule(std::move(callback), 0.0f, kRepeatForever, 0.0f, key);
}

void Node::schedule(TimerCallback callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, kRepeatForever, 0.0f, key);
}

void Node::schedule(TimerCallback callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(std::move(callback), this, interval, repeat,
                                                      delay, !running_, key);
}

void Node::scheduleOnce(TimerCallback callback, float delay, const std::string& key) {
    // Zero repeats leaves just the first firing, after the delay.
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    // The flag has to follow, because removing all callbacks for the target also removes the
    // per-frame update.
    updateScheduled_ = false;
}

void Node::scheduleUpdate() {
    // Both callbacks capture the raw pointer, which holds because the destructor unschedules
    // everything for this target. They call virtual methods, so overrides are reached.
    Director::getInstance()->getScheduler()->scheduleUpdate(
        [this](float dt) { update(dt); }, this, 0, !running_,
        [this] { return getUpdateQuietTime(); });
    updateScheduled_ = true;
}

void Node::unscheduleUpdate() {
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    updateScheduled_ = false;
}

void Node::update(float /*dt*/) {}

// Affects this node alone; a whole subtree is paused by onExit() visiting each node.
void Node::pause() {
    Director* director = Director::getInstance();
    director->getScheduler()->pauseTarget(this);
    director->getActionManager()->pauseTarget(this);
    director->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    Director* director = Director::getInstance();
    director->getScheduler()->resumeTarget(this);
    director->getActionManager()->resumeTarget(this);
    director->getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- rendering ---------------------------------------------------------------------

bool Node::refreshWorldTransform(const AffineTransform& parentTransform, bool parentDirty) {
    // Either cause is enough: the node's own change or a move further up. The result goes on to
    // the children, so a moved ancestor reaches every visited descendant.
    const bool dirty = parentDirty || worldTransformDirty_;
    if (dirty) {
        worldTransform_ = getNodeToParentTransform().then(parentTransform);
        worldTransformDirty_ = false;
    }
    return dirty;
}

void Node::visitChildrenAndSelf(RenderQueue& queue, bool dirty) {
    // Must come first, since the loop below stops at the first child that is not negative.
    // Children of z -1, 0 and 2 give the order -1, this node, 0, 2.
    sortAllChildren();
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        children_[i]->visit(queue, worldTransform_, dirty);
    }
    draw(queue, worldTransform_);
    for (; i < children_.size(); ++i) {
        children_[i]->visit(queue, worldTransform_, dirty);
    }
}

void Node::visit(RenderQueue& queue, const AffineTransform& parentTransform, bool parentDirty) {
    if (!visible_) {
        // The whole subtree is left out. The parent's change is kept in this node's flag alone,
        // and the next visible visit passes it down.
        skipVisit(parentDirty);
        return;
    }
    const bool dirty = refreshWorldTransform(parentTransform, parentDirty);
    // The named object must live until the subtree has been visited, so that the global z covers
    // the children's commands too.
    const GlobalZScope globalZ(queue, globalZOrder_);
    visitChildrenAndSelf(queue, dirty);
}

void Node::draw(RenderQueue& /*queue*/, const AffineTransform& /*worldTransform*/) {}

bool Node::consumeSceneDirty() {
    // Reads and clears in one step, so a change made after this call counts towards the next
    // frame.
    return std::exchange(sceneDirty, false);
}

bool Node::isSceneDirty() {
    return sceneDirty;
}

void Node::markSceneDirty() {
    sceneDirty = true;
}

}  // namespace engine
