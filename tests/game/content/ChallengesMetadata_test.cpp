/*
 * Feeds texts to parseChallengesMetadata and checks both its verdict and the document it fills. A
 * list passes when the root is an array of arrays of integers, with at most kMaxStagesPerWeek in a
 * week; a number past 32 bits fails. After a rejected text the document must still be an array,
 * but an empty one, so nothing of a half-good list remains.
 */
#include "game/content/ChallengesMetadata.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Numbers run from 1: weekOf(3) gives "[1,2,3]" and weekOf(0) gives "[]".
std::string weekOf(unsigned stages) {
    std::string week = "[";
    for (unsigned i = 0; i < stages; ++i) {
        week += (i == 0 ? "" : ",") + std::to_string(i + 1);
    }
    return week + "]";
}

struct MetadataCase {
    const char* name;
    std::string text;
    bool wellFormed;
    unsigned weeks;
};

class ChallengesMetadataCase : public ::testing::TestWithParam<MetadataCase> {};

TEST_P(ChallengesMetadataCase, AcceptsOnlyArraysOfIntegerWeeks) {
    rapidjson::Document doc;
    EXPECT_EQ(parseChallengesMetadata(GetParam().text, doc), GetParam().wellFormed);
    // Size() may only be called on an array, so any other root has to end the test here.
    ASSERT_TRUE(doc.IsArray());
    EXPECT_EQ(doc.Size(), GetParam().weeks);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ChallengesMetadataCase,
    ::testing::Values(
        MetadataCase{"ThreeWeeks", "[[1, 2, 3], [4, 5], [6, 7, 8, 9]]", true, 3},
        MetadataCase{"NoWeeks", "[]", true, 0}, MetadataCase{"AnEmptyWeek", "[[1], []]", true, 2},
        MetadataCase{"LongestWeek", "[" + weekOf(kMaxStagesPerWeek) + "]", true, 1},
        MetadataCase{"WeekTooLong", "[" + weekOf(kMaxStagesPerWeek + 1) + "]", false, 0},
        MetadataCase{"WeekNotAnArray", "[[1, 2], 3]", false, 0},
        MetadataCase{"WeekAnObject", R"([[1], {"stages": [2]}])", false, 0},
        MetadataCase{"PuzzleAsText", R"([[1, "2"]])", false, 0},
        MetadataCase{"PuzzleFraction", "[[1, 2.5]]", false, 0},
        MetadataCase{"PuzzlePast32Bits", "[[4294967296]]", false, 0},
        MetadataCase{"PuzzleNull", "[[null]]", false, 0},
        MetadataCase{"RootAnObject", R"({"weeks": [[1]]})", false, 0},
        MetadataCase{"NotJson", "[[1, 2]", false, 0}, MetadataCase{"Empty", "", false, 0}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
