// The time server's reply: any time the reader takes must give a week the
// game can count with (its start at or before the time, its end after it).
#include <cstdlib>

#include "game/content/ChallengeWeek.h"
#include "game/content/TimeServerReply.h"
#include "tests/fuzz/FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<int32_t> time = parseTimeServerReply(FuzzEnvironment::text(data, size));
    if (!time) {
        return 0;
    }
    const ChallengeWeek week = ChallengeWeek::at(*time, ChallengeWeek::referenceWeekStart());
    if (week.startTime > *time || week.endTime <= *time) {
        std::abort();
    }
    return 0;
}
