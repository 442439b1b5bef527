#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Easing curves. The rate curves take a rate; the others ignore it.
enum class EaseCurve {
    In,         // t^rate: starts slowly when rate > 1
    Out,        // t^(1/rate): ends slowly when rate > 1
    InOut,      // In on the first half, mirrored on the second
    SineIn,     // 1 − cos(t·π/2)
    SineOut,    // sin(t·π/2)
    SineInOut,  // (1 − cos(t·π)) / 2
    BackIn,     // t²·((s + 1)·t − s), s = 1.70158: winds up backwards first
    BackOut,    // BackIn turned round: overshoots the end and settles back
};

// The curve at t; exactly 0 at t = 0 and 1 at t = 1.
float easeValue(EaseCurve curve, float rate, float t);

// Runs an inner action with its progress reshaped by an easing curve.
class ActionEase final : public ActionInterval {
  public:
    // Null when the action is null.
    static RefPtr<ActionEase> create(EaseCurve curve, ActionInterval* action, float rate = 1);

    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    EaseCurve getCurve() const { return curve_; }
    float getRate() const { return rate_; }
    ActionInterval* getInnerAction() const { return inner_.get(); }

  private:
    ActionEase(EaseCurve curve, ActionInterval* action, float rate);

    EaseCurve curve_;
    RefPtr<ActionInterval> inner_;
    float rate_;
};

// The eases by name: EaseIn::create(action, rate), EaseSineOut::create(action) ...
template <EaseCurve Curve>
struct EaseWithRate {
    static RefPtr<ActionEase> create(ActionInterval* action, float rate) {
        return ActionEase::create(Curve, action, rate);
    }
};
template <EaseCurve Curve>
struct EaseWithoutRate {
    static RefPtr<ActionEase> create(ActionInterval* action) {
        return ActionEase::create(Curve, action);
    }
};
using EaseIn = EaseWithRate<EaseCurve::In>;
using EaseOut = EaseWithRate<EaseCurve::Out>;
using EaseInOut = EaseWithRate<EaseCurve::InOut>;
using EaseSineIn = EaseWithoutRate<EaseCurve::SineIn>;
using EaseSineOut = EaseWithoutRate<EaseCurve::SineOut>;
using EaseSineInOut = EaseWithoutRate<EaseCurve::SineInOut>;
using EaseBackIn = EaseWithoutRate<EaseCurve::BackIn>;
using EaseBackOut = EaseWithoutRate<EaseCurve::BackOut>;

}  // namespace engine
