/*
 * Bends the progress that an inner action receives. ActionEase keeps the clock, passes each t
 * through easeValue() and drives the inner action by update() alone, while starts and stops reach
 * both. Reversing needs a curve with a mirror partner as well as an inner action that can be
 * reversed.
 */
#include "engine/actions/Ease.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace engine {

namespace {

constexpr double kBackOvershoot = 1.70158;

double curveAt(EaseCurve curve, double rate, double t) {
    constexpr double pi = std::numbers::pi;
    const double s = kBackOvershoot;
    switch (curve) {
        case EaseCurve::In:
            return std::pow(t, rate);
        case EaseCurve::Out:
            return std::pow(t, 1 / rate);
        case EaseCurve::InOut:
            // Two halves that meet at 0.5: with rate 2, t = 0.25 gives 0.125 and t = 0.75 gives
            // 0.875.
            return t < 0.5 ? 0.5 * std::pow(2 * t, rate) : 1 - 0.5 * std::pow(2 - 2 * t, rate);
        case EaseCurve::SineIn:
            return 1 - std::cos(t * pi / 2);
        case EaseCurve::SineOut:
            return std::sin(t * pi / 2);
        case EaseCurve::SineInOut:
            return (1 - std::cos(t * pi)) / 2;
        case EaseCurve::BackIn:
            // Dips below 0 before rising: t = 0.5 gives about -0.088. BackOut mirrors this and
            // passes 1, with about 1.088 at the same t.
            return t * t * ((s + 1) * t - s);
        case EaseCurve::BackOut: {
            const double u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
    }
    return t;
}

// The curve that walks the same states backwards over the reversed inner
// action: 1 − c(1 − t). The power curves have no such partner in this set.
std::optional<EaseCurve> mirrored(EaseCurve curve) {
    switch (curve) {
        case EaseCurve::SineIn:
            return EaseCurve::SineOut;
        case EaseCurve::SineOut:
            return EaseCurve::SineIn;
        case EaseCurve::BackIn:
            return EaseCurve::BackOut;
        case EaseCurve::BackOut:
            return EaseCurve::BackIn;
        // These curves are symmetric about their midpoint, so each is its own mirror.
        case EaseCurve::InOut:
        case EaseCurve::SineInOut:
            return curve;
        // With rate 2, the mirror of In at t = 0.5 is 0.75, while Out gives about 0.707.
        case EaseCurve::In:
        case EaseCurve::Out:
            break;
    }
    return std::nullopt;
}

}  // namespace

float easeValue(EaseCurve curve, float rate, float t) {
    // The ends bypass the formulas, so rounding cannot keep the inner action from its exact start
    // or end value.
    if (t == 0 || t == 1) {
        return t;
    }
    return static_cast<float>(curveAt(curve, rate, t));
}

RefPtr<ActionEase> ActionEase::create(EaseCurve curve, ActionInterval* action, float rate) {
    return action ? RefPtr<ActionEase>::adopt(new ActionEase(curve, action, rate)) : nullptr;
}

ActionEase::ActionEase(EaseCurve curve, ActionInterval* action, float rate)
    : curve_(curve), inner_(action), rate_(rate) {
    initWithDuration(action->getDuration());
}

RefPtr<Action> ActionEase::clone() const {
    // The inner action is cloned too, because one action object runs on one target at a time.
    return create(curve_, cloneAction(*inner_), rate_);
}

RefPtr<Action> ActionEase::reverse() const {
    const std::optional<EaseCurve> curve = mirrored(curve_);
    // Stays null when the curve has no mirror or the inner action has no reverse, and the result
    // is then null.
    RefPtr<ActionInterval> back(curve ? inner_->reverse() : nullptr);
    return back ? create(*curve, back, rate_) : nullptr;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    inner_->update(easeValue(curve_, rate_, t));
}

}  // namespace engine
