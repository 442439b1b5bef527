#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Runs an action `times` times in a row; the duration is times × the action's.
// Each run starts from where the previous one left the target (a repeated
// MoveBy keeps going), and a frame that crosses a run's end carries on into
// the next run.
class Repeat final : public ActionInterval {
  public:
    // Null when the action is null.
    static RefPtr<Repeat> create(FiniteTimeAction* action, unsigned int times);

    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] double quietTimeAt(double elapsed) const override;

  private:
    Repeat(FiniteTimeAction* action, unsigned int times);

    RefPtr<FiniteTimeAction> inner_;
    unsigned int times_;
    unsigned int runsDone_ = 0;
};

// Runs an action again and again until stopped; never done. Only the action
// manager drives it (it has no duration to place it in a Sequence or Spawn).
// Time left over at the end of one run goes to the next, whole (in double),
// so that however the frames fall, the runs done are the whole runs of the
// time stepped.
class RepeatForever final : public ActionInterval {
  public:
    // Null when the action is null.
    static RefPtr<RepeatForever> create(ActionInterval* action);

    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void advance(double seconds) override;
    [[nodiscard]] double getQuietTime() const override;

  private:
    explicit RepeatForever(ActionInterval* action);

    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
