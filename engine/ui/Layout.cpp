#include "engine/ui/Layout.h"

#include "engine/render/RenderQueue.h"

namespace engine {
namespace {

// The layout's rectangle (0, 0, size) in world space, in one colour.
Quad rectangleQuad(const AffineTransform& worldTransform, const Size& size, Color4B color) {
    auto corner = [&](float x, float y, float u, float v) {
        return Vertex{worldTransform.apply({x, y}), {u, v}, color};
    };
    return {corner(0, 0, 0, 1), corner(size.width, 0, 1, 1), corner(0, size.height, 0, 0),
            corner(size.width, size.height, 1, 0)};
}

}  // namespace

RefPtr<Layout> Layout::create() {
    auto layout = RefPtr<Layout>::adopt(new Layout());
    return layout->init() ? layout : nullptr;
}

bool Layout::init() {
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint({0, 0});
    return true;
}

void Layout::setBackGroundColorType(BackGroundColorType type) {
    backGroundColorType_ = type;
    markSceneDirty();
}

void Layout::setBackGroundColor(const Color3B& color) {
    backGroundColor_ = color;
    markSceneDirty();
}

void Layout::setBackGroundColorOpacity(uint8_t opacity) {
    backGroundColorOpacity_ = opacity;
    markSceneDirty();
}

void Layout::setClippingEnabled(bool enabled) {
    clippingEnabled_ = enabled;
    markSceneDirty();
}

void Layout::visit(RenderQueue& queue, const AffineTransform& parentTransform, bool parentDirty) {
    if (!clippingEnabled_) {
        Widget::visit(queue, parentTransform, parentDirty);
        return;
    }
    if (!isVisible()) {
        return;
    }
    const bool dirty = refreshWorldTransform(parentTransform, parentDirty);
    const GlobalZScope globalZ(queue, globalZOrder_);
    queue.beginClip(ClipOptions{}, this);
    queue.addQuad(Material{}, rectangleQuad(worldTransform_, contentSize_, {255, 255, 255, 255}),
                  this);
    queue.beginClipContent();
    visitChildrenAndSelf(queue, dirty);
    queue.endClip();
}

void Layout::draw(RenderQueue& queue, const AffineTransform& worldTransform) {
    if (backGroundColorType_ == BackGroundColorType::None) {
        return;
    }
    const auto alpha = uint8_t(unsigned(backGroundColorOpacity_) * getDisplayedOpacity() / 255u);
    if (alpha == 0) {
        return;
    }
    queue.addQuad(Material{},
                  rectangleQuad(worldTransform, contentSize_, Color4B(backGroundColor_, alpha)),
                  this);
}

RefPtr<Widget> Layout::createCloneInstance() const {
    return Layout::create();
}

void Layout::copySpecialProperties(const Widget& model) {
    if (const auto* layout = dynamic_cast<const Layout*>(&model)) {
        setBackGroundColorType(layout->backGroundColorType_);
        setBackGroundColor(layout->backGroundColor_);
        setBackGroundColorOpacity(layout->backGroundColorOpacity_);
        setClippingEnabled(layout->clippingEnabled_);
    }
}

}  // namespace engine
