/*
 * Chooses positions for rectangles in a bin by tracking the space still free. The rectangles in
 * free_ may overlap one another, but between calls none contains another. insert() scores
 * candidates against that list, then place() cuts the chosen area out of it and prune() removes
 * the pieces that have become redundant. A failed insert() leaves the list as it was.
 */
#include "RectPacker.h"

#include <algorithm>
#include <climits>

namespace artgen {

namespace {

bool contains(const IntRect& outer, const IntRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Strict comparisons: rectangles that merely share an edge do not overlap.
bool overlaps(const IntRect& a, const IntRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

}  // namespace

RectPacker::RectPacker(int width, int height) {
    free_.push_back({0, 0, width, height});
}

std::optional<Placement> RectPacker::insert(int width, int height, bool mayRotate) {
    int bestShort = INT_MAX;
    int bestLong = INT_MAX;
    std::optional<Placement> best;
    auto consider = [&](const IntRect& f, int w, int h, bool rotated) {
        if (w > f.width || h > f.height) {
            return;
        }
        int leftX = f.width - w;
        int leftY = f.height - h;
        int shortSide = std::min(leftX, leftY);
        int longSide = std::max(leftX, leftY);
        // A 6 x 7 piece in a 10 x 8 space leaves 4 and 1, turned it leaves 3 and 2; the upright
        // one wins with 1 against 2. A tie on both keeps the earlier candidate.
        if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
            bestShort = shortSide;
            bestLong = longSide;
            best = Placement{f.x, f.y, rotated};
        }
    };
    for (const IntRect& f : free_) {
        consider(f, width, height, false);
        if (mayRotate && width != height) {
            consider(f, height, width, true);
        }
    }
    if (best) {
        place(best->rotated ? IntRect{best->x, best->y, height, width}
                            : IntRect{best->x, best->y, width, height});
    }
    return best;
}

void RectPacker::place(const IntRect& used) {
    std::vector<IntRect> next;
    for (const IntRect& f : free_) {
        if (!overlaps(f, used)) {
            next.push_back(f);
            continue;
        }
        // Split the free rectangle into the up to four maximal parts around `used`.
        if (used.x > f.x) {
            next.push_back({f.x, f.y, used.x - f.x, f.height});
        }
        // With 30 x 20 used at the top left of a 100 x 100 space, this part is 70 x 100 and the
        // one below is 100 x 80; they share a region on purpose, as both are maximal.
        if (used.x + used.width < f.x + f.width) {
            next.push_back(
                {used.x + used.width, f.y, f.x + f.width - used.x - used.width, f.height});
        }
        if (used.y > f.y) {
            next.push_back({f.x, f.y, f.width, used.y - f.y});
        }
        if (used.y + used.height < f.y + f.height) {
            next.push_back(
                {f.x, used.y + used.height, f.width, f.y + f.height - used.y - used.height});
        }
    }
    free_ = std::move(next);
    prune();
}

void RectPacker::prune() {
    std::vector<bool> dead(free_.size(), false);
    for (size_t i = 0; i < free_.size(); ++i) {
        for (size_t j = 0; j < free_.size() && !dead[i]; ++j) {
            // Of two equal rectangles the later index dies, so one survives. A dead j can be
            // skipped, since whatever contained it also contains i.
            if (i != j && !dead[j] && contains(free_[j], free_[i]) &&
                (free_[i] != free_[j] || i > j)) {
                dead[i] = true;
            }
        }
    }
    std::vector<IntRect> kept;
    for (size_t i = 0; i < free_.size(); ++i) {
        if (!dead[i]) {
            kept.push_back(free_[i]);
        }
    }
    free_ = std::move(kept);
}

}  // namespace artgen
