/*
 * Writes a content folder to disk, runs verifyContent on it and checks the fault count and the
 * report text. One test uses a complete generated set and expects no faults; the others write tiny
 * folders with known defects. The fixture gives each test its own folder, which must exist before
 * write() is called, and verify() has to run before faults_ is read.
 */
#include "Verifier.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "ContentGenerator.h"
#include "PuzzleFile.h"

namespace fs = std::filesystem;

namespace {

class VerifierTest : public testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps suites run at the same time on one machine apart.
        folder_ = fs::path(testing::TempDir()) /
                  ("puzzlegen_" + std::to_string(::getpid()) + "_" +
                   std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run with the same process id may have left; a folder that does
        // not exist is no error.
        fs::remove_all(folder_);
        // Also creates the missing parents, which matters because the name of a parameterised test
        // contains a slash.
        fs::create_directories(folder_ / "set");
    }
    void TearDown() override { fs::remove_all(folder_); }

    void write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the verifier reads it.
        std::ofstream(folder_ / name) << text;
    }

    // Runs the verifier; returns its report and stores the fault count.
    std::string verify() {
        std::ostringstream report;
        faults_ = verifyContent(folder_, report);
        return report.str();
    }

    fs::path folder_;
    int faults_ = 0;
};

TEST_F(VerifierTest, GeneratedContentVerifiesClean) {
    std::string error;
    // hardware_concurrency() may return 0 when the count is unknown, hence at least one thread.
    const std::optional<ContentSet> content = generateContent(
        1, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())), error);
    ASSERT_TRUE(content.has_value()) << error;
    write("levels.json", levelsText(content->stageCounts));
    write("weekly_challenges.json", weeksText(content->weeks));
    for (std::size_t i = 0; i < content->puzzles.size(); ++i) {
        // Puzzle files are numbered from 1: puzzles[0] becomes set/1.json.
        write("set/" + std::to_string(i + 1) + ".json", puzzleText(content->puzzles[i]));
    }
    const std::string report = verify();
    EXPECT_EQ(faults_, 0) << report;
}

struct BrokenCase {
    const char* first;   // set/1.json, or null for none
    const char* second;  // set/2.json, or null for none
    const char* fault;
};

void PrintTo(const BrokenCase& c, std::ostream* out) {
    *out << c.fault;
}

// VerifierTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface and not TestWithParam.
class BrokenFolderTest : public VerifierTest, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFolderTest, ReportsTheFault) {
    // One level with one stage and no weeks: set/1.json is the one puzzle these lists call for, so
    // a set/2.json is left over.
    write("levels.json", "[{\"stages_count\": 1}]");
    write("weekly_challenges.json", "[]");
    if (GetParam().first != nullptr) {
        write("set/1.json", GetParam().first);
    }
    if (GetParam().second != nullptr) {
        write("set/2.json", GetParam().second);
    }
    const std::string report = verify();
    // The exact count is left open, because such a short level list is a fault of its own in every
    // case.
    EXPECT_GT(faults_, 0);
    EXPECT_NE(report.find(GetParam().fault), std::string::npos) << report;
}

// The interlocked board of pieces 0 and 1 has a single solution, so it gets past the uniqueness
// check and can show the later faults, such as the missing tutorial pieces.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFolderTest,
    testing::Values(BrokenCase{"[[0, 0, 1, 1, 1], 0]", nullptr,
                               "set/1.json: the solution is not unique"},
                    BrokenCase{nullptr, nullptr, "set/1.json (level 1 stage 1) is missing"},
                    BrokenCase{"[[0, 0, 1], [0, 1, 1], 0]", "[[0, 0, 1], [0, 1, 1], 0]",
                               "set/2.json is listed by no level or week"},
                    BrokenCase{"[[0, 0, 1], [0, 1, 1], 0]", nullptr, "the tutorial needs exactly"},
                    BrokenCase{"[[0, 0, 1], [0, 1, 1]", nullptr, "set/1.json: not JSON"},
                    BrokenCase{"[[7, 7, 17], [7, 17, 17], 0]", nullptr,
                               "set/1.json: pieces 7 and 17 look alike"}));

TEST_F(VerifierTest, CountsLevelsAndWeeks) {
    write("levels.json", "[{\"stages_count\": 1}]");
    // One week of three stages breaks two limits at once, the number of weeks and the stages in a
    // week.
    write("weekly_challenges.json", "[[1, 1, 1]]");
    write("set/1.json", "[[0, 0, 1], [0, 1, 1], 0]");
    const std::string report = verify();
    // All three messages are sought in one report, so the verifier must carry on after the first
    // fault.
    EXPECT_NE(report.find("levels.json lists 1 levels instead of 20"), std::string::npos);
    EXPECT_NE(report.find("weekly_challenges.json lists 1 weeks, fewer than 26"),
              std::string::npos);
    EXPECT_NE(report.find("week 1 has 3 stages, not 8 to 16"), std::string::npos);
}

}  // namespace
