#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

inline constexpr unsigned int kRepeatForever = std::numeric_limits<unsigned int>::max() - 1;

// Drives every keyed timer and per-frame update of the game from the frame loop.
// Timers belong to a target (usually a Node, any pointer works) and die with it:
// a node's cleanup() unschedules everything of its own. Main thread only.
//
// Rules the game relies on:
// - A timer fires when its accumulated time reaches the interval; the callback
//   gets the elapsed time since the previous firing (or since scheduling, for
//   the first one, counting the delay). Leftover time carries over, so a 15 s
//   timer under 1/60 s frames fires every 15 s on average without drift.
// - repeat = number of firings after the first; kRepeatForever never ends.
// - The first firing comes after the delay when there is one, otherwise after
//   one interval. An interval of 0 fires once per frame.
// - Scheduling a key that is already scheduled on the target only changes its
//   interval (and repeat/delay); it does not add a second timer, does not
//   reset its accumulated time and keeps the first callback.
// - A timer's last firing unschedules it before its callback runs, so a
//   one-shot may schedule its own key again from its callback.
// - Unscheduling, also from inside a callback (its own or another's), takes
//   effect at once: an unscheduled timer never fires again, not even later in
//   the same frame.
// - Timers and updates scheduled while a frame runs start counting on the next.
// - Paused targets keep their timers but do not advance them. The `paused`
//   argument of schedule/scheduleUpdate only applies to a target the scheduler
//   does not know yet; unscheduleAllForTarget forgets the target altogether.
class Scheduler {
  public:
    using Callback = std::function<void(float elapsed)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void schedule(Callback callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(Callback callback, void* target, float interval, bool paused,
                  const std::string& key) {
        schedule(std::move(callback), target, interval, kRepeatForever, 0.0f, paused, key);
    }
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Per-frame updates; lower priority runs first, equal priority in order of
    // scheduling. `quietTime`, when given, tells how long from now the update
    // would do nothing (see getQuietTime); without it the update counts as
    // busy every frame.
    void scheduleUpdate(std::function<void(float)> update, void* target, int priority, bool paused,
                        std::function<double()> quietTime = {});
    void unscheduleUpdate(void* target);

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Runs a function on the main thread on the next frame. Safe to call from any
    // thread (worker completions come in this way).
    void performFunctionInMainThread(std::function<void()> function);
    // Called, on the posting thread, each time a function is queued: lets a
    // frame loop that sleeps wake up for it. Set it before other threads post.
    void setMainThreadWakeUp(std::function<void()> wakeUp);

    // Frame time from now in which no update, timer or queued function has
    // anything to do: 0 when the next frame has work, infinity when nothing
    // is scheduled at all. Paused targets do not count.
    [[nodiscard]] double getQuietTime() const;

    // Time scale applied to dt (1 = real time).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // One frame: main-thread functions first (as if between frames), then
    // updates, then timers.
    void update(float dt);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    float timeScale_ = 1.0f;
};

}  // namespace engine
