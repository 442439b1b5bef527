#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace engine {

// Calls a function (a step of a sequence that is plain code).
class CallFunc final : public ActionInstant {
  public:
    static RefPtr<CallFunc> create(std::function<void()> function);

    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void update(float t) override;

  private:
    explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}

    std::function<void()> function_;
};

// Puts the target at a position.
class Place final : public ActionInstant {
  public:
    static RefPtr<Place> create(Vec2 position);

    RefPtr<Action> clone() const override;
    void update(float t) override;

  private:
    explicit Place(Vec2 position) : position_(position) {}

    Vec2 position_;
};

// Shows the target.
class Show final : public ActionInstant {
  public:
    static RefPtr<Show> create();

    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void update(float t) override;

  private:
    Show() = default;
};

// Hides the target.
class Hide final : public ActionInstant {
  public:
    static RefPtr<Hide> create();

    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void update(float t) override;

  private:
    Hide() = default;
};

// Removes the target from its parent, with cleanup by default (which stops the
// target's actions, this one included).
class RemoveSelf final : public ActionInstant {
  public:
    static RefPtr<RemoveSelf> create(bool cleanup = true);

    RefPtr<Action> clone() const override;
    void update(float t) override;

  private:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}

    bool cleanup_;
};

}  // namespace engine
