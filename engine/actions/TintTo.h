#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace engine {

// Changes the target's colour from its current one to a given one.
class TintTo final : public ActionInterval {
  public:
    static RefPtr<TintTo> create(float duration, const Color3B& color);
    static RefPtr<TintTo> create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
        return create(duration, Color3B(red, green, blue));
    }

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    TintTo(float duration, const Color3B& color);

    Color3B end_;
    Color3B start_;
};

}  // namespace engine
