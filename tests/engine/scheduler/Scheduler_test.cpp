/*
 * Drives the scheduler with fixed frames of 1/60 second and checks which callbacks run, on which
 * frame and in what order. runFrames raises the frame counter before each update, and callbacks
 * store that counter, so a delay of 0.5 s shows up as frame 30. Timers are identified by a target
 * address together with a key, and per-frame updates by the target alone. Within a frame, queued
 * main-thread functions run first, then updates by priority, then timers. The last tests cover the
 * quiet time, which tells how long no work is due.
 */
#include "engine/scheduler/Scheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Runs frames and remembers on which frame (1-based) each firing happened.
class SchedulerTest : public ::testing::Test {
  protected:
    // The counter goes up first so that a callback running inside update sees the number of its
    // own frame, starting at 1.
    void runFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame_;
            scheduler_.update(kFrame);
        }
    }
    // The callback keeps a reference to the vector, so the vector must outlive every frame that
    // may still fire the timer.
    Scheduler::Callback recordInto(std::vector<int>& frames) {
        return [this, &frames](float) { frames.push_back(frame_); };
    }

    Scheduler scheduler_;
    int frame_ = 0;
    // Only the addresses of these two matter: they stand for the owners of timers, and their
    // values are not used.
    int target_ = 0;
    int otherTarget_ = 0;
};

struct TimerCase {
    const char* name;
    float interval;
    // Firings after the first one, so 2 means three firings in total and 0 a single one.
    unsigned int repeat;
    float delay;
    int framesToRun;
    std::vector<int> expectedFrames;
};

class TimerFiringTest : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerFiringTest, FiresOnTheFramesItsIntervalRepeatAndDelayGive) {
    const TimerCase& c = GetParam();
    std::vector<int> fired;
    scheduler_.schedule(recordInto(fired), &target_, c.interval, c.repeat, c.delay, false, "timer");
    runFrames(c.framesToRun);
    EXPECT_EQ(fired, c.expectedFrames);
}

// With a delay, the first firing comes when the delay ends; without one, after a full interval.
// DelayThenInterval thus gives 60, then 15 frames later 75 and 90. In the last case a frame of
// about 0.0167 s holds one interval of 0.01 s and leaves 0.0067 s; the second frame brings that to
// 0.0233 s, enough for two firings. An interval of zero fires once per frame instead of catching
// up.
INSTANTIATE_TEST_SUITE_P(
    Timers, TimerFiringTest,
    ::testing::Values(
        TimerCase{"OneShotAfterDelay", 0.0f, 0, 0.5f, 120, {30}},
        TimerCase{"OneShotWithoutDelayFiresNextFrame", 0.0f, 0, 0.0f, 10, {1}},
        TimerCase{
            "IntervalWithoutDelayFirstFiresAfterOneInterval", 0.5f, 2, 0.0f, 200, {30, 60, 90}},
        TimerCase{"DelayThenInterval", 0.25f, 2, 1.0f, 200, {60, 75, 90}},
        TimerCase{"ZeroIntervalFiresEveryFrame", 0.0f, 3, 0.0f, 10, {1, 2, 3, 4}},
        TimerCase{"FirstAfterSixThenEveryFive", 5.0f, kRepeatForever, 6.0f, 1000, {360, 660, 960}},
        TimerCase{"IntervalShorterThanFrameCatchesUp", 0.01f, 2, 0.0f, 10, {1, 2, 2}}),
    [](const ::testing::TestParamInfo<TimerCase>& param) { return std::string(param.param.name); });

TEST_F(SchedulerTest, FifteenSecondTimerRepeatedSevenMoreTimesFiresEightTimesWithoutDrift) {
    std::vector<int> fired;
    std::vector<float> elapsed;
    scheduler_.schedule(
        [&](float dt) {
            fired.push_back(frame_);
            elapsed.push_back(dt);
        },
        &target_, 15.0f, 7, 0.0f, false, "in_puzzle");
    // The eighth firing is due at 8 × 900 = 7200, and the frames up to 12000 would reveal a ninth.
    runFrames(60 * 200);

    EXPECT_EQ(fired, (std::vector<int>{900, 1800, 2700, 3600, 4500, 5400, 6300, 7200}));
    float total = 0;
    for (float dt : elapsed) {
        // A single firing can only land on a frame, so it may be off by up to one frame. The much
        // tighter bound on the total shows that such errors do not add up.
        EXPECT_NEAR(dt, 15.0f, kFrame);
        total += dt;
    }
    EXPECT_NEAR(total, 120.0f, 1e-3f);
    EXPECT_FALSE(scheduler_.isScheduled("in_puzzle", &target_));
}

TEST_F(SchedulerTest, CallbackGetsTheTimeSinceThePreviousFiringCountingTheDelay) {
    std::vector<float> elapsed;
    // The interval is not added to the delay: the first call comes after 1 s and reports that
    // whole second, the next one reports 0.5 s.
    scheduler_.schedule([&](float dt) { elapsed.push_back(dt); }, &target_, 0.5f, 1, 1.0f, false,
                        "timer");
    runFrames(200);
    EXPECT_THAT(elapsed, ::testing::ElementsAre(::testing::FloatNear(1.0f, 1e-4f),
                                                ::testing::FloatNear(0.5f, 1e-4f)));
}

TEST_F(SchedulerTest, OneShotIsNoLongerScheduledOnceItFired) {
    int calls = 0;
    scheduler_.schedule([&](float) { ++calls; }, &target_, 2.0f, 0, 0.0f, false,
                        "timeServerTimeout");
    // 2 s are 120 frames, so after 119 the timer is still pending and one more frame fires it.
    runFrames(119);
    EXPECT_TRUE(scheduler_.isScheduled("timeServerTimeout", &target_));
    runFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(scheduler_.isScheduled("timeServerTimeout", &target_));
    runFrames(600);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, SchedulingAPendingKeyAgainNeitherDuplicatesNorResetsIt) {
    std::vector<int> fired;
    scheduler_.schedule(recordInto(fired), &target_, 2.0f, 0, 0.0f, false, "timeServerTimeout");
    runFrames(60);
    // Halfway through the 120 frames. A reset would move the firing to 180, and a duplicate would
    // add a second entry.
    scheduler_.schedule(recordInto(fired), &target_, 2.0f, 0, 0.0f, false, "timeServerTimeout");
    runFrames(600);
    EXPECT_EQ(fired, std::vector<int>{120});
}

TEST_F(SchedulerTest, SchedulingAPendingKeyAgainTakesTheNewInterval) {
    std::vector<int> fired;
    scheduler_.schedule(recordInto(fired), &target_, 1.0f, kRepeatForever, 0.0f, false, "tick");
    runFrames(30);
    // 30 frames are already counted, so 90 more complete the new interval at 120. Starting from
    // zero would give 150.
    scheduler_.schedule(recordInto(fired), &target_, 2.0f, kRepeatForever, 0.0f, false, "tick");
    runFrames(300);
    // The half second already counted stays; from then on every 2 s.
    EXPECT_EQ(fired, (std::vector<int>{120, 240}));
}

TEST_F(SchedulerTest, SchedulingInTheSameFrameAgainTakesTheLatestDelay) {
    std::vector<int> fired;
    scheduler_.schedule(recordInto(fired), &target_, 0.0f, 0, 0.4f, false, "sound_delay");
    // No frame has run since the first call, so the later delay replaces it: 0.6 s is frame 36,
    // and nothing fires at frame 24.
    scheduler_.schedule(recordInto(fired), &target_, 0.0f, 0, 0.6f, false, "sound_delay");
    runFrames(100);
    EXPECT_EQ(fired, std::vector<int>{36});
}

// Both timers are due at frame 60. The first target was scheduled earlier and fires earlier, so
// its callback removes the second timer just before that one's turn.
TEST_F(SchedulerTest, UnschedulingFromACallbackStopsTheOtherTimerInTheSameFrame) {
    std::vector<int> firstFired;
    std::vector<int> secondFired;
    scheduler_.schedule(
        [&](float) {
            firstFired.push_back(frame_);
            scheduler_.unschedule("second", &otherTarget_);
        },
        &target_, 1.0f, kRepeatForever, 0.0f, false, "first");
    scheduler_.schedule(recordInto(secondFired), &otherTarget_, 1.0f, kRepeatForever, 0.0f, false,
                        "second");
    runFrames(180);
    EXPECT_EQ(firstFired, (std::vector<int>{60, 120, 180}));
    EXPECT_TRUE(secondFired.empty());
    EXPECT_FALSE(scheduler_.isScheduled("second", &otherTarget_));
}

TEST_F(SchedulerTest, TimerUnschedulingItselfNeverFiresAgainEvenWhenItWouldCatchUp) {
    int calls = 0;
    // A frame holds about 16 intervals of 0.001 s, so the catch-up has to check after each call
    // whether the timer was removed, or the count would exceed 1 within the first frame.
    scheduler_.schedule(
        [&](float) {
            ++calls;
            scheduler_.unscheduleAllForTarget(&target_);
        },
        &target_, 0.001f, kRepeatForever, 0.0f, false, "fast");
    runFrames(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, OneShotCanScheduleItsOwnKeyAgainFromItsCallback) {
    std::vector<int> fired;
    // The function captures itself by reference, so it is declared as a named std::function that
    // lives as long as the frames run.
    std::function<void(float)> shake = [&](float) {
        fired.push_back(frame_);
        scheduler_.schedule(shake, &target_, 0.0f, 0, 10.0f, false, "hint_shake");
    };
    scheduler_.schedule(shake, &target_, 0.0f, 0, 10.0f, false, "hint_shake");
    // 35 s are 2100 frames: three firings 600 frames apart, with the fourth still pending for
    // 2400. The finished one-shot must not block or remove the timer its callback has just added
    // under the same key.
    runFrames(60 * 35);
    EXPECT_EQ(fired, (std::vector<int>{600, 1200, 1800}));
    EXPECT_TRUE(scheduler_.isScheduled("hint_shake", &target_));
}

TEST_F(SchedulerTest, TimerScheduledDuringAFrameStartsCountingOnTheNextFrame) {
    std::vector<int> fired;
    scheduler_.schedule(
        [&](float) {
            scheduler_.schedule(recordInto(fired), &otherTarget_, 0.0f, 0, 0.0f, false, "later");
        },
        &target_, 0.0f, 0, 0.0f, false, "first");
    runFrames(5);
    // The new timer is added during frame 1 while timers are being run, and it has no delay, yet
    // it waits for frame 2.
    EXPECT_EQ(fired, std::vector<int>{2});
}

TEST_F(SchedulerTest, PausedTargetKeepsItsTimersWithoutAdvancingThem) {
    std::vector<int> fired;
    std::vector<int> otherFired;
    scheduler_.schedule(recordInto(fired), &target_, 1.0f, kRepeatForever, 0.0f, false, "tick");
    // Both targets use the key "tick", which shows that a key belongs to its target and that
    // pausing one leaves the other running.
    scheduler_.schedule(recordInto(otherFired), &otherTarget_, 1.0f, 0, 0.0f, false, "tick");
    runFrames(30);
    scheduler_.pauseTarget(&target_);
    EXPECT_TRUE(scheduler_.isTargetPaused(&target_));
    runFrames(300);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(otherFired, std::vector<int>{60});
    EXPECT_TRUE(scheduler_.isScheduled("tick", &target_));
    scheduler_.resumeTarget(&target_);
    runFrames(60);
    // Half a second was counted before the pause.
    EXPECT_EQ(fired, std::vector<int>{360});
}

TEST_F(SchedulerTest, TargetScheduledPausedWaitsForResume) {
    std::vector<int> fired;
    // The sixth argument starts the target paused, so the 10 frames that follow do not count.
    scheduler_.schedule(recordInto(fired), &target_, 0.0f, 0, 0.0f, true, "once");
    runFrames(10);
    EXPECT_TRUE(fired.empty());
    scheduler_.resumeTarget(&target_);
    runFrames(1);
    EXPECT_EQ(fired, std::vector<int>{11});
}

TEST_F(SchedulerTest, PerFrameUpdatesRunByPriorityThenOrderOfSchedulingAndSkipPausedTargets) {
    std::vector<std::string> calls;
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
    scheduler_.scheduleUpdate([&](float) { calls.push_back("a"); }, &a, 0, false);
    scheduler_.scheduleUpdate([&](float) { calls.push_back("b"); }, &b, -10, false);
    scheduler_.scheduleUpdate([&](float) { calls.push_back("c"); }, &c, 0, false);
    scheduler_.scheduleUpdate([&](float) { calls.push_back("d"); }, &d, 5, false);
    runFrames(1);
    // Lower priorities run first, here -10 before 0 before 5, and equal ones keep their order of
    // scheduling.
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a", "c", "d"}));

    calls.clear();
    scheduler_.pauseTarget(&c);
    scheduler_.unscheduleUpdate(&b);
    runFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "d"}));
}

TEST_F(SchedulerTest, UpdatesRunBeforeTimersAndGetTheScaledFrameTime) {
    std::vector<std::string> calls;
    float updateDt = 0;
    // The timer is scheduled before the update on purpose, so the order seen below cannot come
    // from the order of the calls.
    scheduler_.schedule([&](float) { calls.push_back("timer"); }, &target_, 0.0f, 0, 0.0f, false,
                        "t");
    scheduler_.scheduleUpdate(
        [&](float dt) {
            calls.push_back("update");
            updateDt = dt;
        },
        &otherTarget_, 0, false);
    scheduler_.setTimeScale(2.0f);
    runFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "timer"}));
    EXPECT_FLOAT_EQ(updateDt, 2 * kFrame);
}

TEST_F(SchedulerTest, MainThreadFunctionsFromAnotherThreadRunInOrderAtTheStartOfTheNextFrame) {
    std::vector<int> order;
    scheduler_.scheduleUpdate([&](float) { order.push_back(-1); }, &target_, 0, false);
    std::thread worker([&] {
        for (int i = 0; i < 1000; ++i) {
            scheduler_.performFunctionInMainThread([&order, i] { order.push_back(i); });
        }
    });
    // Joining first means that all functions are queued before the frame runs and that no two
    // threads touch the vector at once. It is still empty then, so nothing ran on the worker.
    worker.join();
    EXPECT_TRUE(order.empty());
    runFrames(1);
    ASSERT_EQ(order.size(), 1001u);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(order[i], i);
    }
    // The update added -1 after the 1000 functions, so the whole queue was emptied before updates
    // began.
    EXPECT_EQ(order.back(), -1);
}

TEST_F(SchedulerTest, TargetsFireInTheOrderTheyWereScheduledAsTheyComeAndGo) {
    int targets[10] = {};
    std::vector<int> fired;
    const auto scheduleOn = [&](int i) {
        // The index is captured by value because the callback runs long after this call has
        // returned.
        scheduler_.schedule([&fired, i](float) { fired.push_back(i); }, &targets[i], 1.0f,
                            kRepeatForever, 0.0f, false, "tick");
    };
    for (int i = 0; i < 10; ++i) {
        scheduleOn(i);
    }
    for (int i = 0; i < 6; ++i) {
        scheduler_.unscheduleAllForTarget(&targets[i]);
    }
    // A target that comes back joins at the end and does not regain its old place between 1 and 3.
    scheduleOn(2);
    runFrames(60);
    EXPECT_EQ(fired, (std::vector<int>{6, 7, 8, 9, 2}));
}

TEST_F(SchedulerTest, UnscheduleAllForTargetDropsItsTimersAndUpdate) {
    int calls = 0;
    scheduler_.schedule([&](float) { ++calls; }, &target_, 0.0f, kRepeatForever, 0.0f, false, "a");
    scheduler_.schedule([&](float) { ++calls; }, &target_, 1.0f, kRepeatForever, 0.0f, false, "b");
    scheduler_.scheduleUpdate([&](float) { ++calls; }, &target_, 0, false);
    scheduler_.unscheduleAllForTarget(&target_);
    runFrames(120);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(scheduler_.isScheduled("a", &target_));
    EXPECT_FALSE(scheduler_.isScheduled("b", &target_));
}

TEST_F(SchedulerTest, QuietTimeRunsToTheNextTimerAndItsDelayAndIgnoresPausedTargets) {
    EXPECT_EQ(scheduler_.getQuietTime(), std::numeric_limits<double>::infinity());
    scheduler_.schedule([](float) {}, &target_, 2.0f, kRepeatForever, 0.5f, false, "delayed");
    // This interval is shorter than the other timer's delay and would decide the result if paused
    // targets counted.
    scheduler_.schedule([](float) {}, &otherTarget_, 0.3f, false, "paused");
    scheduler_.pauseTarget(&otherTarget_);
    EXPECT_DOUBLE_EQ(scheduler_.getQuietTime(), 0.5);
    runFrames(15);
    EXPECT_NEAR(scheduler_.getQuietTime(), 0.25, 1e-6);
    runFrames(15);  // the delay is over: the interval counts now
    EXPECT_NEAR(scheduler_.getQuietTime(), 2.0, 1e-6);
    scheduler_.setTimeScale(0.5f);
    // At half speed, 2 s of scheduler time take 4 s of frame time to pass.
    EXPECT_NEAR(scheduler_.getQuietTime(), 4.0, 1e-6) << "in frame time";
}

TEST_F(SchedulerTest, UpdatesAndQueuedFunctionsKeepTheNextFrameBusy) {
    scheduler_.schedule([](float) {}, &target_, 1.0f, false, "timer");
    // The optional last argument reports how long the update has nothing to do. Its 0.4 s is less
    // than the timer's 1 s, so it decides the result.
    scheduler_.scheduleUpdate([](float) {}, &otherTarget_, 0, false, [] { return 0.4; });
    EXPECT_DOUBLE_EQ(scheduler_.getQuietTime(), 0.4) << "an update that says when it is busy";
    scheduler_.scheduleUpdate([](float) {}, &target_, 0, false);
    EXPECT_EQ(scheduler_.getQuietTime(), 0.0) << "an update busy every frame";
    scheduler_.unscheduleUpdate(&target_);
    scheduler_.unscheduleUpdate(&otherTarget_);

    int wakeUps = 0;
    scheduler_.setMainThreadWakeUp([&wakeUps] { ++wakeUps; });
    // The thread is joined at once, so the counter can be read without a race.
    std::thread([this] { scheduler_.performFunctionInMainThread([] {}); }).join();
    EXPECT_EQ(wakeUps, 1);
    EXPECT_EQ(scheduler_.getQuietTime(), 0.0) << "a function waits for the main thread";
    runFrames(1);
    // Exactly one frame has passed for the timer, and the queued function has run and no longer
    // forces the quiet time to 0.
    EXPECT_NEAR(scheduler_.getQuietTime(), 1.0 - kFrame, 1e-6);
}

}  // namespace
}  // namespace engine
