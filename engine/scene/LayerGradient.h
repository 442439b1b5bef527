#pragma once

#include "engine/scene/LayerColor.h"

namespace engine {

// A layer shaded from a start colour to an end colour (each with its own
// alpha) along a direction: the vector points from the start side to the end
// side, so (0, 1) starts at the lower edge and ends at the upper edge, and the
// default (0, -1) runs from top to bottom. With compressed interpolation (the
// default) the far corners reach the full colours even for diagonal vectors.
// The node's colour is the start colour; its opacity scales both alphas.
class LayerGradient : public LayerColor {
  public:
    static RefPtr<LayerGradient> create(const Color4B& start, const Color4B& end);
    static RefPtr<LayerGradient> create(const Color4B& start, const Color4B& end, Vec2 vector);
    bool initWithColor(const Color4B& start, const Color4B& end, Vec2 vector);
    const char* getTypeName() const override { return "LayerGradient"; }

    void setStartColor(const Color3B& color) { setColor(color); }
    const Color3B& getStartColor() const { return realColor_; }
    void setEndColor(const Color3B& color);
    const Color3B& getEndColor() const { return endColor_; }
    void setStartOpacity(uint8_t opacity);
    uint8_t getStartOpacity() const { return startOpacity_; }
    void setEndOpacity(uint8_t opacity);
    uint8_t getEndOpacity() const { return endOpacity_; }
    void setVector(Vec2 vector);
    Vec2 getVector() const { return vector_; }
    void setCompressedInterpolation(bool compressed);
    bool isCompressedInterpolation() const { return compressed_; }

  protected:
    LayerGradient() = default;
    void cornerColors(Color4B corners[4]) const override;

  private:
    Color3B endColor_;
    uint8_t startOpacity_ = 255;
    uint8_t endOpacity_ = 255;
    Vec2 vector_{0, -1};
    bool compressed_ = true;
};

}  // namespace engine
