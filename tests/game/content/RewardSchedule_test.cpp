/*
 * Checks how RewardSchedule reads its four numbers, first stage, interval, min and max, and which
 * stages it then rewards. apply() works on an existing object, so successive calls show which
 * texts replace the schedule, keep it or switch it off.
 */
#include "game/content/RewardSchedule.h"

#include <gtest/gtest.h>

namespace {

TEST(RewardSchedule, ParsesFourItemsLikeAtoi) {
    RewardSchedule schedule;
    schedule.apply("0,5,2,10");
    EXPECT_EQ(schedule.firstStage, 0);
    EXPECT_EQ(schedule.interval, 5);
    EXPECT_EQ(schedule.min, 2);
    EXPECT_EQ(schedule.max, 10);
    schedule.apply(
        "3x,,7 ,9,");  // leading digits; an empty item is 0; a trailing comma adds nothing
    EXPECT_EQ(schedule.firstStage, 3);
    EXPECT_EQ(schedule.interval, 0);
    EXPECT_EQ(schedule.min, 7);
    EXPECT_EQ(schedule.max, 9);
}

TEST(RewardSchedule, OtherItemCountsKeepTheScheduleAndEmptyTextSwitchesItOff) {
    RewardSchedule schedule;
    schedule.apply("0,5,2,10");
    schedule.apply("0,5,2");
    schedule.apply("1,2,3,4,5");
    EXPECT_EQ(schedule.interval, 5);
    EXPECT_EQ(schedule.max, 10);
    schedule.apply("");
    EXPECT_EQ(schedule.interval, 0);
    // Stage 4 was rewarded under "0,5,2,10"; with interval 0 no reward is due.
    EXPECT_FALSE(schedule.isRewardStage(4));
}

TEST(RewardSchedule, StagesOnTheScheduleCountFromTheFirstStage) {
    // A stage is expected to be rewarded when stage + 1 - firstStage is a multiple of the
    // interval: 2 + 1 - 3 = 0 for "3,3,1,1", and 0 + 1 + 4 = 5 for "-4,5,1,1".
    const struct {
        const char* text;
        int stage;
        bool reward;
    } cases[] = {{"0,5,2,10", 3, false},  {"0,5,2,10", 4, true}, {"0,5,2,10", 9, true},
                 {"0,5,2,10", 10, false}, {"0,3,5,10", 2, true}, {"0,3,5,10", 1, false},
                 {"3,3,1,1", 2, true},    {"3,3,1,1", 0, false}, {"-4,5,1,1", 0, true}};
    for (const auto& c : cases) {
        RewardSchedule schedule;
        schedule.apply(c.text);
        EXPECT_EQ(schedule.isRewardStage(c.stage), c.reward) << c.text << " stage " << c.stage;
    }
}

}  // namespace
