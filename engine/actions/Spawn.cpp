/*
 * Plays parts side by side on one target. The longest duration becomes the spawn's own, and update
 * works out a separate progress for the shorter parts. finished_ marks parts that have had their
 * end value; neither update nor stop touches them again until startWithTarget clears the marks.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

RefPtr<Spawn> Spawn::create(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    if (std::any_of(actions.begin(), actions.end(), [](const auto& a) { return !a; })) {
        return nullptr;
    }
    return RefPtr<Spawn>::adopt(new Spawn(actions));
}

Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> parts)
    : parts_(std::move(parts)), finished_(parts_.size(), false) {
    float longest = 0;
    for (const auto& part : parts_) {
        longest = std::max(longest, part->getDuration());
    }
    initWithDuration(longest);
}

RefPtr<Action> Spawn::clone() const {
    std::vector<RefPtr<FiniteTimeAction>> copies;
    for (const auto& part : parts_) {
        copies.push_back(cloneAction(*part));
    }
    return create(copies);
}

// The reversed parts still begin together, so a short part runs at the beginning of the reversed
// spawn, not at its end.
RefPtr<Action> Spawn::reverse() const {
    std::vector<RefPtr<FiniteTimeAction>> reversed;
    for (const auto& part : parts_) {
        RefPtr<FiniteTimeAction> back(part->reverse());
        if (!back) {
            return nullptr;
        }
        reversed.push_back(std::move(back));
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), false);
    for (const auto& part : parts_) {
        part->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (!finished_[i]) {
            parts_[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double now = double(t) * duration_;
    const double tolerance = duration_ * kBoundaryTolerance;
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (finished_[i]) {
            continue;
        }
        FiniteTimeAction& part = *parts_[i];
        const float length = part.getDuration();
        // The longest parts follow t as it comes (eases may overshoot); shorter
        // ones end when their own time is up.
        const bool longest = length == duration_;
        // Only exactly 1 ends a longest part, so an ease that passes 1 early can carry it beyond
        // its end value and back. With parts of 1 s and 4 s, t = 0.125 is 0.5 s: the short part
        // gets 0.5, the long one 0.125.
        const bool ends = longest ? t == 1.0f : now >= length - tolerance;
        if (ends) {
            part.update(1.0f);
            finished_[i] = true;
            // If the update stopped the spawn, stop has already reached this part, whose mark was
            // still false then.
            if (target_) {
                part.stop();
            }
        } else {
            part.update(longest ? t : static_cast<float>(now / length));
        }
        if (!target_) {
            return;  // a part stopped the spawn
        }
    }
}

// The nearest change among the parts still running.
double Spawn::quietTimeAt(double elapsed) const {
    const double tolerance = duration_ * kBoundaryTolerance;
    double quiet = double(duration_) - elapsed;
    for (const auto& part : parts_) {
        // Parts whose time is up no longer count: with parts of 1 s and 4 s, only the long one is
        // asked at 2 s.
        if (elapsed < double(part->getDuration()) - tolerance) {
            quiet = std::min(quiet, part->quietTimeAt(elapsed));
        }
    }
    return std::max(0.0, quiet);
}

}  // namespace engine
