#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Image;

// Which parts of a picture can show anything: the image is cut into square
// cells of kCellTexels texels, and a cell counts as inked when some texel a
// linearly filtered sample inside it can read (the cell widened by one texel
// on every side) has alpha above 0. A fragment sampled only from texels of
// alpha 0 leaves its target as it was under either blend, so a sprite may
// leave the parts outside the inked cells undrawn and show the same picture
// (InkCover).
//
// A plain value, made once per image where it is decoded (any thread), with
// how far the ink reaches round the centre (getReach); a texture holds the
// grid of the pixels it was made from.
class InkGrid {
  public:
    static constexpr int kCellTexels = 8;
    // Smaller images get no grid: leaving parts out pays only for large pictures.
    static constexpr int kLeastSideTexels = 512;
    // Angular sectors around the image's centre that getReach() describes.
    static constexpr int kSectors = 720;

    // How getReach() is worked out: from the inked cells on the ink's edge
    // (cheap; a ray comes out up to a cell and a half wider each side), or
    // from the texels on the ink's edge (close to what samples read; a few
    // milliseconds for a big picture, worth it for one drawn whole).
    enum class Reach : uint8_t { Cells, Texels };

    // The grid of `image`, or an empty one when it would not pay: an image
    // under kLeastSideTexels on a side, or one inked everywhere.
    static InkGrid measure(const Image& image, Reach reach = Reach::Cells);

    [[nodiscard]] bool isEmpty() const { return columns_ == 0; }
    [[nodiscard]] int getColumns() const { return columns_; }
    [[nodiscard]] int getRows() const { return rows_; }
    // Column from the left, row from the top; false outside the grid.
    [[nodiscard]] bool isInked(int column, int row) const;
    // At least how far from the image's centre (texels) a filtered sample
    // within sector i can read ink: the angles [i, i + 1) × 360° / kSectors,
    // measured from +x towards +y (y down); 0 where no ink lies in it.
    [[nodiscard]] float getReach(int sector) const;

  private:
    void measureReach(const Image& image, Reach reach);
    void reachOut(double x, double y, double radius);

    int width_ = 0;
    int height_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<uint8_t> inked_;  // rows_ × columns_, 0 or 1
    std::vector<float> reach_;    // kSectors
};

}  // namespace engine
