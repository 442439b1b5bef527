#pragma once

#include <memory>

namespace engine {

class Action;
class Node;

// Runs every action of every node; ticked by the Scheduler once per frame.
// Actions of paused targets do not advance. Adding or removing actions from
// inside an action callback is safe: a removed action stops at once (stop() is
// called, and a Sequence stopped by its own CallFunc runs no further part), and
// an action added while the frame's actions run starts on the next frame.
// Targets run in the order of their first action, so frames are reproducible.
// The manager holds its actions but not their targets: a node drops its
// actions when it is cleaned up or destroyed. While a target's actions step
// the target is held, so an action may remove it from its parent. The `paused`
// argument of addAction only applies to a target the manager does not know yet;
// removeAllActionsFromTarget forgets the target altogether. Main thread only.
class ActionManager {
  public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);
    // Frame time from now in which no running action changes anything
    // (infinity when none runs); see Action::getQuietTime.
    [[nodiscard]] double getQuietTime() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
