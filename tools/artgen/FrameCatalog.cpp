/*
 * Collects named drawing callbacks with their sizes, so that images can be looked up and drawn
 * later. Each art module registers its frames in one shared catalog, and a name registered twice
 * raises an exception.
 */
#include "FrameCatalog.h"

#include <stdexcept>

namespace artgen {

void FrameCatalog::add(std::string name, int width, int height, std::function<void(cairo_t*)> draw,
                       Storage storage) {
    // The name is copied, not moved, because it is still needed as the map key and in the error
    // text.
    FrameSpec spec{name, width, height, storage, std::move(draw)};
    if (!frames_.emplace(name, std::move(spec)).second) {
        throw std::logic_error("frame drawn twice: " + name);
    }
}

void FrameCatalog::addSequence(const std::string& stem, int count, int width, int height,
                               std::function<void(cairo_t*, int)> draw) {
    for (int i = 0; i < count; ++i) {
        // The callback and index are captured by value, since the stored frame outlives this call.
        add(stem + "_" + std::to_string(i) + ".png", width, height,
            [draw, i](cairo_t* cr) { draw(cr, i); });
    }
}

const FrameSpec* FrameCatalog::find(const std::string& name) const {
    // Map entries do not move, so the returned pointer survives later additions while the catalog
    // lives.
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : &it->second;
}

std::vector<std::string> FrameCatalog::names() const {
    std::vector<std::string> out;
    out.reserve(frames_.size());
    for (const auto& [name, spec] : frames_) {
        out.push_back(name);
    }
    return out;
}

FrameCatalog buildCatalog() {
    FrameCatalog catalog;
    addTileFrames(catalog);
    addCellFrames(catalog);
    addHintFrames(catalog);
    addBeeFrames(catalog);
    addCoinFrames(catalog);
    addTopBarFrames(catalog);
    addPanelFrames(catalog);
    addButtonFrames(catalog);
    addLevelFrames(catalog);
    addHomeFrames(catalog);
    addIconFrames(catalog);
    addSplashFrames(catalog);
    addLooseImages(catalog);
    return catalog;
}

}  // namespace artgen
