#pragma once

#include <cairo.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace artgen {

// How the packer may store a frame.
enum class Storage {
    Trimmed,   // transparent borders cut away, may be rotated
    Stretched  // nine-slice and stretched frames: kept whole and upright
};

// One image the generator can draw: its untrimmed size in pixels and the drawing code,
// which gets a transparent canvas of that size.
struct FrameSpec {
    std::string name;
    int width = 0;
    int height = 0;
    Storage storage = Storage::Trimmed;
    std::function<void(cairo_t*)> draw;
};

// Every image the art modules know how to draw, by name. The manifest says which of them
// the game needs; the two must agree exactly.
class FrameCatalog {
  public:
    void add(std::string name, int width, int height, std::function<void(cairo_t*)> draw,
             Storage storage = Storage::Trimmed);
    // Frames name_0.png ... name_{count-1}.png; `draw` gets the index too.
    void addSequence(const std::string& stem, int count, int width, int height,
                     std::function<void(cairo_t*, int)> draw);

    [[nodiscard]] const FrameSpec* find(const std::string& name) const;
    [[nodiscard]] std::vector<std::string> names() const;

  private:
    std::map<std::string, FrameSpec> frames_;
};

// Each art module adds its frames.
void addTileFrames(FrameCatalog& catalog);
void addCellFrames(FrameCatalog& catalog);
void addHintFrames(FrameCatalog& catalog);
void addBeeFrames(FrameCatalog& catalog);
void addCoinFrames(FrameCatalog& catalog);
void addTopBarFrames(FrameCatalog& catalog);
void addPanelFrames(FrameCatalog& catalog);
void addButtonFrames(FrameCatalog& catalog);
void addLevelFrames(FrameCatalog& catalog);
void addHomeFrames(FrameCatalog& catalog);
void addIconFrames(FrameCatalog& catalog);
void addSplashFrames(FrameCatalog& catalog);
void addLooseImages(FrameCatalog& catalog);

// The full catalog.
FrameCatalog buildCatalog();

}  // namespace artgen
