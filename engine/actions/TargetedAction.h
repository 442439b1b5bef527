#pragma once

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

// Runs an action on another node than the one it is run on, so that one
// sequence can drive several nodes. Keeps that node alive while it exists.
class TargetedAction final : public ActionInterval {
  public:
    // Null when the target or the action is null.
    static RefPtr<TargetedAction> create(Node* target, FiniteTimeAction* action);

    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] double quietTimeAt(double elapsed) const override;
    Node* getForcedTarget() const { return forcedTarget_.get(); }

  private:
    TargetedAction(Node* target, FiniteTimeAction* action);

    RefPtr<Node> forcedTarget_;
    RefPtr<FiniteTimeAction> inner_;
};

}  // namespace engine
