#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Does nothing for a while (a wait inside a sequence).
class DelayTime final : public ActionInterval {
  public:
    static RefPtr<DelayTime> create(float duration);

    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    [[nodiscard]] double quietTimeAt(double elapsed) const override;

  private:
    explicit DelayTime(float duration) { initWithDuration(duration); }
};

}  // namespace engine
