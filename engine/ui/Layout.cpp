/*
 * Paints an optional solid fill for a container and can clip everything inside it to its
 * rectangle. The setters store a value and mark the scene dirty; visit and draw read those values
 * when the scene is next queued. With clipping off, traversal is left to Widget; with it on, visit
 * does the visibility, transform and z steps itself and puts the children between clip commands.
 */
#include "engine/ui/Layout.h"

#include "engine/render/QuadGeometry.h"

namespace engine {
namespace {

Quad solidRect(const AffineTransform& worldTransform, const Size& size, Color4B color) {
    Quad quad = rectQuad(worldTransform, {0, 0, size.width, size.height});
    setQuadColor(quad, color);
    return quad;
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
    // This path does not go through Widget::visit, so it has to check visibility itself.
    if (!isVisible()) {
        return;
    }
    const bool dirty = refreshWorldTransform(parentTransform, parentDirty);
    const GlobalZScope globalZ(queue, globalZOrder_);
    queue.beginClip(ClipOptions{}, this);
    // The quad queued between beginClip and beginClipContent is the clip shape, not a visible
    // fill; it needs the transform refreshed above.
    queue.addQuad(Material{}, solidRect(worldTransform_, contentSize_, {255, 255, 255, 255}), this);
    queue.beginClipContent();
    visitChildrenAndSelf(queue, dirty);
    queue.endClip();
}

void Layout::draw(RenderQueue& queue, const AffineTransform& worldTransform) {
    if (backGroundColorType_ == BackGroundColorType::None) {
        return;
    }
    // Fill opacity 128 in a layout displayed at 128 gives 128 * 128 / 255 = 64. The division
    // rounds down, so very faint fills reach 0 and queue nothing.
    const auto alpha = uint8_t(unsigned(backGroundColorOpacity_) * getDisplayedOpacity() / 255u);
    if (alpha == 0) {
        return;
    }
    queue.addQuad(Material{},
                  solidRect(worldTransform, contentSize_, Color4B(backGroundColor_, alpha)), this);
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
