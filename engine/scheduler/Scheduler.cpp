#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

namespace engine {

namespace {

// One keyed timer. Times are kept in double so that thousands of 1/60 s frames
// add up to the interval without float round-off deciding on which frame it fires.
struct Timer {
    std::string key;
    Scheduler::Callback callback;
    double interval = 0;
    double delay = 0;
    unsigned int repeat = 0;
    double accumulated = 0;      // time counted towards the next firing
    double sinceLastFiring = 0;  // what the callback is told
    unsigned int timesFired = 0;
    bool waitingForDelay = false;
    bool cancelled = false;
    uint64_t scheduledInFrame = 0;

    bool firesForever() const { return repeat == kRepeatForever; }
    bool isLastFiring() const { return !firesForever() && timesFired > repeat; }
};

struct Update {
    void* target = nullptr;
    std::function<void(float)> function;
    std::function<double()> quietTime;  // empty: busy every frame
    int priority = 0;
    uint64_t order = 0;
    bool cancelled = false;
    uint64_t scheduledInFrame = 0;
};

bool runsBefore(const std::shared_ptr<Update>& a, const std::shared_ptr<Update>& b) {
    return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
}

struct TargetEntry {
    void* target = nullptr;
    bool paused = false;
    bool forgotten = false;  // idle and out of the index; dropped from the list later
    std::vector<std::unique_ptr<Timer>> timers;  // in order of scheduling
    std::shared_ptr<Update> update;

    Timer* findLiveTimer(const std::string& key) const {
        for (const auto& timer : timers) {
            if (!timer->cancelled && timer->key == key) {
                return timer.get();
            }
        }
        return nullptr;
    }
    bool hasLiveWork() const {
        return (update && !update->cancelled) ||
               std::any_of(timers.begin(), timers.end(),
                           [](const auto& timer) { return !timer->cancelled; });
    }
};

}  // namespace

struct Scheduler::Impl {
    // Targets in order of first scheduling, so timers of different targets that
    // fire in the same frame always fire in the same order.
    std::vector<std::unique_ptr<TargetEntry>> targets;
    std::unordered_map<const void*, TargetEntry*> targetIndex;
    size_t forgottenTargets = 0;
    // Per-frame updates sorted by (priority, order).
    std::vector<std::shared_ptr<Update>> updates;
    uint64_t nextUpdateOrder = 0;
    bool updatesNeedSorting = false;
    uint64_t frame = 0;
    // While the frame's lists are walked nothing is erased (only marked cancelled),
    // and new work waits for the next frame.
    bool updating = false;

    mutable std::mutex mainThreadMutex;
    std::vector<std::function<void()>> mainThreadFunctions;
    std::function<void()> mainThreadWakeUp;

    TargetEntry* find(const void* target) const {
        const auto it = targetIndex.find(target);
        return it == targetIndex.end() ? nullptr : it->second;
    }

    TargetEntry& findOrAdd(void* target, bool paused) {
        if (TargetEntry* entry = find(target)) {
            return *entry;
        }
        auto entry = std::make_unique<TargetEntry>();
        entry->target = target;
        entry->paused = paused;
        TargetEntry& result = *entry;
        targets.push_back(std::move(entry));
        targetIndex[target] = &result;
        return result;
    }

    // Drops cancelled work of an entry. Never called while the frame's lists are
    // being walked.
    static void compact(TargetEntry& entry) {
        std::erase_if(entry.timers, [](const auto& timer) { return timer->cancelled; });
        if (entry.update && entry.update->cancelled) {
            entry.update.reset();
        }
    }

    void releaseIfIdle(const void* target) {
        TargetEntry* entry = find(target);
        if (updating || !entry) {
            return;
        }
        compact(*entry);
        if (!entry->paused && !entry->hasLiveWork()) {
            forget(*entry);
            dropForgottenIfMany();
        }
    }

    void forget(TargetEntry& entry) {
        targetIndex.erase(entry.target);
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

    void cancelUpdate(TargetEntry& entry) {
        if (!entry.update) {
            return;
        }
        entry.update->cancelled = true;
        if (!updating) {
            std::erase(updates, entry.update);
        }
    }

    void sweep() {
        std::erase_if(updates, [](const auto& update) { return update->cancelled; });
        if (updatesNeedSorting) {
            std::sort(updates.begin(), updates.end(), runsBefore);
            updatesNeedSorting = false;
        }
        for (auto& entry : targets) {
            if (entry->forgotten) {
                continue;
            }
            compact(*entry);
            if (!entry->paused && !entry->hasLiveWork()) {
                forget(*entry);
            }
        }
        dropForgottenIfMany();
    }

    void runMainThreadFunctions() {
        std::vector<std::function<void()>> functions;
        {
            const std::lock_guard lock(mainThreadMutex);
            functions.swap(mainThreadFunctions);
        }
        for (auto& function : functions) {
            function();
        }
    }

    void runUpdates(float dt) {
        // Updates scheduled during this loop are appended and skipped by the frame check.
        for (size_t i = 0; i < updates.size(); ++i) {
            Update* update = updates[i].get();
            if (update->cancelled || update->scheduledInFrame == frame) {
                continue;
            }
            const TargetEntry* entry = find(update->target);
            if (entry && entry->paused) {
                continue;
            }
            update->function(dt);
        }
    }

    void runTimers(float dt) {
        for (size_t i = 0; i < targets.size(); ++i) {
            TargetEntry* entry = targets[i].get();
            if (entry->forgotten) {
                continue;
            }
            for (size_t j = 0; j < entry->timers.size() && !entry->paused; ++j) {
                Timer* timer = entry->timers[j].get();
                if (!timer->cancelled && timer->scheduledInFrame != frame) {
                    advance(*entry, *timer, dt);
                }
            }
        }
    }

    static void advance(const TargetEntry& entry, Timer& timer, double dt) {
        timer.accumulated += dt;
        timer.sinceLastFiring += dt;
        while (!timer.cancelled && !entry.paused) {
            const double due = timer.waitingForDelay ? timer.delay : timer.interval;
            if (timer.accumulated < due) {
                return;
            }
            // An interval of 0 means once per frame, not as often as possible.
            const bool everyFrame = due <= 0;
            timer.accumulated = everyFrame ? 0 : timer.accumulated - due;
            timer.waitingForDelay = false;
            fire(timer);
            if (everyFrame) {
                return;
            }
        }
    }

    static double timeUntilDue(const Timer& timer) {
        const double due = timer.waitingForDelay ? timer.delay : timer.interval;
        return due <= 0 ? 0.0 : std::max(0.0, due - timer.accumulated);
    }

    static void fire(Timer& timer) {
        ++timer.timesFired;
        // Marked before the call, so that the callback may schedule the same key
        // afresh (a one-shot that re-arms itself).
        if (timer.isLastFiring()) {
            timer.cancelled = true;
        }
        const auto elapsed = static_cast<float>(timer.sinceLastFiring);
        timer.sinceLastFiring = 0;
        timer.callback(elapsed);
    }
};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}

// Dropping a callback can destroy a node it captured, whose destructor calls
// back in here: detach everything first.
Scheduler::~Scheduler() {
    auto targets = std::move(impl_->targets);
    auto updates = std::move(impl_->updates);
    impl_->targetIndex.clear();
    updates.clear();
    targets.clear();
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    TargetEntry& entry = impl_->findOrAdd(target, paused);
    if (Timer* pending = entry.findLiveTimer(key)) {
        pending->interval = interval;
        pending->repeat = repeat;
        pending->delay = delay;
        if (pending->timesFired == 0) {
            pending->waitingForDelay = delay > 0;
        }
        return;
    }
    auto timer = std::make_unique<Timer>();
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = interval;
    timer->delay = delay;
    timer->repeat = repeat;
    timer->waitingForDelay = delay > 0;
    timer->scheduledInFrame = impl_->updating ? impl_->frame : 0;
    entry.timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    TargetEntry* entry = impl_->find(target);
    if (!entry) {
        return;
    }
    if (Timer* timer = entry->findLiveTimer(key)) {
        timer->cancelled = true;
    }
    impl_->releaseIfIdle(target);
}

void Scheduler::unscheduleAllForTarget(void* target) {
    TargetEntry* entry = impl_->find(target);
    if (!entry) {
        return;
    }
    for (const auto& timer : entry->timers) {
        timer->cancelled = true;
    }
    impl_->cancelUpdate(*entry);
    // The target is being cleaned up: its pause state goes too.
    entry->paused = false;
    impl_->releaseIfIdle(target);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    const TargetEntry* entry = impl_->find(target);
    return entry && entry->findLiveTimer(key);
}

void Scheduler::scheduleUpdate(std::function<void(float)> update, void* target, int priority,
                               bool paused, std::function<double()> quietTime) {
    TargetEntry& entry = impl_->findOrAdd(target, paused);
    auto added = std::make_shared<Update>();
    added->target = target;
    added->function = std::move(update);
    added->quietTime = std::move(quietTime);
    added->priority = priority;
    // Re-scheduling with the same priority keeps the update's place in the order.
    const bool keepsPlace =
        entry.update && !entry.update->cancelled && entry.update->priority == priority;
    added->order = keepsPlace ? entry.update->order : impl_->nextUpdateOrder++;
    added->scheduledInFrame = impl_->updating ? impl_->frame : 0;
    impl_->cancelUpdate(entry);
    entry.update = added;
    auto& updates = impl_->updates;
    if (impl_->updating) {
        // Keeps indices of the running loop valid; sorted in at the end of the frame.
        updates.push_back(std::move(added));
        impl_->updatesNeedSorting = true;
        return;
    }
    const auto position = std::upper_bound(updates.begin(), updates.end(), added, runsBefore);
    updates.insert(position, std::move(added));
}

void Scheduler::unscheduleUpdate(void* target) {
    TargetEntry* entry = impl_->find(target);
    if (!entry) {
        return;
    }
    impl_->cancelUpdate(*entry);
    impl_->releaseIfIdle(target);
}

void Scheduler::pauseTarget(void* target) {
    impl_->findOrAdd(target, true).paused = true;
}

void Scheduler::resumeTarget(void* target) {
    if (TargetEntry* entry = impl_->find(target)) {
        entry->paused = false;
        impl_->releaseIfIdle(target);
    }
}

bool Scheduler::isTargetPaused(void* target) const {
    const TargetEntry* entry = impl_->find(target);
    return entry && entry->paused;
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    const std::lock_guard lock(impl_->mainThreadMutex);
    impl_->mainThreadFunctions.push_back(std::move(function));
    if (impl_->mainThreadWakeUp) {
        impl_->mainThreadWakeUp();
    }
}

void Scheduler::setMainThreadWakeUp(std::function<void()> wakeUp) {
    const std::lock_guard lock(impl_->mainThreadMutex);
    impl_->mainThreadWakeUp = std::move(wakeUp);
}

double Scheduler::getQuietTime() const {
    {
        const std::lock_guard lock(impl_->mainThreadMutex);
        if (!impl_->mainThreadFunctions.empty()) {
            return 0;
        }
    }
    double quiet = std::numeric_limits<double>::infinity();
    for (const auto& update : impl_->updates) {
        const TargetEntry* entry = impl_->find(update->target);
        if (!update->cancelled && !(entry != nullptr && entry->paused)) {
            quiet = std::min(quiet, update->quietTime ? update->quietTime() : 0.0);
        }
    }
    for (const auto& entry : impl_->targets) {
        if (entry->forgotten || entry->paused) {
            continue;
        }
        for (const auto& timer : entry->timers) {
            if (!timer->cancelled) {
                quiet = std::min(quiet, Impl::timeUntilDue(*timer));
            }
        }
    }
    // Frame time runs at the time scale; with time stopped nothing comes due.
    if (timeScale_ <= 0) {
        return quiet == 0 ? 0 : std::numeric_limits<double>::infinity();
    }
    return quiet / timeScale_;
}

void Scheduler::update(float dt) {
    dt *= timeScale_;
    Impl& impl = *impl_;
    ++impl.frame;
    impl.runMainThreadFunctions();
    impl.updating = true;
    impl.runUpdates(dt);
    impl.runTimers(dt);
    impl.updating = false;
    impl.sweep();
}

}  // namespace engine
