/*
 * Checks the whole list once while loading, so later readers can call Size and GetInt on its weeks
 * without testing types.
 */
#include "game/content/ChallengesMetadata.h"

#include <algorithm>

namespace {

bool isWellFormedWeek(const rapidjson::Value& week) {
    // An empty week passes and simply has 0 stages.
    return week.IsArray() && week.Size() <= kMaxStagesPerWeek &&
           std::ranges::all_of(week.GetArray(),
                               [](const rapidjson::Value& puzzle) { return puzzle.IsInt(); });
}

}  // namespace

bool parseChallengesMetadata(std::string_view text, rapidjson::Document& doc) {
    doc.Parse(text.data(), text.size());
    const bool wellFormed = !doc.HasParseError() && doc.IsArray() &&
                            std::ranges::all_of(doc.GetArray(), isWellFormedWeek);
    if (!wellFormed) {
        // One bad week discards the good ones too.
        doc.SetArray();
    }
    return wellFormed;
}
