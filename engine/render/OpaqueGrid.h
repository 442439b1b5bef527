#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Image;

// Which parts of a picture are wholly opaque: the image is cut into square
// cells of kCellTexels texels, and a cell counts as opaque when every texel a
// linearly filtered sample inside it can read (the cell widened by one texel
// on every side, clamped to the image) has alpha 255. Drawn with the normal
// blend and a colour of alpha 255, such a sample replaces what lay under it
// exactly, so a renderer may leave out what an opaque part hides.
//
// A plain value, made once per image where it is decoded (any thread); a
// texture holds the grid of the pixels it was made from.
class OpaqueGrid {
  public:
    static constexpr int kCellTexels = 8;

    // The grid of `image`, or an empty one when no cell is opaque.
    static OpaqueGrid measure(const Image& image);

    [[nodiscard]] bool isEmpty() const { return columns_ == 0; }
    [[nodiscard]] int getColumns() const { return columns_; }
    [[nodiscard]] int getRows() const { return rows_; }
    // Column from the left, row from the top; false outside the grid.
    [[nodiscard]] bool isOpaque(int column, int row) const;
    // Whether every sample whose point lies in the texel rectangle [left,
    // right] × [top, bottom] (texel units, y down, clamped to the image)
    // reads only texels of alpha 255.
    [[nodiscard]] bool isOpaqueWithin(float left, float top, float right, float bottom) const;

  private:
    int width_ = 0;
    int height_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<uint8_t> opaque_;  // rows_ × columns_, 0 or 1
};

}  // namespace engine
