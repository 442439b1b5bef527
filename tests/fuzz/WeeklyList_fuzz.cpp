// The weekly challenge list reader: whatever it accepts is a list of weeks,
// each of at most kMaxStagesPerWeek integer puzzle numbers, as the challenges
// screen and the puzzle lookup rely on; whatever it refuses leaves no weeks.
#include <rapidjson/document.h>

#include <cstdlib>

#include "game/content/ChallengesMetadata.h"
#include "tests/fuzz/FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rapidjson::Document weeks;
    if (!parseChallengesMetadata(FuzzEnvironment::text(data, size), weeks)) {
        if (!weeks.IsArray() || !weeks.Empty()) {
            std::abort();
        }
        return 0;
    }
    if (!weeks.IsArray()) {
        std::abort();
    }
    for (const auto& week : weeks.GetArray()) {
        if (!week.IsArray() || week.Size() > kMaxStagesPerWeek) {
            std::abort();
        }
        for (const auto& puzzle : week.GetArray()) {
            if (!puzzle.IsInt()) {
                std::abort();
            }
        }
    }
    return 0;
}
