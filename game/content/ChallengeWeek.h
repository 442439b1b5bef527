#pragma once

#include <cstdint>

// The challenge week that holds a moment: from a Wednesday 00:00 to the next
// Wednesday 00:00, local time, numbered from the week that holds a reference
// moment (week 0; earlier weeks are negative). Weeks are counted between
// calendar dates, so a daylight-saving change inside a week moves neither its
// number nor its ends: the number changes only at a local Wednesday 00:00.
// Reads the process's local time zone.
struct ChallengeWeek {
    int index = 0;
    int64_t startTime = 0;  // seconds since 1970: this week's Wednesday 00:00
    int64_t endTime = 0;    // the next Wednesday 00:00 (604800 s later but in weeks
                            // with a daylight-saving change)

    static ChallengeWeek at(int64_t epochSeconds, int64_t referenceSeconds);
    // The start of week 0: local 2018-07-11 00:00:00, a Wednesday, read with
    // daylight saving marked as not in effect.
    static int64_t referenceWeekStart();
};
