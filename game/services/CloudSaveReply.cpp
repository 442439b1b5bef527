/*
 * Turns the text of a server reply into a CloudSaveReply. parseCloudSaveReply parses the body once
 * and then tests each member by itself, so one bad member costs none of the others. The level pair
 * must also pass isCampaignProgress, which holds it against the stage counts given by the caller.
 */
#include "game/services/CloudSaveReply.h"

#include <rapidjson/document.h>

#include "game/content/TimeStamp.h"

namespace {

// The result points into the document and lives no longer than it does. Null for an absent name
// lets the caller test presence and type in one condition.
const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    const auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

}  // namespace

bool isCampaignProgress(const SavedLevel& saved, std::span<const int> stagesPerLevel) {
    const auto levels = int(stagesPerLevel.size());
    if (saved.level >= 0 && saved.level < levels) {
        // The level is checked first, which makes the index valid. With stage counts {3, 5}, level
        // 1 stage 4 passes, level 1 stage 5 does not, and level 2 stage 0 is accepted below.
        return saved.stage >= 0 && saved.stage < stagesPerLevel[size_t(saved.level)];
    }
    // Completing the last stage of the last level leaves this state.
    return levels > 0 && saved.level == levels && saved.stage == 0;
}

std::optional<CloudSaveReply> parseCloudSaveReply(std::string_view body,
                                                  std::span<const int> stagesPerLevel) {
    rapidjson::Document doc;
    // Iterative, so that deeply nested garbage cannot use up the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(body.data(), body.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        return std::nullopt;
    }
    CloudSaveReply reply;
    // Set before the members are judged: {"coins":-1} gives true here although coins stays empty.
    reply.hasMembers = !doc.ObjectEmpty();

    if (const rapidjson::Value* force = member(doc, "forceUpdateProgress");
        force != nullptr && force->IsBool()) {
        reply.forceUpdateProgress = force->GetBool();
    }
    if (const rapidjson::Value* time = member(doc, "lastUpdatedtime");
        time != nullptr && time->IsString()) {
        const std::string_view text(time->GetString(), time->GetStringLength());
        if (const std::optional<uint64_t> value = parseTimeStamp(text)) {
            reply.lastUpdatedTime = value;
            reply.lastUpdatedTimeText = text;
        }
    }
    if (const rapidjson::Value* coins = member(doc, "coins");
        coins != nullptr && coins->IsInt() && coins->GetInt() >= 0) {
        reply.coins = coins->GetInt();
    }
    if (const rapidjson::Value* lvl = member(doc, "lvl"); lvl != nullptr && lvl->IsArray() &&
                                                          lvl->Size() == 2 && (*lvl)[0].IsInt() &&
                                                          (*lvl)[1].IsInt()) {
        const SavedLevel saved{(*lvl)[0].GetInt(), (*lvl)[1].GetInt()};
        if (isCampaignProgress(saved, stagesPerLevel)) {
            reply.lvl = saved;
        }
    }
    return reply;
}
