/*
 * Draws one random puzzle by taking away from a full rectangle. Draft holds the board while
 * convertCells turns some cells into gaps and then into blocks; Cutter then divides the remaining
 * cells into pieces without changing the Draft. All steps use the same Random, so adding or
 * reordering a random call changes every later choice. A draw that does not work out returns
 * nothing, and the caller is expected to try again; whether the solution is unique is not tested
 * here.
 */
#include "Generator.h"

#include <algorithm>
#include <numeric>
#include <set>

#include "HexNeighbours.h"
#include "PieceShape.h"
#include "game/play/GridTranslation.h"

namespace {

// Cells are what the pieces must cover. Gaps count as outside the board and blocks do not, which
// matters to touchesOutside.
enum Mark : int { kGap = 0, kCell = 1, kBlock = 2 };

// The board being drawn: a mark per position of the rectangle.
class Draft {
  public:
    explicit Draft(const PuzzleRecipe& recipe)
        : rows_(recipe.rows),
          columns_(recipe.columns),
          gridType_(recipe.gridType),
          mirrored_(recipe.mirrored),
          marks_(static_cast<std::size_t>(rows_ * columns_), kCell) {
        // A shifted row reaches half a step further right, so it gives up its last position to
        // share the axis of the other rows. This also keeps withMirror on the board: with six
        // columns, column 5 of a row with parity 1 would mirror to column -1.
        if (mirrored_) {
            for (int r = 0; r < rows_; ++r) {
                if (isShiftedRow(r, gridType_)) {
                    mark({r, columns_ - 1}) = kGap;
                }
            }
        }
    }

    [[nodiscard]] int rows() const { return rows_; }
    [[nodiscard]] int columns() const { return columns_; }
    [[nodiscard]] int gridType() const { return gridType_; }
    [[nodiscard]] bool inside(GridPos pos) const {
        return pos.first >= 0 && pos.first < rows_ && pos.second >= 0 && pos.second < columns_;
    }
    // Neither overload checks bounds, so test a neighbour with inside first.
    int& mark(GridPos pos) { return marks_[index(pos)]; }
    [[nodiscard]] int mark(GridPos pos) const { return marks_[index(pos)]; }

    [[nodiscard]] std::vector<GridPos> positionsMarked(int wanted) const {
        std::vector<GridPos> found;
        for (int r = 0; r < rows_; ++r) {
            for (int c = 0; c < columns_; ++c) {
                if (mark({r, c}) == wanted) {
                    found.push_back({r, c});
                }
            }
        }
        return found;
    }

    // The position and its mirror image (one position on the axis, or when not mirrored).
    [[nodiscard]] std::vector<GridPos> withMirror(GridPos pos) const {
        if (!mirrored_) {
            return {pos};
        }
        // Works in half steps, where column c lies at 2c + parity, so both kinds of row mirror
        // about the same axis. With six columns, column 1 lies at 2 in a row of parity 0 and maps
        // to 8, column 4; with parity 1 it lies at 3 and maps to 7, column 3.
        const int parity = rowParity(pos.first, gridType_);
        const int mirroredX = 2 * (columns_ - 1) - (2 * pos.second + parity);
        const GridPos image{pos.first, (mirroredX - parity) / 2};
        // Returning the position once keeps the group size equal to the number of cells changed.
        if (image == pos) {
            return {pos};
        }
        return {pos, image};
    }

    [[nodiscard]] int neighboursMarked(GridPos pos, int wanted) const {
        int count = 0;
        for (const GridPos& n : hexNeighbours(pos, gridType_)) {
            count += inside(n) && mark(n) == wanted ? 1 : 0;
        }
        return count;
    }

    // True on the rim of the rectangle or beside a gap. Choosing gaps by this test makes them eat
    // inwards from the outline instead of opening holes.
    [[nodiscard]] bool touchesOutside(GridPos pos) const {
        const auto neighbours = hexNeighbours(pos, gridType_);
        return std::any_of(neighbours.begin(), neighbours.end(),
                           [&](GridPos n) { return !inside(n) || mark(n) == kGap; });
    }

    // All positions marked `wanted` form one connected region.
    [[nodiscard]] bool connected(int wanted) const {
        // Flood fill from the first marked position, compared with the total count. No marked
        // positions count as connected.
        const std::vector<GridPos> all = positionsMarked(wanted);
        if (all.empty()) {
            return true;
        }
        std::vector<char> seen(marks_.size(), 0);
        std::vector<GridPos> stack{all.front()};
        seen[index(all.front())] = 1;
        std::size_t reached = 0;
        while (!stack.empty()) {
            const GridPos pos = stack.back();
            stack.pop_back();
            ++reached;
            for (const GridPos& n : hexNeighbours(pos, gridType_)) {
                if (inside(n) && mark(n) == wanted && seen[index(n)] == 0) {
                    // Marked when pushed, not when popped; otherwise a position reached from two
                    // sides would be counted twice.
                    seen[index(n)] = 1;
                    stack.push_back(n);
                }
            }
        }
        return reached == all.size();
    }

  private:
    [[nodiscard]] std::size_t index(GridPos pos) const {
        return static_cast<std::size_t>(pos.first) * static_cast<std::size_t>(columns_) +
               static_cast<std::size_t>(pos.second);
    }

    int rows_;
    int columns_;
    int gridType_;
    bool mirrored_;
    // Must stay declared after rows_ and columns_: its initialiser uses them, and members are
    // initialised in declaration order.
    std::vector<int> marks_;
};

// Changes `count` positions (with their mirror images) from kCell to `to`, each change kept
// only when `acceptable` still holds. Gaps nibble at the outline; blocks go anywhere.
template <typename Check>
void convertCells(Draft& draft, int count, int to, Random& random, Check acceptable) {
    // A rejected change also uses up an attempt, so fewer than `count` positions may be converted.
    // With one left to convert, a mirrored pair converts two, so the result can also be one over.
    for (int attempt = 0; count > 0 && attempt < 40; ++attempt) {
        // Rebuilt each time, because the last change may have moved the outline.
        std::vector<GridPos> options;
        for (const GridPos& pos : draft.positionsMarked(kCell)) {
            if (to != kGap || draft.touchesOutside(pos)) {
                options.push_back(pos);
            }
        }
        if (options.empty()) {
            return;
        }
        const std::vector<GridPos> group = draft.withMirror(
            options[static_cast<std::size_t>(random.below(static_cast<int>(options.size())))]);
        // The change is made before the check, since `acceptable` looks at the draft itself.
        for (const GridPos& pos : group) {
            draft.mark(pos) = to;
        }
        if (acceptable()) {
            count -= static_cast<int>(group.size());
        } else {
            // On a mirrored board the marks are symmetric from the start and change in pairs, so
            // the image was a cell too and resetting both restores the draft exactly.
            for (const GridPos& pos : group) {
                draft.mark(pos) = kCell;
            }
        }
    }
}

bool everyCellHasNeighbours(const Draft& draft, int minimum) {
    const std::vector<GridPos> cells = draft.positionsMarked(kCell);
    return std::all_of(cells.begin(), cells.end(),
                       [&](GridPos pos) { return draft.neighboursMarked(pos, kCell) >= minimum; });
}

// Cuts the cells into pieces one at a time, each grown from a cell on the edge of what is
// left, so that no cell is stranded. Returns the pieces or nothing when a cut went wrong.
class Cutter {
  public:
    // Good for one call of cut, which uses up left_; each new attempt needs a new Cutter.
    Cutter(const Draft& draft, const PuzzleRecipe& recipe, Random& random)
        : draft_(draft), recipe_(recipe), random_(random) {
        for (const GridPos& pos : draft.positionsMarked(kCell)) {
            left_.insert(key(pos));
        }
    }

    std::optional<std::vector<std::vector<GridPos>>> cut() {
        std::vector<std::vector<GridPos>> pieces;
        for (int piecesLeft = recipe_.pieces; piecesLeft > 0; --piecesLeft) {
            const int cellsLeft = static_cast<int>(left_.size());
            const int others = piecesLeft - 1;
            // The size must leave the other pieces a total they can still share. With 14 cells,
            // three pieces and sizes 3 to 5, the first takes at least 14 - 10 = 4 and at most
            // min(5, 14 - 6) = 5. For the last piece both bounds meet at the cells left, so none
            // remain over.
            const int smallest =
                std::max(recipe_.minPieceSize, cellsLeft - others * recipe_.maxPieceSize);
            const int largest =
                std::min(recipe_.maxPieceSize, cellsLeft - others * recipe_.minPieceSize);
            if (smallest > largest) {
                return std::nullopt;
            }
            std::optional<std::vector<GridPos>> piece = grow(random_.between(smallest, largest));
            if (!piece) {
                return std::nullopt;
            }
            for (const GridPos& pos : *piece) {
                left_.erase(key(pos));
            }
            // The size range looks only at the total. A cut may also split the rest into parts
            // that cannot be filled separately.
            if (!remainderCanBeCut(others)) {
                return std::nullopt;
            }
            pieces.push_back(std::move(*piece));
        }
        return pieces;
    }

  private:
    static int key(GridPos pos) { return positionIndex(pos); }

    [[nodiscard]] int neighboursLeft(GridPos pos) const {
        int count = 0;
        for (const GridPos& n : hexNeighbours(pos, draft_.gridType())) {
            count += left_.contains(key(n)) && draft_.inside(n) ? 1 : 0;
        }
        return count;
    }

    // Grows a piece of `size` tiles by adding one weighted random neighbour at a time. It leaves
    // left_ alone; cut removes the tiles once the piece is complete.
    std::optional<std::vector<GridPos>> grow(int size) {
        // Start on the most exposed cell left (ties at random).
        std::vector<GridPos> starts;
        // One more than the six neighbours a hexagon can have, so the first cell always sets the
        // minimum.
        int fewest = 7;
        for (int k : left_) {
            const GridPos pos = positionAt(k);
            const int n = neighboursLeft(pos);
            if (n < fewest) {
                fewest = n;
                starts.clear();
            }
            if (n == fewest) {
                starts.push_back(pos);
            }
        }
        std::vector<GridPos> piece{
            starts[static_cast<std::size_t>(random_.below(static_cast<int>(starts.size())))]};
        std::set<int> inPiece{key(piece.front())};
        // Decided once per piece, so a piece grows by one manner throughout.
        const bool hugEdges = random_.chance(0.5);
        while (static_cast<int>(piece.size()) < size) {
            std::vector<GridPos> frontier;
            std::vector<int> weights;
            for (const GridPos& tile : piece) {
                for (const GridPos& n : hexNeighbours(tile, draft_.gridType())) {
                    if (!draft_.inside(n) || !left_.contains(key(n)) || inPiece.contains(key(n))) {
                        continue;
                    }
                    // A cell beside several tiles of the piece is listed once; its contacts are
                    // counted in the weight instead.
                    if (std::find(frontier.begin(), frontier.end(), n) != frontier.end()) {
                        continue;
                    }
                    frontier.push_back(n);
                    // Compact pieces read better; cells with few free neighbours are taken
                    // first when hugging edges, so nothing is cut off.
                    int touching = 0;
                    for (const GridPos& m : hexNeighbours(n, draft_.gridType())) {
                        touching += inPiece.contains(key(m)) && draft_.inside(m) ? 1 : 0;
                    }
                    // At least 1, as no cell has more than six neighbours. Tiles of the growing
                    // piece still count as left here.
                    const int exposure = hugEdges ? 7 - neighboursLeft(n) : 1;
                    // A cell touching two tiles with three neighbours left weighs 2 * 2 * 4 = 16
                    // when hugging edges, while one touching a single tile with six left weighs 1.
                    // No weight is zero, so every frontier cell can be picked.
                    weights.push_back(touching * touching * exposure);
                }
            }
            // The connected part holding the start is smaller than the size asked for.
            if (frontier.empty()) {
                return std::nullopt;
            }
            int pick = random_.below(std::accumulate(weights.begin(), weights.end(), 0));
            std::size_t chosen = 0;
            // Walks the weights until the pick falls inside one. With weights 1, 4 and 2, a pick
            // of 5 drops to 4, then to 0, and selects the third.
            while (pick >= weights[chosen]) {
                pick -= weights[chosen++];
            }
            piece.push_back(frontier[chosen]);
            inPiece.insert(key(frontier[chosen]));
        }
        return piece;
    }

    // Every connected part of what is left must take a whole number of pieces, and together
    // they must take exactly the pieces still to cut.
    [[nodiscard]] bool remainderCanBeCut(int piecesLeft) const {
        // A working copy: cells are erased as they are visited, which spares a separate visited
        // set.
        std::set<int> unseen = left_;
        int fewestPieces = 0;
        int mostPieces = 0;
        while (!unseen.empty()) {
            std::vector<int> stack{*unseen.begin()};
            unseen.erase(unseen.begin());
            int size = 0;
            while (!stack.empty()) {
                const GridPos pos = positionAt(stack.back());
                stack.pop_back();
                ++size;
                for (const GridPos& n : hexNeighbours(pos, draft_.gridType())) {
                    // The erase both tests that the neighbour is unvisited and marks it visited.
                    if (draft_.inside(n) && unseen.erase(key(n)) > 0) {
                        stack.push_back(key(n));
                    }
                }
            }
            // With sizes 4 to 6, a part of 7 cells allows at most one piece but needs at least
            // two, so it cannot be filled. A part of 12 takes two or three.
            const int most = size / recipe_.minPieceSize;
            const int fewest = (size + recipe_.maxPieceSize - 1) / recipe_.maxPieceSize;
            if (fewest > most) {
                return false;
            }
            fewestPieces += fewest;
            mostPieces += most;
        }
        // With nothing left both sums are 0, which passes only when no pieces remain to cut.
        // Passing is necessary but no guarantee, as a later piece can still fail to grow.
        return fewestPieces <= piecesLeft && piecesLeft <= mostPieces;
    }

    // Held by reference, so the draft, recipe and random source must outlive the Cutter.
    const Draft& draft_;
    const PuzzleRecipe& recipe_;
    Random& random_;
    std::set<int> left_;
};

bool shapesDistinct(const std::vector<std::vector<GridPos>>& pieces, int gridType) {
    std::set<std::vector<std::pair<int, int>>> shapes;
    for (const std::vector<GridPos>& piece : pieces) {
        // The insert fails on the first normalised shape already present, which ends the
        // comparison.
        if (!shapes.insert(normalisedShape(piece, gridType)).second) {
            return false;
        }
    }
    return true;
}

// The smallest rectangle holding every cell; cutting an odd number of rows off the top
// swaps which rows are shifted, so the grid type follows.
Puzzle cropped(const Puzzle& full) {
    // The bounds start inverted so that the first cell found sets all four. The board must hold at
    // least one cell, or the size below would be negative.
    int top = full.rows;
    int bottom = -1;
    int left = full.columns;
    int right = -1;
    for (int r = 0; r < full.rows; ++r) {
        for (int c = 0; c < full.columns; ++c) {
            if (full.at({r, c}) != kNoCell) {
                top = std::min(top, r);
                bottom = std::max(bottom, r);
                left = std::min(left, c);
                right = std::max(right, c);
            }
        }
    }
    // With grid type 1, cutting one row off the top gives type 0, and cutting two keeps 1. Columns
    // cut off the left do not affect it.
    Puzzle result(bottom - top + 1, right - left + 1, (full.gridType + top) % 2, kNoCell);
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            result.set({r - top, c - left}, full.at({r, c}));
        }
    }
    return result;
}

}  // namespace

std::optional<Puzzle> drawPuzzle(const PuzzleRecipe& recipe, Random& random) {
    Draft draft(recipe);
    // Gaps come first and must leave each cell two free neighbours; blocks may then lower that to
    // the recipe's own minimum. Both steps keep the cells in one piece.
    convertCells(draft, recipe.gaps, kGap, random,
                 [&] { return draft.connected(kCell) && everyCellHasNeighbours(draft, 2); });
    convertCells(draft, recipe.blocked, kBlock, random, [&] {
        return draft.connected(kCell) && everyCellHasNeighbours(draft, recipe.minFreeNeighbours);
    });
    // Counted afresh because the conversions can miss their targets. Three pieces of 4 to 6 tiles
    // need 12 to 18 cells; outside that range no cut could succeed.
    const auto cellCount = static_cast<int>(draft.positionsMarked(kCell).size());
    if (cellCount < recipe.pieces * recipe.minPieceSize ||
        cellCount > recipe.pieces * recipe.maxPieceSize) {
        return std::nullopt;
    }
    std::optional<std::vector<std::vector<GridPos>>> pieces;
    // The draft is kept between attempts. Only the cut differs, as the random stream has moved on.
    for (int attempt = 0; attempt < 20 && !pieces; ++attempt) {
        pieces = Cutter(draft, recipe, random).cut();
        if (pieces && !shapesDistinct(*pieces, recipe.gridType)) {
            pieces.reset();
        }
    }
    if (!pieces) {
        return std::nullopt;
    }
    // Shuffling the whole range gives each piece a different random type. The recipe must not ask
    // for more pieces than kPieceTypeLimit, as piece p reads types[p].
    std::vector<int> types(kPieceTypeLimit);
    std::iota(types.begin(), types.end(), 0);
    random.shuffle(types);
    Puzzle full(draft.rows(), draft.columns(), draft.gridType(), kNoCell);
    for (const GridPos& pos : draft.positionsMarked(kBlock)) {
        full.set(pos, kBlockedCell);
    }
    for (std::size_t p = 0; p < pieces->size(); ++p) {
        for (const GridPos& pos : (*pieces)[p]) {
            full.set(pos, types[p]);
        }
    }
    // Done last, since gaps can empty a whole outer row or column.
    return cropped(full);
}
