#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/Interpolation.h"
#include "engine/base/Types.h"

namespace engine {

// Scales the target to a scale (one for both axes, or one per axis).
class ScaleTo final : public ActionInterval {
  public:
    static RefPtr<ScaleTo> create(float duration, float scale);
    static RefPtr<ScaleTo> create(float duration, float scaleX, float scaleY);

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    ScaleTo(float duration, Vec2 scale);

    Vec2 end_;
    Vec2 start_;
};

// Multiplies the target's scale by a factor. Scale changes of several ScaleBy
// running together add up.
class ScaleBy final : public ActionInterval {
  public:
    static RefPtr<ScaleBy> create(float duration, float factor);
    static RefPtr<ScaleBy> create(float duration, float factorX, float factorY);

    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    ScaleBy(float duration, Vec2 factor);

    Vec2 factor_;
    Vec2 start_;
    Vec2 end_;
    RelativeChange<Vec2> change_;
};

}  // namespace engine
