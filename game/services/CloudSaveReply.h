#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// A level and a stage of saved progress: the last unlocked level and, inside
// it, the first stage not yet completed.
struct SavedLevel {
    int level = 0;
    int stage = 0;
    bool operator==(const SavedLevel&) const = default;
};

// The cloud-save server's reply to a read, as far as the merge uses it. The
// reply comes from outside, so each member is kept only when it has the type
// and range the game can take; a member that has not is as good as absent:
// - "forceUpdateProgress": true or false;
// - "lastUpdatedtime": a string of 1 to 19 decimal digits;
// - "coins": an integer from 0 to 2^31 − 1;
// - "lvl": an array of exactly two integers naming a stage of the campaign, or
//   the state the game keeps once every level is done (one past the last
//   level, stage 0).
struct CloudSaveReply {
    // False for {}: the server holds nothing for the player.
    bool hasMembers = false;
    std::optional<bool> forceUpdateProgress;
    std::optional<uint64_t> lastUpdatedTime;
    // The digits of "lastUpdatedtime" as the server sent them.
    std::string lastUpdatedTimeText;
    std::optional<int> coins;
    std::optional<SavedLevel> lvl;
};

// The reply read from `body`; nothing when the body is not a JSON object.
// `stagesPerLevel`: the stage count of each level of the campaign, in order.
std::optional<CloudSaveReply> parseCloudSaveReply(std::string_view body,
                                                  std::span<const int> stagesPerLevel);

// Whether the game could have stored this progress with this campaign: a
// stage that exists, or one past the last level with stage 0.
bool isCampaignProgress(const SavedLevel& saved, std::span<const int> stagesPerLevel);
