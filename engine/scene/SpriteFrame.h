#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A picture inside a texture: where its pixels are, whether they are stored
// turned, and how the (possibly trimmed) pixels sit in the untrimmed picture.
// Holds its texture. Sizes "in pixels" are texture pixels; the others are
// design points (pixels ÷ content scale factor).
//
// The pixel rect follows the image convention: origin at the top-left corner
// of the frame's pixels, y down, size as displayed (before rotation). A rotated
// frame's pixels are stored turned 90° clockwise, covering (x, y, h, w).
// The offset is the trimmed rect's centre minus the source's centre, y up.
class SpriteFrame : public Ref {
  public:
    static RefPtr<SpriteFrame> create(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                      Vec2 offsetInPixels, Size originalSizeInPixels);
    // The whole of `rect` (design points) of the texture, untrimmed and unrotated.
    static RefPtr<SpriteFrame> createWithTexture(Texture2D* texture, const Rect& rect);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRectInPixels() const { return rectInPixels_; }
    Rect getRect() const;
    bool isRotated() const { return rotated_; }
    Vec2 getOffsetInPixels() const { return offsetInPixels_; }
    Vec2 getOffset() const;
    Size getOriginalSizeInPixels() const { return originalSizeInPixels_; }
    Size getOriginalSize() const;

  private:
    SpriteFrame() = default;

    RefPtr<Texture2D> texture_;
    Rect rectInPixels_;
    bool rotated_ = false;
    Vec2 offsetInPixels_;
    Size originalSizeInPixels_;
};

}  // namespace engine
