/*
 * Checks a whole content folder and prints one line per puzzle, one per fault and a summary.
 * Checker reads the level and week lists first, then finds the puzzle files, matches the two,
 * solves each puzzle and compares average grades. Each step fills members that later steps read,
 * so the order in run matters. A failed step reports a fault and leaves its data empty or partial,
 * and the rest still runs, so one pass shows as much as possible.
 */
#include "Verifier.h"

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Colours.h"
#include "Grade.h"
#include "PuzzleFile.h"
#include "PuzzleRules.h"
#include "Solver.h"
#include "Tutorial.h"

namespace fs = std::filesystem;

namespace {

// Some fault messages repeat these limits as plain text, such as "not 8 to 16", and have to be
// changed along with them.
constexpr int kLevelsExpected = 20;
constexpr int kFirstLevelStagesLow = 10;
constexpr int kFirstLevelStagesHigh = 14;
constexpr int kLastLevelStagesLow = 26;
constexpr int kLastLevelStagesHigh = 34;
constexpr int kWeeksAtLeast = 26;
constexpr int kWeekStagesLow = 8;
constexpr int kWeekStagesHigh = 16;
constexpr int kEarlyLevels = 5;  // weeks must be harder than these

class Checker {
  public:
    // The stream is kept by reference and must outlive the checker.
    Checker(fs::path folder, std::ostream& out) : folder_(std::move(folder)), out_(out) {}

    int run() {
        readLists();
        findPuzzleFiles();
        checkReferences();
        checkPuzzles();
        checkGradeCurve();
        summarise();
        // The counts and maps are not reset, so each run needs a fresh Checker, as verifyContent
        // makes.
        return faults_;
    }

  private:
    // What the grade curve and the summary need to know about a puzzle once it has been solved.
    struct Checked {
        int grade = 0;
        bool unique = false;
    };

    // The one place that writes FAULT lines and raises the count, which keeps the two in step.
    void fault(const std::string& what) {
        out_ << "FAULT: " << what << "\n";
        ++faults_;
    }

    std::optional<std::string> readText(const fs::path& path) {
        // Binary mode leaves line ends alone, so the offsets in parse errors match the bytes of
        // the file.
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            fault(path.lexically_relative(folder_).string() + ": cannot be read");
            return std::nullopt;
        }
        std::ostringstream text;
        // An empty file gives an empty string, which the parsers then reject as not JSON.
        text << in.rdbuf();
        return text.str();
    }

    void readLists() {
        // Shared by both lists; it is read only after a failed parse, which has just set it.
        std::string error;
        if (const auto text = readText(folder_ / "levels.json")) {
            if (auto counts = parseLevels(*text, error)) {
                stageCounts_ = std::move(*counts);
            } else {
                fault("levels.json: " + error);
            }
        }
        if (const auto text = readText(folder_ / "weekly_challenges.json")) {
            if (auto weeks = parseWeeks(*text, error)) {
                weeks_ = std::move(*weeks);
            } else {
                fault("weekly_challenges.json: " + error);
            }
        }
        // Runs even if the file could not be read. A missing levels.json therefore gives two
        // faults: unreadable, and 0 levels instead of 20.
        checkLevelList();
        checkWeekList();
    }

    void checkLevelList() {
        if (static_cast<int>(stageCounts_.size()) != kLevelsExpected) {
            fault("levels.json lists " + std::to_string(stageCounts_.size()) +
                  " levels instead of " + std::to_string(kLevelsExpected));
        }
        // front and back below need at least one entry.
        if (stageCounts_.empty()) {
            return;
        }
        if (std::any_of(stageCounts_.begin(), stageCounts_.end(), [](int n) { return n < 1; })) {
            fault("levels.json has a level without stages");
        }
        // Equal neighbours pass: 12, 12, 13 counts as sorted.
        if (!std::is_sorted(stageCounts_.begin(), stageCounts_.end())) {
            fault("levels.json: stage counts do not grow from level to level");
        }
        // The first level may have 10 to 14 stages and the last 26 to 34; the levels between are
        // held only by the sort check.
        if (stageCounts_.front() < kFirstLevelStagesLow ||
            stageCounts_.front() > kFirstLevelStagesHigh ||
            stageCounts_.back() < kLastLevelStagesLow ||
            stageCounts_.back() > kLastLevelStagesHigh) {
            fault("levels.json: stage counts should grow from about 12 to about 30");
        }
    }

    void checkWeekList() {
        if (static_cast<int>(weeks_.size()) < kWeeksAtLeast) {
            fault("weekly_challenges.json lists " + std::to_string(weeks_.size()) +
                  " weeks, fewer than " + std::to_string(kWeeksAtLeast));
        }
        for (std::size_t w = 0; w < weeks_.size(); ++w) {
            const auto count = static_cast<int>(weeks_[w].size());
            if (count < kWeekStagesLow || count > kWeekStagesHigh) {
                // Weeks and levels are counted from 1 in the messages, though their indexes start
                // at 0.
                fault("week " + std::to_string(w + 1) + " has " + std::to_string(count) +
                      " stages, not 8 to 16");
            }
        }
    }

    // Fills files_ with number and path. A badly named entry is reported and left out, so the
    // later steps never see it.
    void findPuzzleFiles() {
        const fs::path set = folder_ / "set";
        std::error_code ec;
        // With an error code the constructor does not throw: for a missing folder the loop has no
        // entries, and ec is reported below.
        for (const fs::directory_entry& entry : fs::directory_iterator(set, ec)) {
            const std::string stem = entry.path().stem().string();
            // At most eight digits keep std::stoi within int. Refusing a leading zero means 7.json
            // and 07.json cannot claim the same number, and it rules out 0 too.
            const bool numbered = !stem.empty() && stem.size() < 9 && stem.front() != '0' &&
                                  std::all_of(stem.begin(), stem.end(), ::isdigit);
            if (!numbered || entry.path().extension() != ".json") {
                fault("set/" + entry.path().filename().string() + " is not named N.json");
                continue;
            }
            files_[std::stoi(stem)] = entry.path();
        }
        if (ec) {
            fault("set/ cannot be listed: " + ec.message());
        }
    }

    // Gives each number a role and then compares roles and files in both directions, so missing
    // and leftover files both show up.
    void checkReferences() {
        int number = 1;
        for (std::size_t level = 0; level < stageCounts_.size(); ++level) {
            // Numbers run on across levels: if level 1 has 12 stages, it owns 1 to 12 and level 2
            // starts at 13.
            for (int stage = 0; stage < stageCounts_[level]; ++stage, ++number) {
                roles_.try_emplace(number, "level " + std::to_string(level + 1) + " stage " +
                                               std::to_string(stage + 1));
                levelOf_[number] = static_cast<int>(level);
            }
        }
        // The loop leaves `number` one past the last campaign stage.
        campaignTotal_ = number - 1;
        for (std::size_t w = 0; w < weeks_.size(); ++w) {
            for (std::size_t s = 0; s < weeks_[w].size(); ++s) {
                // try_emplace keeps an existing role, so a week that reuses a campaign puzzle does
                // not rename it, and a number used in two weeks keeps the first.
                roles_.try_emplace(weeks_[w][s], "week " + std::to_string(w + 1) + " stage " +
                                                     std::to_string(s + 1));
            }
        }
        for (const auto& [n, role] : roles_) {
            // A number below 1 in a week list ends up here as well, since no accepted file name
            // can match it.
            if (!files_.contains(n)) {
                fault("set/" + std::to_string(n) + ".json (" + role + ") is missing");
            }
        }
        for (const auto& [n, path] : files_) {
            if (!roles_.contains(n)) {
                fault("set/" + std::to_string(n) + ".json is listed by no level or week");
            }
        }
    }

    // Puzzles that cannot be read or parsed are skipped and get no entry in checked_, which keeps
    // them out of the averages.
    void checkPuzzles() {
        std::map<std::vector<int>, int> seen;
        for (const auto& [number, path] : files_) {
            const std::string name = "set/" + std::to_string(number) + ".json";
            const auto text = readText(path);
            if (!text) {
                continue;
            }
            std::string error;
            const std::optional<Puzzle> puzzle = parsePuzzle(*text, error);
            if (!puzzle) {
                fault(name + ": " + error);
                continue;
            }
            std::vector<std::string> broken = puzzleFaults(*puzzle);
            for (std::string& what : lookAlikeFaults(*puzzle)) {
                broken.push_back(std::move(what));
            }
            // The default limit of two solutions is enough to tell none, one and several apart.
            // The solver runs even if rules are broken, so that the line below is complete.
            const SolveResult solved = solvePuzzle(*puzzle);
            // Printed before the faults, so that they appear beneath the puzzle they belong to.
            describe(name, number, *puzzle, solved);
            for (const std::string& what : broken) {
                fault(name + ": " + what);
            }
            if (solved.solutions != 1) {
                fault(name + (solved.solutions == 0 ? ": the solver finds no solution"
                                                    : ": the solution is not unique"));
            }
            // Puzzle 1 is the first stage of level 1, the one played with the tutorial.
            if (number == 1) {
                for (const std::string& what : tutorialFaults(*puzzle)) {
                    fault(name + ": " + what);
                }
            }
            const Puzzle canonical = withCanonicalTypes(*puzzle);
            std::vector<int> key = canonical.values;
            // The flat values alone are ambiguous: 3 rows of 4 and 4 rows of 3 both hold 12
            // numbers. The size and the grid type tell such boards apart.
            key.insert(key.end(), {canonical.rows, canonical.columns, canonical.gridType});
            // files_ is walked in ascending order and emplace keeps the first entry, so each
            // repeat names the lowest number with that board.
            if (const auto [it, fresh] = seen.emplace(key, number); !fresh) {
                fault(name + " repeats set/" + std::to_string(it->second) + ".json");
            }
            // An effort of 200 has a base-2 logarithm of about 7.6, rounded to 8, which gives
            // grade 5.
            checked_[number] = {gradeOf(solved.effort), solved.solutions == 1};
        }
    }

    // Prints one table row. setw applies to the next item only and is therefore repeated, while
    // std::left stays set on the stream.
    void describe(const std::string& name, int number, const Puzzle& puzzle,
                  const SolveResult& solved) {
        // Counts the cells to cover; blocked cells are shown separately.
        const CellSet cells = freeCells(puzzle);
        const auto blocked = std::count(puzzle.values.begin(), puzzle.values.end(), kBlockedCell);
        const auto role = roles_.find(number);
        out_ << std::left << std::setw(14) << name << std::setw(20)
             << (role == roles_.end() ? "unlisted" : role->second) << puzzle.rows << "x"
             << puzzle.columns << " type " << puzzle.gridType << "  cells " << std::setw(3)
             << cells.count() << " pieces " << std::setw(3) << collectPieces(puzzle).size()
             << " blocked " << std::setw(2) << blocked << " solutions " << solved.solutions
             << "  effort " << std::setw(6) << solved.effort << " grade " << gradeOf(solved.effort)
             << "\n";
    }

    // Averages over the numbers that have a grade. With grades 2 and 5 and a third puzzle
    // unreadable, the mean is 3.5. If none has a grade the result is 0, below any real grade,
    // since gradeOf starts at 1.
    [[nodiscard]] double meanGrade(const std::vector<int>& numbers) const {
        double sum = 0.0;
        int count = 0;
        for (int n : numbers) {
            if (const auto it = checked_.find(n); it != checked_.end()) {
                sum += it->second.grade;
                ++count;
            }
        }
        return count == 0 ? 0.0 : sum / count;
    }

    // Compares averages, not single puzzles: a level may equal the one before it but not fall
    // below, while a week must be strictly harder than the early levels taken together.
    void checkGradeCurve() {
        levelMeans_.clear();
        for (std::size_t level = 0; level < stageCounts_.size(); ++level) {
            std::vector<int> numbers;
            for (const auto& [n, l] : levelOf_) {
                if (l == static_cast<int>(level)) {
                    numbers.push_back(n);
                }
            }
            // Pushed even if no puzzle was graded, so that levelMeans_ and stageCounts_ share
            // their indexes.
            levelMeans_.push_back(meanGrade(numbers));
        }
        for (std::size_t level = 1; level < levelMeans_.size(); ++level) {
            if (levelMeans_[level] < levelMeans_[level - 1]) {
                fault("level " + std::to_string(level + 1) +
                      " grades lower on average than level " + std::to_string(level));
            }
        }
        // A short or empty level list would otherwise send the loops below past its end.
        const std::size_t early = std::min<std::size_t>(kEarlyLevels, levelMeans_.size());
        double earlyMean = 0.0;
        for (std::size_t level = 0; level < early; ++level) {
            // Weighting by stage count makes large levels count for more: 10 stages of mean 2 and
            // 14 of mean 3 give 62 / 24, about 2.6, not 2.5.
            earlyMean += levelMeans_[level] * stageCounts_[level];
        }
        const int earlyStages = std::accumulate(stageCounts_.begin(),
                                                stageCounts_.begin() + static_cast<long>(early), 0);
        // Without stages the mean is 0, which also avoids dividing by zero; any week with a graded
        // puzzle then passes.
        earlyMean_ = earlyStages == 0 ? 0.0 : earlyMean / earlyStages;
        for (std::size_t w = 0; w < weeks_.size(); ++w) {
            const double mean = meanGrade(weeks_[w]);
            weekMeans_.push_back(mean);
            if (mean <= earlyMean_) {
                fault("week " + std::to_string(w + 1) +
                      " is not harder on average than the first levels");
            }
        }
    }

    // Has to come last, as it prints the final fault count and the averages from checkGradeCurve.
    void summarise() {
        const auto unique = std::count_if(checked_.begin(), checked_.end(),
                                          [](const auto& entry) { return entry.second.unique; });
        // These settings stay on the caller's stream after the run.
        out_ << std::fixed << std::setprecision(1);
        out_ << "\n"
             << files_.size() << " puzzles checked, " << unique << " with a unique solution; "
             << stageCounts_.size() << " levels of " << campaignTotal_ << " stages, "
             << weeks_.size() << " weeks\n";
        out_ << "stages per level:";
        for (int count : stageCounts_) {
            out_ << " " << count;
        }
        out_ << "\nmean grade per level:";
        for (double mean : levelMeans_) {
            out_ << " " << mean;
        }
        // minmax_element on an empty list returns end iterators, which must not be dereferenced.
        if (!weekMeans_.empty()) {
            const auto [low, high] = std::minmax_element(weekMeans_.begin(), weekMeans_.end());
            out_ << "\nmean grade per week: " << *low << " to " << *high << " (first "
                 << kEarlyLevels << " levels: " << earlyMean_ << ")";
        }
        out_ << "\n" << faults_ << (faults_ == 1 ? " fault" : " faults") << "\n";
    }

    fs::path folder_;
    std::ostream& out_;
    int faults_ = 0;
    std::vector<int> stageCounts_;
    std::vector<std::vector<int>> weeks_;
    // Ordered by number, which sets the order of the report and of the search for repeats.
    std::map<int, fs::path> files_;
    std::map<int, std::string> roles_;
    // Holds campaign numbers only; puzzles used just by weeks have no level.
    std::map<int, int> levelOf_;
    int campaignTotal_ = 0;
    std::map<int, Checked> checked_;
    std::vector<double> levelMeans_;
    std::vector<double> weekMeans_;
    double earlyMean_ = 0.0;
};

}  // namespace

// Returns the number of faults, so 0 means that no check failed.
int verifyContent(const fs::path& folder, std::ostream& out) {
    return Checker(folder, out).run();
}
