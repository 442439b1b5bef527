#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

// A tray packer written straight from the rules on plain numbers, beside the
// game's BestFitRectManager: maximal rectangles, best area fit then the shorter
// leftover side, the spacing margin, the reserved hint box, margin widening and
// shrinking. The checks compare the game's layout with it; the benchmark times
// the two. How free rectangles lying inside others are dropped is the one choice:
// every pair after each placement, or only the new rectangles against the rest.
namespace reference {

enum class Prune { AllPairs, NewAgainstRest };

struct TrayInput {
    engine::Size bin;
    bool reserveHint = false;
    engine::Rect hint;
    std::vector<engine::Size> boxes;  // content sizes
    std::vector<float> scales;        // starting scales
};

struct TrayResult {
    std::vector<engine::Vec2> centres;
    std::vector<float> scales;
    int passes = 0;
};

// What the game's packer reads from a tray: its size, the hint button with its
// badge, and each piece's content size and scale as they stand.
inline TrayInput readTray(const engine::Node& tray, const std::vector<engine::Node*>& pieces) {
    TrayInput input;
    input.bin = {tray.getContentSize().width * tray.getScaleX(),
                 tray.getContentSize().height * tray.getScaleY()};
    if (const engine::Node* hint = tray.getChildByName("hint")) {
        input.reserveHint = true;
        input.hint = hint->getBoundingBox();
        for (const auto& child : hint->getChildren()) {
            input.hint = input.hint.unionWithRect(
                hint->getNodeToParentTransform().applyRect(child->getBoundingBox()));
        }
    }
    for (const engine::Node* piece : pieces) {
        input.boxes.push_back(piece->getContentSize());
        input.scales.push_back(piece->getScaleX());
    }
    return input;
}

class Packer {
  public:
    explicit Packer(Prune prune) : prune_(prune) {}

    TrayResult pack(const TrayInput& input) {
        TrayResult result;
        result.scales = input.scales;
        int margin = 1;
        bool failed = false;
        for (;;) {
            ++result.passes;
            const bool placed = packOnce(input, margin, result);
            if (placed) {
                if (failed || input.boxes.empty()) {
                    return result;
                }
                int roomy = 0;
                for (const engine::Rect& r : free_) {
                    roomy += r.size.width > 90 && r.size.height > 104 ? 1 : 0;
                }
                margin += roomy;
                if (roomy == 0) {
                    return result;
                }
                continue;
            }
            failed = true;
            if (margin >= 2) {
                --margin;
                continue;
            }
            bool shrunk = false;
            for (float& scale : result.scales) {
                if (double(scale) > 0.2) {
                    scale = float(double(scale) - 0.05);
                    shrunk = true;
                }
            }
            if (!shrunk) {
                for (engine::Vec2& centre : result.centres) {
                    if (centre == kParked) {
                        centre = {input.bin.width / 2, input.bin.height / 2};
                    }
                }
                return result;
            }
        }
    }

  private:
    static constexpr int kLargest = std::numeric_limits<int>::max();
    static constexpr engine::Vec2 kParked{-1000, -1000};

    bool packOnce(const TrayInput& input, int margin, TrayResult& result) {
        free_.assign(1, engine::Rect({0, 0}, input.bin));
        result.centres.assign(input.boxes.size(), kParked);
        if (input.reserveHint) {
            place(input.hint);
        }
        std::vector<size_t> left;
        for (size_t i = 0; i < input.boxes.size(); ++i) {
            left.push_back(i);
        }
        while (!left.empty()) {
            int bestArea = kLargest;
            int bestSide = kLargest;
            size_t best = left.size();
            engine::Rect bestSlot;
            for (size_t k = 0; k < left.size(); ++k) {
                const size_t i = left[k];
                const int w = int(input.boxes[i].width * result.scales[i] + float(margin));
                const int h = int(input.boxes[i].height * result.scales[i] + float(margin));
                int area = kLargest;
                int side = kLargest;
                engine::Rect slot(0, 0, 0, 0);
                for (const engine::Rect& f : free_) {
                    if (f.size.width < float(w) || f.size.height < float(h)) {
                        continue;
                    }
                    const int a = int(f.size.width * f.size.height - float(w * h));
                    const int s = std::min(int(std::fabs(f.size.height - float(h))),
                                           int(std::fabs(f.size.width - float(w))));
                    if (a < area || (a == area && s < side)) {
                        slot = engine::Rect(f.origin.x, f.origin.y, float(w), float(h));
                        area = a;
                        side = s;
                    }
                }
                if (slot.size.height == 0) {
                    continue;
                }
                if (area < bestArea || (area == bestArea && side < bestSide)) {
                    bestArea = area;
                    bestSide = side;
                    best = k;
                    bestSlot = slot;
                }
            }
            if (best == left.size()) {
                return false;
            }
            place(bestSlot);
            result.centres[left[best]] = {bestSlot.getMidX(), bestSlot.getMidY()};
            left.erase(left.begin() + std::ptrdiff_t(best));
        }
        return true;
    }

    static bool inside(const engine::Rect& a, const engine::Rect& b) {
        return a.getMinX() >= b.getMinX() && a.getMinY() >= b.getMinY() &&
               a.getMaxX() <= b.getMaxX() && a.getMaxY() <= b.getMaxY();
    }

    // Splits every free rectangle the slot overlaps into the up to four parts
    // around it, appended at the end, then drops rectangles inside others.
    void place(const engine::Rect& u) {
        size_t old = free_.size();
        for (size_t i = 0; i < old;) {
            const engine::Rect f = free_[i];
            if (u.getMinX() >= f.getMaxX() || u.getMaxX() <= f.getMinX() ||
                u.getMinY() >= f.getMaxY() || u.getMaxY() <= f.getMinY()) {
                ++i;
                continue;
            }
            if (u.getMinY() > f.getMinY() && u.getMinY() < f.getMaxY()) {
                free_.emplace_back(f.origin.x, f.origin.y, f.size.width, u.getMinY() - f.getMinY());
            }
            if (u.getMaxY() < f.getMaxY()) {
                free_.emplace_back(f.origin.x, u.getMaxY(), f.size.width,
                                   f.getMaxY() - u.getMaxY());
            }
            if (u.getMinX() > f.getMinX() && u.getMinX() < f.getMaxX()) {
                free_.emplace_back(f.origin.x, f.origin.y, u.getMinX() - f.getMinX(),
                                   f.size.height);
            }
            if (u.getMaxX() < f.getMaxX()) {
                free_.emplace_back(u.getMaxX(), f.origin.y, f.getMaxX() - u.getMaxX(),
                                   f.size.height);
            }
            free_.erase(free_.begin() + std::ptrdiff_t(i));
            --old;
        }
        if (prune_ == Prune::AllPairs) {
            pruneAllPairs();
        } else {
            pruneNewAgainstRest(old);
        }
    }

    // Every pair in list order; of two equal rectangles the earlier goes.
    void pruneAllPairs() {
        for (size_t i = 0; i < free_.size(); ++i) {
            for (size_t j = i + 1; j < free_.size();) {
                if (inside(free_[i], free_[j])) {
                    free_.erase(free_.begin() + std::ptrdiff_t(i));
                    j = i + 1;
                    if (i >= free_.size()) {
                        break;
                    }
                } else if (inside(free_[j], free_[i])) {
                    free_.erase(free_.begin() + std::ptrdiff_t(j));
                } else {
                    ++j;
                }
            }
        }
    }

    // The rectangles before `first` held none of one another before the
    // placement, so each new one is compared with all the others only.
    void pruneNewAgainstRest(size_t first) {
        for (size_t k = first; k < free_.size();) {
            bool gone = false;
            for (size_t m = 0; m < free_.size(); ++m) {
                if (m == k) {
                    continue;
                }
                if (inside(free_[k], free_[m])) {
                    gone = true;
                    break;
                }
                if (inside(free_[m], free_[k])) {
                    free_.erase(free_.begin() + std::ptrdiff_t(m));
                    k -= m < k ? 1 : 0;
                    --m;  // unsigned wrap-around, back to m on the next step
                }
            }
            if (gone) {
                free_.erase(free_.begin() + std::ptrdiff_t(k));
            } else {
                ++k;
            }
        }
    }

    Prune prune_;
    std::vector<engine::Rect> free_;
};

}  // namespace reference
