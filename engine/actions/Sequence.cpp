/*
 * Plays parts in order from a single progress value. The constructor sums their durations into
 * ends_; update turns t back into seconds and walks on from current_, starting, finishing and
 * stopping parts until it meets one with time left. current_ and currentStarted_ together tell
 * which part is open.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

namespace engine {

RefPtr<Sequence> Sequence::create(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    // The constructor reads the duration of each part, so a null must be turned away first.
    if (std::any_of(actions.begin(), actions.end(), [](const auto& a) { return !a; })) {
        return nullptr;
    }
    return RefPtr<Sequence>::adopt(new Sequence(actions));
}

Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> parts) : parts_(std::move(parts)) {
    double end = 0;
    for (const auto& part : parts_) {
        end += part->getDuration();
        ends_.push_back(end);
    }
    initWithDuration(static_cast<float>(end));
}

RefPtr<Action> Sequence::clone() const {
    std::vector<RefPtr<FiniteTimeAction>> copies;
    for (const auto& part : parts_) {
        copies.push_back(cloneAction(*part));
    }
    return create(copies);
}

RefPtr<Action> Sequence::reverse() const {
    std::vector<RefPtr<FiniteTimeAction>> reversed;
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) {
        RefPtr<FiniteTimeAction> part((*it)->reverse());
        if (!part) {
            return nullptr;
        }
        reversed.push_back(std::move(part));
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Earlier parts were stopped as they finished, and later ones have not been started.
    if (current_ < parts_.size() && currentStarted_) {
        parts_[current_]->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t) {
    const double now = double(t) * duration_;
    const double tolerance = duration_ * kBoundaryTolerance;
    while (current_ < parts_.size()) {
        FiniteTimeAction& part = *parts_[current_];
        const double start = current_ == 0 ? 0.0 : ends_[current_ - 1];
        const double end = ends_[current_];
        // An ease such as BackIn can take progress below this part's start; nothing happens until
        // it comes forward again.
        if (now < start - tolerance) {
            return;
        }
        if (!currentStarted_) {
            part.startWithTarget(target_);
            currentStarted_ = true;
        }
        // With parts of 1 s and 3 s, t = 0.5 is 2 s: the first part finishes and the second gets
        // 1/3. A part without length fails this test, so the division below is never by zero.
        if (t < 1 && now < end - tolerance) {
            part.update(static_cast<float>((now - start) / (end - start)));
            return;
        }
        part.update(1.0f);
        // currentStarted_ is still true during the update, so a stop made from inside it has
        // already stopped this part.
        if (!target_) {
            return;  // a part stopped the sequence
        }
        part.stop();
        ++current_;
        currentStarted_ = false;
    }
}

// The part running at `elapsed` decides, up to its end (where the next part
// starts).
double Sequence::quietTimeAt(double elapsed) const {
    const double tolerance = duration_ * kBoundaryTolerance;
    double start = 0;
    for (size_t i = 0; i < parts_.size(); ++i) {
        const double end = ends_[i];
        if (elapsed < end - tolerance) {
            return std::min(parts_[i]->quietTimeAt(std::max(0.0, elapsed - start)), end - elapsed);
        }
        start = end;
    }
    return 0;
}

}  // namespace engine
