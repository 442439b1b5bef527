/*
 * Turns a seed into the full set of puzzles. generateContent lays out one Slot per stage, levels
 * first and weeks after, and makeAll fills a parallel vector of results, so slots[i] and made[i]
 * describe the same stage throughout. A slot's label and the seed fix its random stream, which
 * keeps thread timing out of the result. Duplicates are redrawn on one thread afterwards, since
 * each redraw depends on the puzzles before it. appendGroup comes last because it moves the
 * puzzles out of the results.
 */
#include "ContentGenerator.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <set>
#include <thread>

#include "Colours.h"
#include "ContentPlan.h"
#include "Generator.h"
#include "PuzzleRules.h"
#include "Solver.h"
#include "Tutorial.h"

namespace {

// Unique candidates drawn per stage; the one closest to the curve's effort is kept.
constexpr int kCandidatesPerStage = 8;
// Bounds the search for one stage. Reaching it with fewer candidates than wanted is no failure:
// the best one found so far is used.
constexpr int kMaxDrawsPerStage = 20000;
// Campaign labels end at 1930 (level 19, stage 29) and weekly ones at 1,002,915, so the two bases
// and the retry step keep all streams apart.
constexpr uint64_t kWeeklyLabelBase = 1'000'000;
constexpr uint64_t kRetryLabelStep = 1'000'000'000;

struct Slot {
    double progress = 0.0;
    bool firstLevel = false;
    bool tutorial = false;
    uint64_t label = 0;
};

// The chosen puzzle with the search effort measured for it, which later decides its place within
// the level or week.
struct Made {
    Puzzle puzzle;
    int64_t effort = 0;
};

// Gives the three pieces the types 0, 1 and 3 in the first order the tutorial accepts.
bool relabelForTutorial(Puzzle& puzzle) {
    const std::vector<PieceTiles> pieces = collectPieces(puzzle);
    if (pieces.size() != 3) {
        return false;
    }
    // Must start in ascending order, or next_permutation would stop before trying all six orders.
    std::array<int, 3> types{0, 1, 3};
    do {
        Puzzle relabelled = puzzle;
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            for (const GridPos& tile : pieces[p].tiles) {
                relabelled.set(tile, types[p]);
            }
        }
        if (tutorialFaults(relabelled).empty()) {
            puzzle = std::move(relabelled);
            return true;
        }
    } while (std::next_permutation(types.begin(), types.end()));
    return false;
}

// Draws until enough uniquely solvable candidates are found, then returns the one whose log2
// effort is nearest the target. At progress 0.5 the target is 8, so an effort of 256 beats one of
// 64, which is 2 away. Empty only when no draw passed.
std::optional<Made> makePuzzle(const Slot& slot, uint64_t seed) {
    Random random(deriveSeed(seed, slot.label));
    const int wanted = slot.tutorial ? 1 : kCandidatesPerStage;
    const double target = targetLog2Effort(slot.progress);
    std::optional<Made> best;
    int found = 0;
    for (int draw = 0; draw < kMaxDrawsPerStage && found < wanted; ++draw) {
        const PuzzleRecipe recipe = slot.tutorial
                                        ? tutorialRecipe(random)
                                        : recipeAt(slot.progress, slot.firstLevel, random);
        std::optional<Puzzle> drawn = drawPuzzle(recipe, random);
        // The tutorial's types are set before the rules and the solver see the puzzle, so both
        // judge the final board.
        if (!drawn || (slot.tutorial && !relabelForTutorial(*drawn)) ||
            !puzzleFaults(*drawn).empty()) {
            continue;
        }
        const SolveResult solved = solvePuzzle(*drawn);
        if (solved.solutions != 1) {
            continue;
        }
        ++found;
        const auto distance = [&](int64_t effort) {
            return std::abs(std::log2(static_cast<double>(effort)) - target);
        };
        // The strict comparison keeps the earlier candidate on a tie.
        if (!best || distance(solved.effort) < distance(best->effort)) {
            best = Made{std::move(*drawn), solved.effort};
        }
    }
    // Only once the puzzle is chosen, so the draws, and with them every shape, stay
    // what they were.
    if (best) {
        keepLookAlikesApart(best->puzzle);
    }
    return best;
}

std::vector<std::optional<Made>> makeAll(const std::vector<Slot>& slots, uint64_t seed,
                                         int threads) {
    std::vector<std::optional<Made>> made(slots.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic counter hands each index to one thread, and the vector has its full size
        // beforehand, so threads write to separate elements without a lock.
        for (std::size_t i = next++; i < slots.size(); i = next++) {
            made[i] = makePuzzle(slots[i], seed);
        }
    };
    std::vector<std::thread> workers;
    // Counts from 1 because the calling thread works too; one thread means no worker is started.
    for (int t = 1; t < threads; ++t) {
        workers.emplace_back(work);
    }
    work();
    for (std::thread& worker : workers) {
        worker.join();
    }
    return made;
}

// Redraws, in slot order, every puzzle equal to an earlier one up to colours.
bool replaceDuplicates(const std::vector<Slot>& slots, std::vector<std::optional<Made>>& made,
                       uint64_t seed) {
    std::set<std::pair<int, std::vector<int>>> seen;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        for (uint64_t retry = 1; made[i]; ++retry) {
            const Puzzle canonical = withCanonicalTypes(made[i]->puzzle);
            std::vector<int> key = canonical.values;
            // Without the row count, boards of different height with the same list of values would
            // count as equal.
            key.push_back(canonical.rows);
            if (seen.emplace(canonical.gridType, std::move(key)).second) {
                break;
            }
            // Retries start from the slot's own label: 205 becomes 1,000,000,205, then
            // 2,000,000,205. The new puzzle goes through the same check again.
            Slot again = slots[i];
            again.label += retry * kRetryLabelStep;
            made[i] = makePuzzle(again, seed);
        }
        if (!made[i]) {
            return false;
        }
    }
    return true;
}

// Appends the puzzles of one level or week, easiest first, and returns their numbers.
std::vector<int> appendGroup(const std::vector<Slot>& slots, std::vector<std::optional<Made>>& made,
                             std::size_t begin, std::size_t end, std::vector<Puzzle>& puzzles) {
    std::vector<std::size_t> order;
    for (std::size_t i = begin; i < end; ++i) {
        order.push_back(i);
    }
    // Sorts indices, as the order needs both slots and results. Stages of equal effort stay in
    // slot order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (slots[a].tutorial != slots[b].tutorial) {
            return slots[a].tutorial;
        }
        return made[a]->effort < made[b]->effort;
    });
    std::vector<int> numbers;
    for (std::size_t i : order) {
        puzzles.push_back(std::move(made[i]->puzzle));
        // Taken after the push, so the numbers start at 1.
        numbers.push_back(static_cast<int>(puzzles.size()));
    }
    return numbers;
}

}  // namespace

std::optional<ContentSet> generateContent(uint64_t seed, int threads, std::string& error) {
    ContentSet content;
    content.stageCounts = levelStageCounts();
    const std::vector<int> weekCounts = weekStageCounts();

    std::vector<Slot> slots;
    std::vector<std::size_t> groupStarts;
    for (int level = 0; level < kLevelCount; ++level) {
        groupStarts.push_back(slots.size());
        const int count = content.stageCounts[static_cast<std::size_t>(level)];
        for (int stage = 0; stage < count; ++stage) {
            // Each level has a hundred labels to itself, so a level must stay at or below 100
            // stages. Level 2, stage 4 gets 205.
            slots.push_back({campaignProgress(level, stage, count), level == 0,
                             level == 0 && stage == 0,
                             static_cast<uint64_t>(level * 100 + stage + 1)});
        }
    }
    for (int week = 0; week < kWeekCount; ++week) {
        groupStarts.push_back(slots.size());
        const int count = weekCounts[static_cast<std::size_t>(week)];
        for (int stage = 0; stage < count; ++stage) {
            slots.push_back({weeklyProgress(stage, count), false, false,
                             kWeeklyLabelBase + static_cast<uint64_t>(week * 100 + stage)});
        }
    }
    // A closing entry, so that the last week also finds its end at the next group's start.
    groupStarts.push_back(slots.size());

    std::vector<std::optional<Made>> made = makeAll(slots, seed, std::max(1, threads));
    if (std::any_of(made.begin(), made.end(), [](const auto& m) { return !m.has_value(); }) ||
        !replaceDuplicates(slots, made, seed)) {
        error = "a stage found no puzzle with a unique solution";
        return std::nullopt;
    }
    for (std::size_t group = 0; group + 1 < groupStarts.size(); ++group) {
        std::vector<int> numbers =
            appendGroup(slots, made, groupStarts[group], groupStarts[group + 1], content.puzzles);
        // Level numbers need no list: they run on from 1, and the stage counts tell where each
        // level ends.
        if (group >= static_cast<std::size_t>(kLevelCount)) {
            content.weeks.push_back(std::move(numbers));
        }
    }
    return content;
}
