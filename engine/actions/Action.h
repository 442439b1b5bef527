#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Base of every action. An action runs on one target node, driven by the
// ActionManager each frame. Actions are reference counted; running an action
// retains it until it is done. Lifetime: an action never outlives its run on a
// target that was cleaned up (the manager drops it).
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // A fresh copy that can run on another target (or again).
    virtual RefPtr<Action> clone() const = 0;
    // The reversed action, where that makes sense (null otherwise).
    virtual RefPtr<Action> reverse() const { return nullptr; }

    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    virtual void stop();
    // Advances by dt seconds of frame time.
    virtual void step(float dt);
    // Applies progress t in [0, 1].
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTarget(Node* target) { target_ = target; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;          // not owned
    Node* originalTarget_ = nullptr;  // not owned
    int tag_ = kInvalidTag;
};

// An action with a duration (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }

protected:
    float duration_ = 0;
};

// An action that takes time. step() hands leftover time on: when a frame
// crosses the end, the action finishes with exactly its end value, and
// containers (Sequence, Repeat) pass the remaining time to the next part.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    float getElapsed() const { return elapsed_; }

protected:
    float elapsed_ = 0;
    bool firstTick_ = true;
    bool done_ = false;
};

// An action that happens at once (CallFunc, Place, Show, Hide, RemoveSelf ...).
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    bool done_ = false;
};

}  // namespace engine
