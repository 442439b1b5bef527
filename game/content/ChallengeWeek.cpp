#include "game/content/ChallengeWeek.h"

#include <ctime>

namespace {

constexpr int kDaysPerWeek = 7;
constexpr int kWednesday = 3;

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

std::tm localTime(int64_t epochSeconds) {
    const auto time = std::time_t(epochSeconds);
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

int daysSinceWednesday(const std::tm& local) {
    return (local.tm_wday - kWednesday + kDaysPerWeek) % kDaysPerWeek;
}

// The day number of the Wednesday that begins the local week of `local`.
int64_t wednesdayOf(const std::tm& local) {
    return daysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) -
           daysSinceWednesday(local);
}

// Local 00:00 of the day `days` after `date`'s day, whatever the offset then.
int64_t localMidnight(std::tm date, int days) {
    date.tm_mday += days;
    date.tm_hour = 0;
    date.tm_min = 0;
    date.tm_sec = 0;
    date.tm_isdst = -1;
    return int64_t(std::mktime(&date));
}

}  // namespace

ChallengeWeek ChallengeWeek::at(int64_t epochSeconds, int64_t referenceSeconds) {
    const std::tm local = localTime(epochSeconds);
    const int sinceWednesday = daysSinceWednesday(local);
    // Both days are Wednesdays, so the division is exact.
    const int64_t weeks =
        (wednesdayOf(local) - wednesdayOf(localTime(referenceSeconds))) / kDaysPerWeek;

    ChallengeWeek week;
    week.index = int(weeks);
    week.startTime = localMidnight(local, -sinceWednesday);
    week.endTime = localMidnight(local, kDaysPerWeek - sinceWednesday);
    return week;
}

int64_t ChallengeWeek::referenceWeekStart() {
    std::tm reference{};
    reference.tm_year = 2018 - 1900;
    reference.tm_mon = 6;
    reference.tm_mday = 11;
    reference.tm_isdst = 0;
    return int64_t(std::mktime(&reference));
}
