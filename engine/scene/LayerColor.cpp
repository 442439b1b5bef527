/*
 * Draws a rectangle of the node's content size as one untextured quad. The factories and shorter
 * initialisers all end in the initWithColor that takes a size. At draw time the corner colours
 * come from a virtual method, so a subclass can shade the same quad without its own draw.
 */
#include "engine/scene/LayerColor.h"

#include "engine/app/Director.h"
#include "engine/render/QuadGeometry.h"

namespace engine {

RefPtr<LayerColor> LayerColor::create() {
    auto layer = RefPtr<LayerColor>::adopt(new LayerColor());
    return layer->init() ? layer : nullptr;
}

RefPtr<LayerColor> LayerColor::create(const Color4B& color) {
    auto layer = RefPtr<LayerColor>::adopt(new LayerColor());
    return layer->initWithColor(color) ? layer : nullptr;
}

RefPtr<LayerColor> LayerColor::create(const Color4B& color, float width, float height) {
    auto layer = RefPtr<LayerColor>::adopt(new LayerColor());
    return layer->initWithColor(color, width, height) ? layer : nullptr;
}

bool LayerColor::init() {
    return initWithColor({0, 0, 0, 0});
}

bool LayerColor::initWithColor(const Color4B& color) {
    // The visible size is read once, here; the layer keeps that size afterwards unless told
    // otherwise.
    const Size visible = Director::getInstance()->getVisibleSize();
    return initWithColor(color, visible.width, visible.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) {
        return false;
    }
    // The colour is split: {255, 0, 0, 128} becomes a red node colour and an opacity of 128.
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    // Set after Layer::init, whose screen size it replaces.
    setContentSize({width, height});
    return true;
}

void LayerColor::cornerColors(Color4B corners[4]) const {
    const Color4B color(displayedColor_, displayedOpacity_);
    for (int i = 0; i < 4; ++i) {
        corners[i] = color;
    }
}

void LayerColor::draw(RenderQueue& queue, const AffineTransform& worldTransform) {
    Color4B corners[4];
    cornerColors(corners);
    Quad quad = rectQuad(worldTransform, {0, 0, contentSize_.width, contentSize_.height});
    quad.bottomLeft.color = corners[0];
    quad.bottomRight.color = corners[1];
    quad.topLeft.color = corners[2];
    quad.topRight.color = corners[3];
    queue.addQuad({nullptr, blend_}, quad, this);
}

}  // namespace engine
