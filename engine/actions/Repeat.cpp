/*
 * Plays one inner action over and over, restarting the same object for each run. Repeat works from
 * progress: update turns t into a count of runs, then finishes, stops and restarts the inner
 * action at every boundary crossed. RepeatForever works from seconds and carries the time past a
 * run's end into the next. In both, a run may stop the whole action, so target_ is checked before
 * the inner action is touched again.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>
#include <cmath>

namespace engine {

RefPtr<Repeat> Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return action ? RefPtr<Repeat>::adopt(new Repeat(action, times)) : nullptr;
}

Repeat::Repeat(FiniteTimeAction* action, unsigned int times) : inner_(action), times_(times) {
    initWithDuration(action->getDuration() * static_cast<float>(times));
}

RefPtr<Action> Repeat::clone() const {
    return create(cloneAction(*inner_), times_);
}

RefPtr<Action> Repeat::reverse() const {
    RefPtr<FiniteTimeAction> back(inner_->reverse());
    return back ? create(back, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    runsDone_ = 0;
    if (times_ > 0) {
        inner_->startWithTarget(target);
    }
}

void Repeat::stop() {
    // Once the last run is over, update has already stopped the inner action.
    if (runsDone_ < times_) {
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    const double runs = double(t) * times_;
    const double tolerance = times_ * kBoundaryTolerance;
    // With 3 runs and t = 0.5, runs is 1.5: the first run finishes and the second gets 0.5. The
    // tolerance accepts a boundary narrowly missed through rounding, and t >= 1 plays out whatever
    // runs remain.
    while (runsDone_ < times_ && (t >= 1 || runs >= runsDone_ + 1 - tolerance)) {
        inner_->update(1.0f);
        if (!target_) {
            return;  // the run stopped the repeat
        }
        inner_->stop();
        if (++runsDone_ < times_) {
            inner_->startWithTarget(target_);
        }
    }
    if (runsDone_ < times_) {
        inner_->update(static_cast<float>(runs - runsDone_));
    }
}

// Each run ends in a restart, which may change the target.
double Repeat::quietTimeAt(double elapsed) const {
    const double length = inner_->getDuration();
    // fmod by zero would give NaN.
    if (length <= 0) {
        return 0;
    }
    const double inRun = std::fmod(std::max(0.0, elapsed), length);
    return std::min(inner_->quietTimeAt(inRun), length - inRun);
}

RefPtr<RepeatForever> RepeatForever::create(ActionInterval* action) {
    return action ? RefPtr<RepeatForever>::adopt(new RepeatForever(action)) : nullptr;
}

RepeatForever::RepeatForever(ActionInterval* action) : inner_(action) {}

RefPtr<Action> RepeatForever::clone() const {
    return create(cloneAction(*inner_));
}

RefPtr<Action> RepeatForever::reverse() const {
    RefPtr<ActionInterval> back(inner_->reverse());
    return back ? create(back) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::advance(double seconds) {
    inner_->advance(seconds);
    while (target_ && inner_->isDone()) {
        // Taken before the restart: a 1 s action at 2.5 s leaves 1.5 s, enough for one more whole
        // run and 0.5 s of the next.
        const double leftover = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // A run without duration happens once per frame, not endlessly.
        if (inner_->getDuration() <= 0) {
            return;
        }
        inner_->advance(leftover);
    }
}

double RepeatForever::getQuietTime() const {
    const double leftInRun = double(inner_->getDuration()) - inner_->getElapsed();
    return std::min(inner_->getQuietTime(), std::max(0.0, leftInRun));
}

}  // namespace engine
