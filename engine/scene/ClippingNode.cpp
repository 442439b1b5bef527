/*
 * Wraps the drawing of a node's children in a clip taken from a second node, the stencil. Scene
 * callbacks are passed on by hand, because the stencil is held by reference and is not among the
 * children. A visit draws the stencil into the clip, then the content, and closes the clip again.
 */
#include "engine/scene/ClippingNode.h"

namespace engine {

RefPtr<ClippingNode> ClippingNode::create() {
    auto node = RefPtr<ClippingNode>::adopt(new ClippingNode());
    return node->init() ? node : nullptr;
}

RefPtr<ClippingNode> ClippingNode::create(Node* stencil) {
    auto node = RefPtr<ClippingNode>::adopt(new ClippingNode());
    return node->init(stencil) ? node : nullptr;
}

bool ClippingNode::init() {
    return init(nullptr);
}

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) {
        return false;
    }
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    // Setting the same stencil again must not make it exit and re-enter a running scene.
    if (stencil_.get() == stencil) {
        return;
    }
    // The old stencil leaves before the assignment below, which drops this node's reference and
    // may free it.
    if (stencil_ && running_) {
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    stencil_ = stencil;
    if (stencil_ && running_) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
    markSceneDirty();
}

void ClippingNode::setAlphaThreshold(float threshold) {
    alphaThreshold_ = threshold;
    markSceneDirty();
}

void ClippingNode::setInverted(bool inverted) {
    inverted_ = inverted;
    markSceneDirty();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) {
        stencil_->onEnter();
    }
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) {
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onExitTransitionDidStart() {
    // Exit mirrors entry: the stencil goes first, then the node.
    if (stencil_) {
        stencil_->onExitTransitionDidStart();
    }
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_) {
        stencil_->onExit();
    }
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) {
        stencil_->cleanup();
    }
    Node::cleanup();
}

void ClippingNode::visit(RenderQueue& queue, const AffineTransform& parentTransform,
                         bool parentDirty) {
    // Without stencil pixels an inverted clip would hide nothing and a plain one everything, so no
    // clip is opened.
    if (!stencil_ || !stencil_->isVisible()) {
        if (inverted_) {
            Node::visit(queue, parentTransform, parentDirty);
        } else {
            skipVisit(parentDirty);
        }
        return;
    }
    if (!visible_) {
        Node::visit(queue, parentTransform, parentDirty);
        return;
    }
    // The stencil takes this node's world transform as its parent's, so that must be refreshed
    // first.
    const bool dirty = refreshWorldTransform(parentTransform, parentDirty);
    const GlobalZScope globalZ(queue, globalZOrder_);
    queue.beginClip({alphaThreshold_, inverted_}, this);
    stencil_->visit(queue, worldTransform_, dirty);
    queue.beginClipContent();
    visitChildrenAndSelf(queue, dirty);
    queue.endClip();
}

}  // namespace engine
