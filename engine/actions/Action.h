#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Base of every action. An action runs on one target node, driven by the
// ActionManager each frame. Actions are reference counted; running an action
// retains it until it is done. Lifetime: an action never outlives its run on a
// target that was cleaned up (the manager drops it). An action object runs on
// one target at a time; to run the same thing elsewhere, clone() it.
//
// Time starts when an action is run: the first frame after that advances it
// by that frame's dt.
//
// Only the action the manager runs is stepped with frame time; actions inside
// containers (Sequence, Spawn, Repeat, eases ...) are driven through update(t)
// with the progress their container computes, so nested timing never drifts.
class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    // A fresh copy that can run on another target (or again).
    virtual RefPtr<Action> clone() const = 0;
    // The reversed action, where that makes sense (null otherwise).
    virtual RefPtr<Action> reverse() const { return nullptr; }

    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    // Ends the run. Never touches the target (it may be half destroyed when the
    // manager drops its actions), so it leaves the target as it is.
    virtual void stop();
    // Advances by dt seconds of frame time.
    virtual void step(float dt);
    // Applies progress t in [0, 1] (eases may go slightly outside).
    virtual void update(float t);
    // Frame time from now during which stepping this action changes nothing
    // (a lower bound: 0 when the next frame may change something). An idle
    // frame loop may sleep that long.
    [[nodiscard]] virtual double getQuietTime() const { return 0; }

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTarget(Node* target) { target_ = target; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Action() = default;

    Node* target_ = nullptr;          // not owned; null once stopped
    Node* originalTarget_ = nullptr;  // not owned
    int tag_ = kInvalidTag;
};

// An action with a duration (0 for instant actions).
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    // getQuietTime() for a part `elapsed` seconds into its own run: containers
    // drive their parts by progress, so a part keeps no clock of its own.
    [[nodiscard]] virtual double quietTimeAt(double /*elapsed*/) const { return 0; }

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
    void step(float dt) override { advance(dt); }
    // step() with the time in double: what a container running a part by
    // frame time hands on as left-over time, so that nothing of it is lost.
    virtual void advance(double seconds);
    [[nodiscard]] double getQuietTime() const override { return done_ ? 0 : quietTimeAt(elapsed_); }
    // Frame time stepped since the start; past the duration once done, by the
    // time the last frame overshot it.
    double getElapsed() const { return elapsed_; }

  protected:
    // Kept in double so that many frames add up exactly to the duration.
    double elapsed_ = 0;
    bool done_ = false;
};

// An action that happens at once (CallFunc, Place, Show, Hide, RemoveSelf ...).
// update() does the deed; it runs once per run.
class ActionInstant : public FiniteTimeAction {
  public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

  protected:
    bool done_ = false;
};

// Durations are float sums and products and progress is passed as float, so an
// end or a boundary counts as reached within this fraction of the duration.
inline constexpr double kBoundaryTolerance = 1.0 / (1 << 22);

// clone() with the static type kept, for containers that hold typed parts.
template <class T>
RefPtr<T> cloneAction(const T& action) {
    return RefPtr<T>(action.clone());
}

}  // namespace engine
