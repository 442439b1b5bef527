#pragma once

#include <string>

#include "engine/render/RenderQueue.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

// A nine-slice picture: the frame is cut by its centre rectangle into corners,
// edges and a centre; at any content size the corners keep their size (they
// only shrink, evenly, when the size is smaller than two corners), the edges
// stretch along their length and the centre both ways. The centre rectangle is
// in the frame's untrimmed design points, x from the left and y from the top,
// or normalised (fractions of the frame size). An empty centre rectangle means
// the middle third. With nine-slice off the whole frame just stretches.
// Anchor (0.5, 0.5); the content size starts as the frame's size. Draws one
// batch of nine quads. Holds its frame.
class Scale9Sprite : public Node {
  public:
    static RefPtr<Scale9Sprite> create();
    static RefPtr<Scale9Sprite> create(const std::string& imageFile, const Rect& centerRect = {});
    static RefPtr<Scale9Sprite> createWithSpriteFrameName(const std::string& frameName,
                                                          const Rect& centerRect = {});
    static RefPtr<Scale9Sprite> createWithSpriteFrame(SpriteFrame* frame,
                                                      const Rect& centerRect = {});
    bool init() override;
    // False when the file or frame is missing.
    bool initWithFile(const std::string& imageFile, const Rect& centerRect);
    bool initWithSpriteFrameName(const std::string& frameName, const Rect& centerRect);
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& centerRect);
    const char* getTypeName() const override { return "Scale9Sprite"; }

    // Keeps the content size unless it was never set.
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    Texture2D* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }
    Size getOriginalSize() const { return frame_ ? frame_->getOriginalSize() : Size(); }

    void setCapInsets(const Rect& centerRect);
    Rect getCapInsets() const { return centerRect_; }
    void setCenterRectNormalized(const Rect& normalized);
    Rect getCenterRectNormalized() const;

    // The size to draw at (the content size).
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return contentSize_; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }

    void setBlendMode(BlendMode blend);
    BlendMode getBlendMode() const { return blend_; }

    void draw(RenderQueue& queue, const AffineTransform& worldTransform) override;

  protected:
    Scale9Sprite();

  private:
    // The centre rectangle in use (the middle third when none was given).
    Rect effectiveCenter() const;
    void addSlices(Quad* quads, const AffineTransform& worldTransform) const;

    RefPtr<SpriteFrame> frame_;
    Rect centerRect_;
    bool scale9Enabled_ = true;
    BlendMode blend_ = BlendMode::Normal;
};

}  // namespace engine
