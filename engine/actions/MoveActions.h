#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/Interpolation.h"
#include "engine/base/Types.h"

namespace engine {

// Moves the target in a straight line to a position.
class MoveTo final : public ActionInterval {
  public:
    static RefPtr<MoveTo> create(float duration, Vec2 position);

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    MoveTo(float duration, Vec2 position);

    Vec2 end_;
    Vec2 start_;
};

// Moves the target by an offset; moves running together add up.
class MoveBy final : public ActionInterval {
  public:
    static RefPtr<MoveBy> create(float duration, Vec2 delta);

    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    MoveBy(float duration, Vec2 delta);

    Vec2 delta_;
    Vec2 start_;
    Vec2 end_;
    RelativeChange<Vec2> change_;
};

}  // namespace engine
