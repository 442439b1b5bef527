#pragma once

#include <cstdint>

#include "engine/actions/Action.h"

namespace engine {

// Changes the target's opacity from its current value to a given one.
class FadeTo : public ActionInterval {
  public:
    static RefPtr<FadeTo> create(float duration, uint8_t opacity);

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    FadeTo(float duration, uint8_t opacity);

    uint8_t end_;
    uint8_t start_ = 0;
};

// Fades to fully opaque.
class FadeIn final : public FadeTo {
  public:
    static RefPtr<FadeIn> create(float duration);

    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;

  private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

// Fades to fully transparent.
class FadeOut final : public FadeTo {
  public:
    static RefPtr<FadeOut> create(float duration);

    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;

  private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

}  // namespace engine
