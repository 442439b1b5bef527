#pragma once

#include <type_traits>
#include <utility>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

// Runs its parts together on the same target; its duration is the longest of
// theirs. A shorter part finishes with its end value when its own time is up
// and is left alone afterwards.
class Spawn final : public ActionInterval {
  public:
    // Null when a part is null.
    static RefPtr<Spawn> create(const std::vector<RefPtr<FiniteTimeAction>>& actions);
    template <class... Actions>
    requires(std::is_convertible_v<Actions, RefPtr<FiniteTimeAction>>&&...) static RefPtr<
        Spawn> create(Actions&&... actions) {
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
    explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> parts);

    std::vector<RefPtr<FiniteTimeAction>> parts_;
    std::vector<bool> finished_;
};

}  // namespace engine
