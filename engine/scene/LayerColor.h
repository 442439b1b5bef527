#pragma once

#include "engine/render/RenderQueue.h"
#include "engine/scene/Layer.h"

namespace engine {

// A layer filled with one colour. The colour's alpha is the layer's opacity
// (so fades act on it); the fill is one solid quad.
class LayerColor : public Layer {
  public:
    // Visible size by default.
    static RefPtr<LayerColor> create();
    static RefPtr<LayerColor> create(const Color4B& color);
    static RefPtr<LayerColor> create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);
    const char* getTypeName() const override { return "LayerColor"; }

    void setBlendMode(BlendMode blend) { blend_ = blend; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(RenderQueue& queue, const AffineTransform& worldTransform) override;

  protected:
    LayerColor() = default;

    // Colour of each corner (bottom-left, bottom-right, top-left, top-right).
    virtual void cornerColors(Color4B corners[4]) const;

  private:
    BlendMode blend_ = BlendMode::Normal;
};

}  // namespace engine
