#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/Interpolation.h"

namespace engine {

// Turns the target to an angle (degrees, clockwise) the short way round, and
// ends on exactly that angle.
class RotateTo final : public ActionInterval {
  public:
    static RefPtr<RotateTo> create(float duration, float degrees);

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    RotateTo(float duration, float degrees);

    float end_;
    float start_ = 0;
    float turn_ = 0;  // signed, at most half a turn
};

// Turns the target by an angle (degrees, clockwise); turns running together add up.
class RotateBy final : public ActionInterval {
  public:
    static RefPtr<RotateBy> create(float duration, float degrees);

    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    RotateBy(float duration, float degrees);

    float degrees_;
    float start_ = 0;
    float end_ = 0;
    RelativeChange<float> change_;
};

}  // namespace engine
