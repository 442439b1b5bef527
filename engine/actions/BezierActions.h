#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/Interpolation.h"
#include "engine/base/Types.h"

namespace engine {

// A cubic Bézier path from the target's start position through two control
// points to an end point.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

// Point at t on the cubic from p0 to p3; exactly p0 at t = 0 and p3 at t = 1.
Vec2 cubicBezier(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t);

// Follows a path whose points are relative to the start position; paths
// running together add up.
class BezierBy final : public ActionInterval {
  public:
    static RefPtr<BezierBy> create(float duration, const BezierConfig& config);

    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    BezierBy(float duration, const BezierConfig& config);

    BezierConfig config_;
    Vec2 start_;
    RelativeChange<Vec2> change_;
};

// Follows a path whose points are in the parent's coordinates.
class BezierTo final : public ActionInterval {
  public:
    static RefPtr<BezierTo> create(float duration, const BezierConfig& config);

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    BezierTo(float duration, const BezierConfig& config);

    BezierConfig config_;
    Vec2 start_;
};

}  // namespace engine
