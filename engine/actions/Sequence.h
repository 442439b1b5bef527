#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

// Runs its parts one after another; its duration is the sum of theirs. An
// instant part runs when the sequence reaches it: one at the start on the first
// step, one at the end when the sequence ends. When a frame crosses the end of
// a part, that part finishes with its end value and the rest of the frame goes
// to the following parts. A part is started (reads its start values) when it
// is reached, not when the sequence starts.
class Sequence final : public ActionInterval {
  public:
    // Null when a part is null.
    static RefPtr<Sequence> create(const std::vector<RefPtr<FiniteTimeAction>>& actions);
    template <class... Actions>
    requires(std::is_convertible_v<Actions, RefPtr<FiniteTimeAction>>&&...) static RefPtr<
        Sequence> create(Actions&&... actions) {
        return create(std::vector<RefPtr<FiniteTimeAction>>{
            RefPtr<FiniteTimeAction>(std::forward<Actions>(actions))...});
    }

    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] double quietTimeAt(double elapsed) const override;

  private:
    explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> parts);

    std::vector<RefPtr<FiniteTimeAction>> parts_;
    std::vector<double> ends_;  // end time of each part since the start
    size_t current_ = 0;        // first part not finished yet
    bool currentStarted_ = false;
};

}  // namespace engine
