/*
 * Keeps the clock of a run: starting resets it, and advance() adds time and hands update() the
 * resulting progress. A plain Action has no clock and reports itself done at once.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

bool Action::isDone() const {
    return true;
}

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::step(float /*dt*/) {}

void Action::update(float /*t*/) {}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(duration, 0.0f);
    return true;
}

bool ActionInterval::isDone() const {
    return done_;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

void ActionInterval::advance(double seconds) {
    elapsed_ += seconds;
    // Durations are float sums and products; within the tolerance they count as reached.
    done_ = elapsed_ >= duration_ - duration_ * kBoundaryTolerance;
    // A zero duration is already done at elapsed 0, so the division is skipped; a negative elapsed
    // time gives progress 0.
    const double progress = done_ ? 1.0 : std::max(elapsed_ / duration_, 0.0);
    update(static_cast<float>(progress));
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float /*dt*/) {
    // Set before update(), so isDone() is already true while the deed runs.
    done_ = true;
    update(1.0f);
}

}  // namespace engine
