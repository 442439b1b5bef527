/*
 * Counts the ways to cover a board with a set of pieces and measures how much searching that
 * takes. The Search constructor lists the possible placements of each piece once, indexed both by
 * piece and by cell. descend then picks the tightest list, tries its entries and calls itself with
 * the larger covered set. The tables stay fixed during the search; only the chosen path and the
 * result change.
 */
#include "Solver.h"

#include <array>
#include <climits>
#include <utility>

#include "Placements.h"

namespace {

struct Candidate {
    int piece = 0;
    CellSet cells;
    // The same cells as `cells`, as a list, so that the counting loop need not scan all 90 bits.
    std::vector<int> positions;
};

// Exact cover by depth-first search. At every node it branches on the most constrained
// column: the unplaced piece with the fewest fitting placements, or the uncovered cell with
// the fewest placements that could cover it, whichever is smaller (pieces win ties).
class Search {
  public:
    Search(const Puzzle& puzzle, std::vector<PieceTiles> pieces, int solutionLimit)
        : puzzle_(puzzle), limit_(solutionLimit), pieces_(std::move(pieces)) {
        toCover_ = freeCells(puzzle);
        for (int index = 0; index < kMaxPositions; ++index) {
            if (toCover_.test(static_cast<std::size_t>(index))) {
                cellsToCover_.push_back(index);
            }
        }
        byPiece_.resize(pieces_.size());
        for (std::size_t p = 0; p < pieces_.size(); ++p) {
            for (const CellSet& cells : piecePlacements(puzzle, pieces_[p])) {
                Candidate candidate{static_cast<int>(p), cells, {}};
                for (int index : cellsToCover_) {
                    if (cells.test(static_cast<std::size_t>(index))) {
                        candidate.positions.push_back(index);
                        // Candidates are referred to by index because candidates_ is still growing
                        // and may move its elements.
                        byCell_[static_cast<std::size_t>(index)].push_back(
                            static_cast<int>(candidates_.size()));
                    }
                }
                byPiece_[p].push_back(static_cast<int>(candidates_.size()));
                candidates_.push_back(std::move(candidate));
            }
        }
        // Three pieces give (1 << 3) - 1 = 7, one bit each. The shift needs fewer than 32 pieces,
        // which solveBoard checks.
        allPieces_ = (1u << pieces_.size()) - 1u;
    }

    SolveResult run() {
        // The result is moved out, so a Search serves for one run.
        descend(CellSet{}, 0u);
        return std::move(result_);
    }

  private:
    void descend(const CellSet& covered, uint32_t used) {
        if (used == allPieces_) {
            // Placing all the pieces is not enough: with too few tiles for the board, some cells
            // stay open.
            if (covered == toCover_) {
                recordSolution();
            }
            return;
        }
        const std::vector<int>* branch = mostConstrained(covered, used);
        if (branch == nullptr) {
            return;
        }
        // Any solution must place the chosen piece, or cover the chosen cell, through exactly one
        // entry of this list. Trying the list therefore misses no solution and finds none twice.
        for (int index : *branch) {
            const Candidate& candidate = candidates_[static_cast<std::size_t>(index)];
            // The list dates from the empty board, so entries that clash with the current path are
            // still in it.
            if (!fits(candidate, covered, used)) {
                continue;
            }
            ++result_.nodes;
            chosen_.push_back(index);
            descend(covered | candidate.cells, used | (1u << candidate.piece));
            chosen_.pop_back();
            // Checked after the pop, so that chosen_ is balanced while the recursion unwinds.
            if (result_.solutions >= limit_) {
                return;
            }
        }
    }

    static bool fits(const Candidate& candidate, const CellSet& covered, uint32_t used) {
        return (used & (1u << candidate.piece)) == 0 && (candidate.cells & covered).none();
    }

    // The candidate list to branch on, or null when some piece or cell has no option left.
    const std::vector<int>* mostConstrained(const CellSet& covered, uint32_t used) {
        std::array<int, kMaxPositions> cellOptions{};
        std::vector<int> pieceOptions(pieces_.size(), 0);
        for (const Candidate& candidate : candidates_) {
            if (fits(candidate, covered, used)) {
                // With 10 fitting placements at the root and 4 one level down, effort is 14;
                // gradeOf turns the total into the grade.
                ++result_.effort;
                ++pieceOptions[static_cast<std::size_t>(candidate.piece)];
                for (int index : candidate.positions) {
                    ++cellOptions[static_cast<std::size_t>(index)];
                }
            }
        }
        int bestCount = INT_MAX;
        const std::vector<int>* best = nullptr;
        for (std::size_t p = 0; p < pieces_.size(); ++p) {
            // A strict comparison in both loops keeps the earlier choice on a tie, which makes
            // effort, and so the grade, repeatable.
            if ((used & (1u << p)) == 0 && pieceOptions[p] < bestCount) {
                bestCount = pieceOptions[p];
                best = &byPiece_[p];
            }
        }
        for (int index : cellsToCover_) {
            const auto cell = static_cast<std::size_t>(index);
            if (!covered.test(cell) && cellOptions[cell] < bestCount) {
                bestCount = cellOptions[cell];
                best = &byCell_[cell];
            }
        }
        // A count of zero means a piece or cell can no longer be served, so this branch is dead
        // however the rest is placed.
        return bestCount == 0 ? nullptr : best;
    }

    void recordSolution() {
        if (result_.solutions++ > 0) {
            return;
        }
        // The copy supplies gaps and blocked cells; the piece cells are all overwritten, since a
        // solution covers them all.
        Puzzle board = puzzle_;
        for (int index : chosen_) {
            const Candidate& candidate = candidates_[static_cast<std::size_t>(index)];
            for (int position : candidate.positions) {
                board.set(positionAt(position),
                          pieces_[static_cast<std::size_t>(candidate.piece)].type);
            }
        }
        result_.firstSolution = std::move(board);
    }

    // A reference: the board must outlive the search.
    const Puzzle& puzzle_;
    int limit_;
    std::vector<PieceTiles> pieces_;
    CellSet toCover_;
    std::vector<int> cellsToCover_;
    std::vector<Candidate> candidates_;
    std::vector<std::vector<int>> byPiece_;
    std::array<std::vector<int>, kMaxPositions> byCell_;
    uint32_t allPieces_ = 0;
    std::vector<int> chosen_;
    SolveResult result_;
};

}  // namespace

// Refusing 32 or more pieces returns a default result, which callers read as zero solutions.
SolveResult solveBoard(const Puzzle& board, const std::vector<PieceTiles>& pieces,
                       int solutionLimit) {
    // Piece types are below 20, so a valid puzzle never has more pieces than the mask holds.
    if (pieces.size() >= 32) {
        return {};
    }
    return Search(board, pieces, solutionLimit).run();
}

// The board's own arrangement gives the cells and the shapes but no hint to the search.
SolveResult solvePuzzle(const Puzzle& puzzle, int solutionLimit) {
    return solveBoard(puzzle, collectPieces(puzzle), solutionLimit);
}
