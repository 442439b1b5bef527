#pragma once

#include "engine/ui/Widget.h"

namespace engine {

// A container widget: holds other nodes, optionally fills its rectangle with a
// colour and optionally cuts its children off at its bounds (a stencil
// rectangle; touches outside it do not reach the children either). Anchored at
// its lower-left corner (0, 0) by default; its content size is what it is told.
class Layout : public Widget {
  public:
    enum class BackGroundColorType { None, Solid };

    static RefPtr<Layout> create();
    bool init() override;
    const char* getTypeName() const override { return "Layout"; }

    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return backGroundColorType_; }
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return backGroundColor_; }
    // Opacity of the fill alone (the layout's own opacity multiplies it).
    void setBackGroundColorOpacity(uint8_t opacity);
    uint8_t getBackGroundColorOpacity() const { return backGroundColorOpacity_; }

    void setClippingEnabled(bool enabled);
    bool isClippingEnabled() const override { return clippingEnabled_; }

    void visit(RenderQueue& queue, const AffineTransform& parentTransform,
               bool parentDirty) override;
    void draw(RenderQueue& queue, const AffineTransform& worldTransform) override;

  protected:
    Layout() = default;

    RefPtr<Widget> createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;

  private:
    BackGroundColorType backGroundColorType_ = BackGroundColorType::None;
    Color3B backGroundColor_;
    uint8_t backGroundColorOpacity_ = 255;
    bool clippingEnabled_ = false;
};

}  // namespace engine
