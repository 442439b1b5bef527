/*
 * Checks a clock that tests move by hand, both directly and installed as the global wall or
 * monotonic clock. One VirtualClock carries two readings: a time of day that can be set, and a
 * monotonic time that starts at zero and only follows the advances.
 */
#include "engine/backend/headless/VirtualClock.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(VirtualClock, MovesOnlyWhenAdvanced) {
    VirtualClock clock(1'531'267'200'000);
    EXPECT_EQ(clock.nowMs(), 1'531'267'200'000);
    clock.advanceMs(250);
    EXPECT_EQ(clock.nowMs(), 1'531'267'200'250);
    clock.setNowMs(5);
    EXPECT_EQ(clock.nowMs(), 5);
}

TEST(VirtualClock, FramesAddUpWithoutDrift) {
    VirtualClock clock;
    for (int frame = 1; frame <= 60 * 60; ++frame) {
        clock.advanceSeconds(1.0 / 60.0);
        if (frame % 60 == 0) {
            // Adding a truncated 16 ms a frame would give 960 here after the first second;
            // fractions have to be carried over.
            ASSERT_EQ(clock.nowMs(), frame / 60 * 1000) << "after frame " << frame;
        }
    }
    clock.advanceSeconds(1.0 / 60.0);
    EXPECT_EQ(clock.nowMs(), 60'016);
}

TEST(VirtualClock, BecomesTheWallClockWhenSet) {
    VirtualClock clock(42);
    setWallClock(&clock);
    EXPECT_EQ(wallClock().nowMs(), 42);
    // Null brings the system clock back, and must be set before the local clock goes out of scope.
    setWallClock(nullptr);
    EXPECT_GT(wallClock().nowMs(), 1'500'000'000'000);
}

TEST(VirtualClock, SettingTheTimeOfDayLeavesTheMonotonicClockAlone) {
    VirtualClock clock(1'000'000);
    const MonotonicClock& monotonic = clock.monotonic();
    clock.advanceSeconds(1.5);
    clock.advanceMs(500);
    EXPECT_EQ(monotonic.nowMs(), 2000);
    clock.setNowMs(10);  // the user turns the clock back
    EXPECT_EQ(clock.nowMs(), 10);
    EXPECT_EQ(monotonic.nowMs(), 2000);
    clock.advanceSeconds(1.0 / 60.0);
    // 10 + 16.67 shows as 26, and 2000 + 16.67 as 2016.
    EXPECT_EQ(clock.nowMs(), 26);
    EXPECT_EQ(monotonic.nowMs(), 2016);
}

TEST(VirtualClock, BecomesTheMonotonicClockWhenSet) {
    VirtualClock clock(42);
    clock.advanceMs(7);
    setMonotonicClock(&clock.monotonic());
    EXPECT_EQ(monotonicClock().nowMs(), 7);
    setMonotonicClock(nullptr);
    const int64_t first = monotonicClock().nowMs();
    EXPECT_GE(monotonicClock().nowMs(), first);
    EXPECT_NE(dynamic_cast<SystemMonotonicClock*>(&monotonicClock()), nullptr);
}

}  // namespace
}  // namespace engine
