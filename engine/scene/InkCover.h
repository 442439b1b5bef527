#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Types.h"
#include "engine/render/QuadGeometry.h"
#include "engine/render/RenderQueue.h"

namespace engine {

class Texture2D;

// The quads a sprite draws instead of its one when the texture's ink grid
// leaves enough of the picture out: a fan of triangles round the picture's
// centre, one wedge per run of angular sectors where the ink reaches about as
// far (the star burst: a wedge per ray and a short one per gap between
// rays). On a software rasterizer a frame costs what its triangles cover in
// 4 × 4 blocks, each block once per triangle touching it, so a few large
// wedges save what many small cells would spend again along their edges.
//
// Every wedge reaches at least as far as the ink in its sectors (its outer
// edge is a chord outside that arc), so nothing with ink is left out; where
// it reaches past the picture's edge it is cut to the picture, as the whole
// quad is. Where two wedges meet, the shorter one's corner is a corner of
// the longer one too, and every corner is computed once per draw and shared,
// so edges meet exactly (no gaps, no pixel drawn twice). Texture coordinates
// follow the whole quad's affine map.
//
// Owned by its sprite; rebuilt whenever the sprite's picture or geometry
// changes. Empty when one quad pays better or the fan cannot be used: no
// grid, a picture that is not its whole texture, a repeating texture, or a
// fan covering more than 1 - kLeastLeftOutShare of the picture.
class InkCover {
  public:
    // The sprite's picture: its rectangle in node space, the texture region
    // shown and how it is turned and mirrored (as setQuadTexCoords takes them).
    void build(const Texture2D& texture, const Rect& vertexRect, const TexRegion& region,
               bool rotated, bool flippedX, bool flippedY);
    void clear();

    [[nodiscard]] bool isEmpty() const { return !active_; }
    // 0 when the picture has no ink at all.
    [[nodiscard]] uint32_t getQuadCount() const { return uint32_t(quads_.size()); }
    // Writes getQuadCount() quads: positions by `transform`, all of one colour.
    void fill(Quad* quads, const AffineTransform& transform, Color4B color);

    // The fan must leave out at least this share of the picture's area.
    static constexpr float kLeastLeftOutShare = 0.25f;
    // A wedge spans at most this many sectors (30°), so its chord stays close to its arc.
    static constexpr int kMostSectorsPerWedge = 60;

  private:
    struct Corner {
        Vec2 node;  // in the sprite's node space
        Vec2 tex;
    };
    // Corners in the order bottom-left, bottom-right, top-left, top-right.
    using QuadCorners = std::array<uint32_t, 4>;

    bool active_ = false;
    std::vector<Corner> corners_;
    std::vector<QuadCorners> quads_;
    std::vector<Vec2> placed_;  // per draw: corners_ by the transform
};

}  // namespace engine
