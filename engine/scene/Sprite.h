#pragma once

#include <string>

#include "engine/render/QuadGeometry.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/InkCover.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Texture2D;

// A picture: a sprite frame (from the SpriteFrameCache), an image file (through
// the TextureCache) or a texture. It holds its texture and frame. Its content
// size is the frame's untrimmed size; trimmed pixels are placed by the frame's
// offset, rotated frames are turned back. Colour tints the picture (multiplied),
// opacity fades it. Anchor (0.5, 0.5). One textured quad per sprite, or, when
// the texture's ink grid leaves enough of the picture out, a few wedges round
// its ink (InkCover): the same picture with fewer fragments.
class Sprite : public Node {
  public:
    static RefPtr<Sprite> create();
    static RefPtr<Sprite> create(const std::string& imageFile);
    static RefPtr<Sprite> createWithSpriteFrameName(const std::string& frameName);
    static RefPtr<Sprite> createWithSpriteFrame(SpriteFrame* frame);
    static RefPtr<Sprite> createWithTexture(Texture2D* texture);
    static RefPtr<Sprite> createWithTexture(Texture2D* texture, const Rect& rect);

    bool init() override;
    // These return false when the file or frame is missing.
    bool initWithFile(const std::string& imageFile);
    bool initWithSpriteFrameName(const std::string& frameName);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect);
    const char* getTypeName() const override { return "Sprite"; }

    void setSpriteFrame(SpriteFrame* frame);
    // Does nothing when no frame has this name.
    void setSpriteFrame(const std::string& frameName);
    // The frame last shown (one is made for sprites built from a texture).
    SpriteFrame* getSpriteFrame() const { return spriteFrame_.get(); }

    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture);
    // The part of the texture shown, in design points; the content size becomes
    // its size. A rect larger than the texture tiles it when the texture wraps
    // with Repeat.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    Rect getTextureRect() const;
    bool isTextureRectRotated() const { return rotated_; }

    void setFlippedX(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped);
    bool isFlippedY() const { return flippedY_; }

    void setBlendMode(BlendMode blend);
    BlendMode getBlendMode() const { return blend_; }

    // A size other than the frame's untrimmed size stretches the picture.
    void setContentSize(const Size& size) override;
    void draw(RenderQueue& queue, const AffineTransform& worldTransform) override;

    // Shown at most this many window pixels per texel on both axes, a sprite
    // whose texture has a half size draws that at twice the scale instead.
    static constexpr float kHalfSizeUpTo = 0.6f;

  protected:
    Sprite();

  private:
    void showPixels(const Rect& rectInPixels, bool rotated, Vec2 offset, const Size& untrimmedSize);
    void updateGeometry();
    Texture2D* textureToDraw(const AffineTransform& worldTransform) const;

    RefPtr<Texture2D> texture_;
    RefPtr<SpriteFrame> spriteFrame_;
    Rect rectInPixels_;
    bool rotated_ = false;
    Vec2 unflippedOffset_;
    Size untrimmedSize_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendMode blend_ = BlendMode::Normal;
    Rect vertexRect_;
    TexRegion region_;
    InkCover cover_;
    bool coverStale_ = true;
    uint64_t coverTextureVersion_ = 0;  // the drawn texture's version the cover was built for
};

}  // namespace engine
