#pragma once

#include <string_view>

#include <rapidjson/document.h>

// More stages than a week can show and anyone can play in one.
inline constexpr unsigned kMaxStagesPerWeek = 100;

// Reads the weekly challenge list: a JSON array of weeks, each a JSON array of
// at most kMaxStagesPerWeek puzzle numbers (integers). Anything else — a week
// that is not an array, a number that is not an integer, a week too long — is
// malformed: false, and `doc` is left an empty array.
bool parseChallengesMetadata(std::string_view text, rapidjson::Document& doc);
