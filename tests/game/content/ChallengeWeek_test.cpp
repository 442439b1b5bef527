#include "game/content/ChallengeWeek.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "tests/game/ScopedTimeZone.h"

namespace {

std::tm localTime(int64_t seconds) {
    const auto time = std::time_t(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

bool isLocalWednesdayMidnight(int64_t seconds) {
    const std::tm local = localTime(seconds);
    return local.tm_wday == 3 && local.tm_hour == 0 && local.tm_min == 0 && local.tm_sec == 0;
}

struct WeekCase {
    const char* name;
    const char* zone;
    int64_t moment;
    int index;
    int64_t start;
    int64_t end;
};

class ChallengeWeekAt : public ::testing::TestWithParam<WeekCase> {};

// Noon on the Sundays of the 2027 changes and a week away from them. Berlin
// changes on 28 March and 31 October, New York on 14 March and 7 November; a
// week with a change is an hour shorter or longer.
TEST_P(ChallengeWeekAt, NumbersTheWeekAndFindsItsLocalWednesdays) {
    const WeekCase& test = GetParam();
    const ScopedTimeZone zone(test.zone);
    const ChallengeWeek week = ChallengeWeek::at(test.moment, ChallengeWeek::referenceWeekStart());
    EXPECT_EQ(week.index, test.index);
    EXPECT_EQ(week.startTime, test.start);
    EXPECT_EQ(week.endTime, test.end);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, ChallengeWeekAt,
    ::testing::Values(
        WeekCase{"UtcTuesdayLate", "UTC", 1797983970, 440, 1797379200, 1797984000},
        WeekCase{"UtcFirstSecond", "UTC", 0, -2532, -86400, 518400},
        WeekCase{"BerlinSpring", "Europe/Berlin", 1806228000, 454, 1805842800, 1806444000},
        WeekCase{"BerlinWinter", "Europe/Berlin", 1805022000, 452, 1804633200, 1805238000},
        WeekCase{"BerlinAutumn", "Europe/Berlin", 1824980400, 485, 1824588000, 1825196400},
        WeekCase{"NewYorkSpring", "America/New_York", 1805040000, 452, 1804654800, 1805256000},
        WeekCase{"NewYorkSummer", "America/New_York", 1806249600, 454, 1805860800, 1806465600},
        WeekCase{"NewYorkAutumn", "America/New_York", 1825606800, 486, 1825214400, 1825822800}),
    [](const auto& test) { return std::string(test.param.name); });

class ChallengeWeekAcrossChanges : public ::testing::TestWithParam<const char*> {};

// Every quarter of an hour through March, April, October and November 2027:
// the moment lies in its week, both ends are local Wednesday midnights, and the
// number grows by one exactly when the moment passes the week's end.
TEST_P(ChallengeWeekAcrossChanges, TheWeekChangesOnlyAtALocalWednesdayMidnight) {
    const ScopedTimeZone zone(GetParam());
    const int64_t reference = ChallengeWeek::referenceWeekStart();
    constexpr int64_t kStep = int64_t(15) * 60;
    constexpr int64_t kDays60 = int64_t(60) * 86400;
    for (const int64_t from :
         {int64_t(1803938400), int64_t(1822428000)}) {  // early March, early October
        ChallengeWeek last = ChallengeWeek::at(from, reference);
        for (int64_t t = from; t < from + kDays60; t += kStep) {
            const ChallengeWeek week = ChallengeWeek::at(t, reference);
            ASSERT_LE(week.startTime, t) << t;
            ASSERT_LT(t, week.endTime) << t;
            ASSERT_TRUE(isLocalWednesdayMidnight(week.startTime)) << t;
            ASSERT_TRUE(isLocalWednesdayMidnight(week.endTime)) << t;
            const int64_t length = week.endTime - week.startTime;
            ASSERT_TRUE(length == 604800 || length == 604800 - 3600 || length == 604800 + 3600)
                << t;
            if (t >= last.endTime) {
                ASSERT_EQ(week.index, last.index + 1) << t;
                ASSERT_EQ(week.startTime, last.endTime) << t;
            } else {
                ASSERT_EQ(week.index, last.index) << t;
            }
            last = week;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, ChallengeWeekAcrossChanges,
                         ::testing::Values("Europe/Berlin", "America/New_York", "UTC",
                                           "Australia/Sydney"));

}  // namespace
