#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

struct RunningAction {
    RefPtr<Action> action;
    bool removed = false;
    uint64_t addedInFrame = 0;
    bool stepped = false;  // a first step may do something at once (a CallFunc)
};

// The actions of one target. The manager does not own the target: a node drops
// its actions when it is cleaned up or destroyed.
struct TargetActions {
    Node* target = nullptr;
    bool paused = false;
    bool forgotten = false;              // idle and out of the index; dropped from the list later
    std::vector<RunningAction> actions;  // in order of running
    size_t live = 0;                     // actions not removed

    RunningAction* find(const Action* action) {
        for (auto& running : actions) {
            if (!running.removed && running.action.get() == action) {
                return &running;
            }
        }
        return nullptr;
    }
    RunningAction* findByTag(int tag) {
        for (auto& running : actions) {
            if (!running.removed && running.action->getTag() == tag) {
                return &running;
            }
        }
        return nullptr;
    }
};

}  // namespace

struct ActionManager::Impl {
    // Targets in order of their first action, so frames always run them alike.
    std::vector<std::unique_ptr<TargetActions>> targets;
    std::unordered_map<const Node*, TargetActions*> index;
    size_t forgottenTargets = 0;
    size_t live = 0;
    uint64_t frame = 0;
    // While the lists are walked nothing is erased (only marked removed) and
    // actions added wait for the next frame.
    bool updating = false;

    TargetActions* find(const Node* target) const {
        const auto it = index.find(target);
        return it == index.end() ? nullptr : it->second;
    }

    TargetActions& findOrAdd(Node* target, bool paused) {
        if (TargetActions* entry = find(target)) {
            return *entry;
        }
        auto entry = std::make_unique<TargetActions>();
        entry->target = target;
        entry->paused = paused;
        TargetActions& result = *entry;
        targets.push_back(std::move(entry));
        index[target] = &result;
        return result;
    }

    // Drops the action from the run. stop() clears its target, which tells a
    // container in the middle of its update that it was stopped.
    void remove(TargetActions& entry, RunningAction& running) {
        running.removed = true;
        --entry.live;
        --live;
        const RefPtr<Action> action = running.action;
        action->stop();
        if (!updating) {
            compact(entry);
        }
    }

    void compact(TargetActions& entry) {
        std::erase_if(entry.actions, [](const auto& running) { return running.removed; });
        if (entry.actions.empty() && !entry.paused) {
            forget(entry);
            dropForgottenIfMany();
        }
    }

    void forget(TargetActions& entry) {
        index.erase(entry.target);
        entry.forgotten = true;
        ++forgottenTargets;
    }

    // Forgotten entries leave the list once they are the majority, so cleaning
    // up a whole scene of nodes one by one stays linear.
    void dropForgottenIfMany() {
        if (forgottenTargets * 2 > targets.size()) {
            std::erase_if(targets, [](const auto& entry) { return entry->forgotten; });
            forgottenTargets = 0;
        }
    }

    void sweep() {
        // Finished actions may hold the last reference on a node whose
        // destructor calls back in here: they die after the walk.
        std::vector<RefPtr<Action>> finished;
        for (auto& entry : targets) {
            if (entry->forgotten) {
                continue;
            }
            for (auto& running : entry->actions) {
                if (running.removed) {
                    finished.push_back(std::move(running.action));
                }
            }
            std::erase_if(entry->actions, [](const auto& running) { return running.removed; });
            if (entry->actions.empty() && !entry->paused) {
                forget(*entry);
            }
        }
        dropForgottenIfMany();
        finished.clear();
    }

    void step(TargetActions& entry, float dt) {
        // Keeps the target alive while its actions run, even when one of them
        // removes it from its parent.
        const RefPtr<Node> keepAlive(entry.target);
        for (size_t i = 0; i < entry.actions.size() && !entry.paused; ++i) {
            if (entry.actions[i].removed || entry.actions[i].addedInFrame == frame) {
                continue;
            }
            const RefPtr<Action> action = entry.actions[i].action;
            action->step(dt);
            // The vector may have grown during the step; index it again.
            RunningAction& running = entry.actions[i];
            running.stepped = true;
            if (!running.removed && action->isDone()) {
                remove(entry, running);
            }
        }
    }
};

ActionManager::ActionManager() : impl_(std::make_unique<Impl>()) {}

// Dropping an action can destroy a node (a retained target, a captured
// reference), whose destructor calls back in here: detach everything first.
ActionManager::~ActionManager() {
    auto targets = std::move(impl_->targets);
    impl_->index.clear();
    impl_->live = 0;
    targets.clear();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    TargetActions& entry = impl_->findOrAdd(target, paused);
    entry.actions.push_back({RefPtr<Action>(action), false, impl_->updating ? impl_->frame : 0});
    ++entry.live;
    ++impl_->live;
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    TargetActions* entry = impl_->find(action->getOriginalTarget());
    if (RunningAction* running = entry ? entry->find(action) : nullptr) {
        impl_->remove(*entry, *running);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetActions* entry = impl_->find(target);
    if (!entry) {
        return;
    }
    // The target is being cleaned up or destroyed: its pause state goes too.
    entry->paused = false;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (!entry->actions[i].removed) {
            entry->actions[i].removed = true;
            --entry->live;
            --impl_->live;
            const RefPtr<Action> action = entry->actions[i].action;
            action->stop();
        }
    }
    if (!impl_->updating) {
        impl_->compact(*entry);
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetActions* entry = impl_->find(target);
    if (RunningAction* running = entry ? entry->findByTag(tag) : nullptr) {
        impl_->remove(*entry, *running);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    TargetActions* entry = impl_->find(target);
    RunningAction* running = entry ? entry->findByTag(tag) : nullptr;
    return running ? running->action.get() : nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetActions* entry = impl_->find(target);
    return entry ? entry->live : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
    return impl_->live;
}

void ActionManager::pauseTarget(Node* target) {
    impl_->findOrAdd(target, true).paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    TargetActions* entry = impl_->find(target);
    if (!entry) {
        return;
    }
    entry->paused = false;
    if (!impl_->updating) {
        impl_->compact(*entry);
    }
}

double ActionManager::getQuietTime() const {
    double quiet = std::numeric_limits<double>::infinity();
    for (const auto& entry : impl_->targets) {
        if (entry->forgotten || entry->paused) {
            continue;
        }
        for (const RunningAction& running : entry->actions) {
            if (!running.removed) {
                quiet = std::min(quiet, running.stepped ? running.action->getQuietTime() : 0.0);
            }
        }
    }
    return quiet;
}

void ActionManager::update(float dt) {
    Impl& impl = *impl_;
    ++impl.frame;
    impl.updating = true;
    for (size_t i = 0; i < impl.targets.size(); ++i) {
        TargetActions& entry = *impl.targets[i];
        // An entry without live actions may belong to a node destroyed this
        // frame: its target pointer must not be touched.
        if (!entry.forgotten && !entry.paused && entry.live > 0) {
            impl.step(entry, dt);
        }
    }
    impl.updating = false;
    impl.sweep();
}

}  // namespace engine
