/*
 * Checks how LevelManager turns levels.json into a campaign, numbers its stages, moves the last
 * unlocked stage forward and keeps count of bee coins. A test writes the JSON first and then asks
 * for the singleton; one that loads several texts destroys the old instance before each. Level and
 * stage indexes start at 0, while global stage numbers start at 1 and run on across levels.
 * Failures to load show up as message boxes on the platform object and as a campaign of no levels.
 */
#include "game/content/LevelManager.h"

#include "game/content/ContentLimits.h"
#include "game/content/PuzzleManager.h"
#include "tests/game/ServiceTest.h"

namespace {

class LevelManagerTest : public ServiceTest {
  protected:
    // The file has to be in place before getInstance(), which may be the call that creates the
    // manager and loads it.
    LevelManager* levelsOf(const std::string& json) {
        writeFixture("puzzleFiles/levels.json", json);
        return LevelManager::getInstance();
    }
    // Levels of 3 and 4 stages.
    LevelManager* small() { return levelsOf(R"([{"stages_count": 3}, {"stages_count": 4}])"); }
};

TEST_F(LevelManagerTest, GlobalStageNumbersCountAcrossLevels) {
    LevelManager* levels = small();
    EXPECT_EQ(levels->getTotalLevelsCount(), 2);
    EXPECT_EQ(levels->getTotalStagesCount(1), 4);
    // Index 2 is one past the last level and counts as having no stages.
    EXPECT_EQ(levels->getTotalStagesCount(2), 0);
    EXPECT_EQ(levels->globalStageNumber(0, 0), 1);
    // Three stages of level 0 come first, then indexes 0 to 2 of level 1: 3 + 2 + 1 = 6.
    EXPECT_EQ(levels->globalStageNumber(1, 2), 6);
    // The global number names the puzzle file, so parseLevelFile(1, 2) has to open set/6.json. The
    // final 0 is the grid type and does not appear among the rows.
    writeFixture("puzzleFiles/set/6.json", "[[6, 6], 0]");
    ASSERT_TRUE(levels->parseLevelFile(1, 2));
    EXPECT_EQ(PuzzleManager::getInstance()->getStageData(), (PuzzleManager::Rows{{6, 6}}));
}

TEST_F(LevelManagerTest, OddStageCountsCountAsZero) {
    LevelManager* levels = levelsOf(
        R"([{"stages_count": 3}, {}, {"stages_count": -2}, {"stages_count": "5"}, 4, {"stages_count": 2}])");
    // Entries with a bad count, even the bare 4, remain levels, so the ones after them keep their
    // indexes.
    EXPECT_EQ(levels->getTotalLevelsCount(), 6);
    for (int level : {1, 2, 3, 4}) {
        EXPECT_EQ(levels->getTotalStagesCount(level), 0) << level;
    }
    // Only level 0 adds to the sum: 3 + 0 + 0 + 0 + 0, plus 1 for the first stage of level 5.
    EXPECT_EQ(levels->globalStageNumber(5, 0), 4);
}

TEST_F(LevelManagerTest, MissingOrMalformedMetadataIsReportedAndLeavesAnEmptyCampaign) {
    const struct {
        const char* content;
        const char* message;
    } cases[] = {{nullptr, "Levels Metadata: file not exist"},
                 {"[{\"stages_count\": 3}", "Levels Metadata: incorrect data format"},
                 {"{\"stages_count\": 3}", "Levels Metadata: incorrect data format"}};
    for (const auto& c : cases) {
        LevelManager::destroyInstance();
        // Clears away the file of the previous case, and gives the null case its missing file.
        std::filesystem::remove_all(root / "fixtures" / "puzzleFiles");
        if (c.content) {
            writeFixture("puzzleFiles/levels.json", c.content);
        }
        engine::FileUtils::getInstance()->setSearchPaths({(root / "fixtures").string()});
        LevelManager* levels = LevelManager::getInstance();
        EXPECT_EQ(levels->getTotalLevelsCount(), 0);
        // Stage 4 would be rewarded by the default schedule, so the answer is false here because
        // level 0 does not exist.
        EXPECT_FALSE(levels->isStageContainsBeeCoins(0, 4));
        // back() on an empty list is undefined, hence ASSERT rather than EXPECT.
        ASSERT_FALSE(platform->messageBoxes().empty());
        EXPECT_EQ(platform->messageBoxes().back().message, c.message);
    }
}

// n levels of `stages` stages each.
std::string levelsText(int levels, int stages) {
    std::string text = "[";
    for (int i = 0; i < levels; ++i) {
        // The separator goes before each level but the first: levelsText(2, 3) gives
        // [{"stages_count": 3}, {"stages_count": 3}].
        text += (i ? ", " : "") + std::string("{\"stages_count\": ") + std::to_string(stages) + "}";
    }
    return text + "]";
}

// Both limits are inclusive. One level or stage too many rejects the whole text, so the valid
// first level of the last case is dropped along with the second.
TEST_F(LevelManagerTest, ACampaignOverTheContentLimitsIsMalformed) {
    const struct {
        std::string content;
        bool accepted;
    } cases[] = {
        {levelsText(kMaxLevels, kMaxStagesPerLevel), true},
        {levelsText(kMaxLevels + 1, 1), false},
        {levelsText(1, kMaxStagesPerLevel + 1), false},
        // Once built 2^31 stage buttons and overflowed the global stage numbers.
        {R"([{"stages_count": 3}, {"stages_count": 2147483647}])", false},
    };
    for (const auto& c : cases) {
        LevelManager::destroyInstance();
        // The boxes of earlier cases stay in the list, so each case compares with the count before
        // it.
        const size_t messagesBefore = platform->messageBoxes().size();
        LevelManager* levels = levelsOf(c.content);
        if (c.accepted) {
            EXPECT_EQ(levels->getTotalLevelsCount(), kMaxLevels);
            // The last stage has the number (kMaxLevels - 1) * kMaxStagesPerLevel +
            // (kMaxStagesPerLevel - 1) + 1, which is the product of the limits.
            EXPECT_EQ(levels->globalStageNumber(kMaxLevels - 1, kMaxStagesPerLevel - 1),
                      kMaxLevels * kMaxStagesPerLevel);
            EXPECT_EQ(platform->messageBoxes().size(), messagesBefore);
        } else {
            EXPECT_EQ(levels->getTotalLevelsCount(), 0) << c.content.substr(0, 60);
            ASSERT_EQ(platform->messageBoxes().size(), messagesBefore + 1);
            EXPECT_EQ(platform->messageBoxes().back().message,
                      "Levels Metadata: incorrect data format");
            EXPECT_EQ(platform->messageBoxes().back().title, "Error!");
        }
    }
}

TEST_F(LevelManagerTest, DefaultScheduleRewardsEveryFifthStageOfTheCurrentLevel) {
    LevelManager* levels = levelsOf(R"([{"stages_count": 12}, {"stages_count": 12}])");
    EXPECT_FALSE(levels->isStageContainsBeeCoins(0, 3));
    // Indexes 4 and 9 are the fifth and tenth stages.
    EXPECT_TRUE(levels->isStageContainsBeeCoins(0, 4));
    EXPECT_TRUE(levels->isStageContainsBeeCoins(0, 9));
    EXPECT_FALSE(levels->isStageContainsBeeCoins(1, 4));  // not the current level
    levels->setLastUnlockedStage(5);
    EXPECT_FALSE(levels->isStageContainsBeeCoins(0, 4));  // replayed stages carry none
}

TEST_F(LevelManagerTest, TheAllotmentSurvivesLeavingAndOffersOnlyTheRest) {
    LevelManager* levels = levelsOf(R"([{"stages_count": 12}])");
    // Only the range of the first allotment is checked; the test then sets its own amounts so that
    // the rest can be worked out.
    const int allotted = levels->getTotalBeeCoinsInStage(0, 4);
    EXPECT_GE(allotted, 2);
    EXPECT_LE(allotted, 10);
    levels->setCurStageBeeCoinsAllocated(7);
    levels->setCurStageBeeCoinsRewarded(3);
    // Dropping the instance and reloading the settings means that the next answer has to come from
    // saved values: 7 allotted less 3 rewarded leaves 4.
    LevelManager::destroyInstance();
    reloadSettings();
    EXPECT_EQ(LevelManager::getInstance()->getTotalBeeCoinsInStage(0, 4), 4);
    LevelManager::getInstance()->setCurStageBeeCoinsRewarded(7);
    // A fully rewarded stage offers 0 and must not get a new allotment.
    EXPECT_EQ(LevelManager::getInstance()->getTotalBeeCoinsInStage(0, 4), 0);
    EXPECT_EQ(LevelManager::getInstance()->getTotalBeeCoinsInStage(0, 3), 0);
}

// Completing the frontier stage moves the frontier on (into the next level after
// the last stage) and clears the stage's coins, inside a level as at its end.
struct Advance {
    const char* name;
    int completed;  // stage of level 0, of 3
    int levelAfter;
    int stageAfter;
};

// WithParamInterface adds the parameter to the existing fixture; TestWithParam would bring in a
// second ::testing::Test base.
class LevelAdvanceTest : public LevelManagerTest, public ::testing::WithParamInterface<Advance> {};

TEST_P(LevelAdvanceTest, MovesTheFrontierOnAndClearsTheCoins) {
    const Advance advance = GetParam();
    LevelManager* levels = small();
    // The frontier is placed before the coins are set, because moving it clears them.
    levels->setLastUnlockedStage(advance.completed);
    levels->setCurStageBeeCoinsAllocated(5);
    levels->setCurStageBeeCoinsRewarded(2);
    // For the second case this is 2 + 1 = 3, the stage count of level 0, so the frontier becomes
    // level 1, stage 0.
    levels->setLastUnlockedStage(advance.completed + 1);
    EXPECT_EQ(levels->getLastUnlockedLevel(), advance.levelAfter);
    EXPECT_EQ(levels->getLastUnlockedStage(), advance.stageAfter);
    EXPECT_EQ(levels->getCurStageBeeCoinsAllocated(), 0);
    EXPECT_EQ(levels->getCurStageBeeCoinsRewarded(), 0);
    EXPECT_TRUE(levels->isLastUnlockedStage(advance.levelAfter, advance.stageAfter));
}

INSTANTIATE_TEST_SUITE_P(Stages, LevelAdvanceTest,
                         ::testing::Values(Advance{"InsideALevel", 1, 0, 2},
                                           Advance{"LastStageOfALevelUnlocksTheNext", 2, 1, 0}),
                         [](const ::testing::TestParamInfo<Advance>& stages) {
                             return std::string(stages.param.name);
                         });

TEST_F(LevelManagerTest, CompletingTheCampaignLeavesTheLevelAtTheLevelCount) {
    LevelManager* levels = small();
    // 3 completes level 0 and 4 completes level 1, which leaves the level at 2, one past the last
    // index.
    levels->setLastUnlockedStage(3);
    levels->setLastUnlockedStage(4);
    EXPECT_EQ(levels->getLastUnlockedLevel(), 2);
    EXPECT_EQ(levels->getLastUnlockedStage(), 0);
    // The range includes 4 and 9, which the default schedule would reward in a level that exists.
    for (int stage = 0; stage < 10; ++stage) {
        EXPECT_FALSE(levels->isStageContainsBeeCoins(2, stage));
    }
}

TEST_F(LevelManagerTest, HarderStagesAreNamedByGlobalNumberAsExactText) {
    // Ten stages come before level 1, so its stage 1 is global 10 + 1 + 1 = 12.
    LevelManager* levels = levelsOf(R"([{"stages_count": 10}, {"stages_count": 30}])");
    EXPECT_FALSE(levels->isDifficultyIncreased(1, 1));
    // The built-in parameter is empty; a remote value would arrive through the
    // same list, so fill it as "12,30" and " 31" would.
    levels->setIncreaseDifficultyStages("12,30, 31");
    EXPECT_TRUE(levels->isDifficultyIncreased(1, 1));    // global 12
    EXPECT_TRUE(levels->isDifficultyIncreased(1, 19));   // global 30
    EXPECT_FALSE(levels->isDifficultyIncreased(1, 20));  // " 31" matches nothing
}

}  // namespace
