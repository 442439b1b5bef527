#pragma once

#include <string_view>

#include <rapidjson/document.h>

#include "game/content/ContentLimits.h"

// A week's list is shown and played like a level's stages, with the same limit.
inline constexpr unsigned kMaxStagesPerWeek = kMaxStagesPerLevel;

// Reads the weekly challenge list: a JSON array of weeks, each a JSON array of
// at most kMaxStagesPerWeek puzzle numbers (integers). Anything else — a week
// that is not an array, a number that is not an integer, a week too long — is
// malformed: false, and `doc` is left an empty array.
bool parseChallengesMetadata(std::string_view text, rapidjson::Document& doc);
