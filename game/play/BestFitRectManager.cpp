#include "game/play/BestFitRectManager.h"

#include <cmath>
#include <limits>
#include <memory>

#include "engine/scene/Node.h"

namespace {

constexpr int kLargest = std::numeric_limits<int>::max();
const engine::Vec2 kParkedPosition{-1000, -1000};

std::unique_ptr<BestFitRectManager>& instance() {
    static std::unique_ptr<BestFitRectManager> manager;
    return manager;
}

// The node's bounding box grown by its children's, in the node's parent's
// coordinates: the hint button's price badge sits across its top edge.
engine::Rect boxWithChildren(const engine::Node& node) {
    engine::Rect box = node.getBoundingBox();
    for (const auto& child : node.getChildren()) {
        box = box.unionWithRect(node.getNodeToParentTransform().applyRect(child->getBoundingBox()));
    }
    return box;
}

}  // namespace

BestFitRectManager* BestFitRectManager::create() {
    if (!instance()) {
        instance().reset(new BestFitRectManager());
    }
    return instance().get();
}

void BestFitRectManager::destroyInstance() {
    instance().reset();
}

engine::Size BestFitRectManager::getNodeSize(const engine::Node* node) {
    return {node->getContentSize().width * node->getScaleX(),
            node->getContentSize().height * node->getScaleY()};
}

void BestFitRectManager::calculateBestFitRect(engine::Node* container,
                                              const std::vector<engine::Node*>& nodes,
                                              bool reserveHint) {
    freeRects_.clear();
    nodesToPlace_ = nodes;
    reserveHint_ = reserveHint;
    if (reserveHint_) {
        if (const engine::Node* hint = container->getChildByName("hint")) {
            hintRect_ = boxWithChildren(*hint);
        }
    }
    binSize_ = {container->getContentSize().width * container->getScaleX(),
                container->getContentSize().height * container->getScaleY()};
    freeRects_.push_back({{0, 0}, binSize_});
    packingFailed_ = false;
    margin_ = 1;
    passCount_ = 0;
    runAlgorithm();
}

// Passes restart one another until one succeeds without widening the margin.
// Written as a loop so a long run of passes does not nest calls.
void BestFitRectManager::runAlgorithm() {
    for (;;) {
        ++passCount_;
        const PassResult result = packOnce();
        const bool again = result == PassResult::Placed ? afterSuccess() : afterFailure();
        if (!again) {
            if (result == PassResult::NoRoom) {
                placeTheHomeless();
            }
            return;
        }
        resetBin();
    }
}

// The pieces are as small as they get and some still found no room. No pass
// ever placed them all (one that did would have ended the layout), so the
// ones left over go to the middle of the tray, where they can still be seen
// and dragged, rather than stay parked off screen.
void BestFitRectManager::placeTheHomeless() {
    for (engine::Node* node : nodesToPlace_) {
        if (node->getPosition() == kParkedPosition) {
            node->setAnchorPoint({0.5f, 0.5f});
            node->setPosition(binSize_.width / 2, binSize_.height / 2);
        }
    }
}

void BestFitRectManager::restartAlgorithm() {
    resetBin();
    runAlgorithm();
}

void BestFitRectManager::resetBin() {
    for (engine::Node* node : nodesToPlace_) {
        node->setPosition(kParkedPosition);
        node->setAnchorPoint({0, 0});
    }
    freeRects_.clear();
    freeRects_.push_back({{0, 0}, binSize_});
}

BestFitRectManager::PassResult BestFitRectManager::packOnce() {
    if (reserveHint_) {
        place_rect(hintRect_);
    }
    std::vector<engine::Node*> working = nodesToPlace_;
    while (!working.empty()) {
        int bestArea = kLargest;
        int bestSide = kLargest;
        int bestIndex = -1;
        engine::Rect bestRect;
        for (size_t i = 0; i < working.size(); ++i) {
            const engine::Size size = getNodeSize(working[i]);
            const int width = int(size.width + float(margin_));
            const int height = int(size.height + float(margin_));
            int area = kLargest;
            int side = kLargest;
            const engine::Rect rect = bestFitAlgorithm(width, height, area, side);
            if (rect.size.height == 0) {
                area = kLargest;
                side = kLargest;
            }
            if (area < bestArea || (area == bestArea && side < bestSide)) {
                bestArea = area;
                bestSide = side;
                bestIndex = int(i);
                bestRect = rect;
            }
        }
        if (bestIndex == -1 || bestRect.size.height == 0) {
            return PassResult::NoRoom;
        }
        place_rect(bestRect);
        engine::Node* node = working[size_t(bestIndex)];
        node->setAnchorPoint({0.5f, 0.5f});
        node->setPosition(bestRect.getMidX(), bestRect.getMidY());
        working.erase(working.begin() + bestIndex);
    }
    return PassResult::Placed;
}

bool BestFitRectManager::afterSuccess() {
    // With nothing to place a wider margin changes nothing, and the holes would
    // call for another pass for ever.
    if (packingFailed_ || nodesToPlace_.empty()) {
        return false;
    }
    int roomy = 0;
    for (const engine::Rect& rect : freeRects_) {
        if (rect.size.width > kRoomWidth && rect.size.height > kRoomHeight) {
            ++roomy;
        }
    }
    margin_ += roomy;
    return roomy > 0;
}

// Narrows the margin first; at margin 1 shrinks every piece that still can.
// When none can shrink any further the layout ends with this pass's positions.
bool BestFitRectManager::afterFailure() {
    packingFailed_ = true;
    if (margin_ >= 2) {
        --margin_;
        return true;
    }
    bool shrunk = false;
    for (engine::Node* node : nodesToPlace_) {
        const double scale = node->getScaleX();
        if (scale > kMinScale) {
            node->setScale(float(scale - kShrinkStep));
            shrunk = true;
        }
    }
    return shrunk;
}

engine::Rect BestFitRectManager::bestFitAlgorithm(int width, int height, int& areaFit,
                                                  int& shortSideFit) const {
    engine::Rect result(0, 0, 0, 0);
    for (const engine::Rect& free : freeRects_) {
        if (free.size.width < float(width) || free.size.height < float(height)) {
            continue;
        }
        const int area = int(free.size.width * free.size.height - float(width * height));
        const int side = std::min(int(std::fabs(free.size.height - float(height))),
                                  int(std::fabs(free.size.width - float(width))));
        if (area < areaFit || (area == areaFit && side < shortSideFit)) {
            result = engine::Rect(free.origin.x, free.origin.y, float(width), float(height));
            areaFit = area;
            shortSideFit = side;
        }
    }
    return result;
}

void BestFitRectManager::place_rect(const engine::Rect& used) {
    // Rectangles appended by the splits lie beyond `count` and are not examined here.
    size_t count = freeRects_.size();
    size_t i = 0;
    while (i < count) {
        if (split_free_node(freeRects_[i], used)) {
            freeRects_.erase(freeRects_.begin() + std::ptrdiff_t(i));
            --count;
        } else {
            ++i;
        }
    }
    // The rectangles left before `count` came through the last pruning.
    pruneFreeRectsFrom(count);
}

bool BestFitRectManager::split_free_node(engine::Rect freeNode, const engine::Rect& usedNode) {
    const engine::Rect& f = freeNode;
    const engine::Rect& u = usedNode;
    if (u.getMinX() >= f.getMaxX() || u.getMaxX() <= f.getMinX() || u.getMinY() >= f.getMaxY() ||
        u.getMaxY() <= f.getMinY()) {
        return false;
    }
    if (u.getMinY() > f.getMinY() && u.getMinY() < f.getMaxY()) {
        freeRects_.push_back({f.origin.x, f.origin.y, f.size.width, u.getMinY() - f.getMinY()});
    }
    if (u.getMaxY() < f.getMaxY()) {
        freeRects_.push_back({f.origin.x, u.getMaxY(), f.size.width, f.getMaxY() - u.getMaxY()});
    }
    if (u.getMinX() > f.getMinX() && u.getMinX() < f.getMaxX()) {
        freeRects_.push_back({f.origin.x, f.origin.y, u.getMinX() - f.getMinX(), f.size.height});
    }
    if (u.getMaxX() < f.getMaxX()) {
        freeRects_.push_back({u.getMaxX(), f.origin.y, f.getMaxX() - u.getMaxX(), f.size.height});
    }
    return true;
}

void BestFitRectManager::prune_free_list() {
    pruneFreeRectsFrom(0);
}

// What comparing every pair in list order leaves: each rectangle that lies
// inside another goes, and of equal ones the last stays. Deciding on the list
// as it stands gives the same, because lying inside is transitive, so only the
// pairs that can hold one another need a look: those with a rectangle at or
// after `first` (the ones before it lie inside none of one another).
void BestFitRectManager::pruneFreeRectsFrom(size_t first) {
    const size_t count = freeRects_.size();
    dropped_.assign(count, 0);
    for (size_t k = first; k < count; ++k) {
        const engine::Rect& later = freeRects_[k];
        for (size_t m = 0; m < k; ++m) {
            const engine::Rect& earlier = freeRects_[m];
            if (is_contained_in(earlier, later)) {
                dropped_[m] = 1;
            } else if (is_contained_in(later, earlier)) {
                dropped_[k] = 1;
            }
        }
    }
    size_t kept = 0;
    for (size_t k = 0; k < count; ++k) {
        if (dropped_[k] == 0) {
            freeRects_[kept++] = freeRects_[k];
        }
    }
    freeRects_.resize(kept);
}
