/*
 * Holds a picture's size, sampling parameters and measured grids, and passes pixel work to the
 * renderer that made it. Without a renderer only the size is kept. A change to the pixels, grids,
 * half size or parameters takes a new version and marks the scene dirty.
 */
#include "engine/render/Texture2D.h"

#include <utility>

#include "engine/app/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

uint64_t Texture2D::nextVersion() {
    // Textures are made and changed on the main thread only.
    static uint64_t last = 0;
    // One counter serves all textures, so no two share a version; the first is 1, and 0 is never
    // given out.
    return ++last;
}

RefPtr<Texture2D> Texture2D::createWithImage(const Image& image) {
    if (image.isEmpty()) {
        return nullptr;
    }
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    // A texture made without a renderer stays that way: later updates change its size but never
    // attach one.
    if (Renderer* renderer = Director::getInstance()->getRenderer()) {
        renderer->createTexture(*texture, image);
    } else {
        texture->pixelsWide_ = image.getWidth();
        texture->pixelsHigh_ = image.getHeight();
    }
    return texture;
}

Texture2D::~Texture2D() {
    // Null when no renderer made it or that renderer went first.
    if (renderer_) {
        renderer_->destroyTexture(*this);
    }
}

void Texture2D::updateWithImage(const Image& image, const Rect& changed) {
    if (image.isEmpty()) {
        return;
    }
    if (renderer_) {
        renderer_->updateTexture(*this, image, changed);
    } else {
        pixelsWide_ = image.getWidth();
        pixelsHigh_ = image.getHeight();
    }
    // These describe the old pixels, so a caller sets new ones after the update, not before.
    inkGrid_ = {};
    opaqueGrid_ = {};
    halfSize_ = nullptr;
    version_ = nextVersion();
    Node::markSceneDirty();
}

void Texture2D::setInkGrid(InkGrid grid) {
    inkGrid_ = std::move(grid);
    version_ = nextVersion();
    Node::markSceneDirty();
}

void Texture2D::setOpaqueGrid(OpaqueGrid grid) {
    opaqueGrid_ = std::move(grid);
    version_ = nextVersion();
    Node::markSceneDirty();
}

void Texture2D::setHalfSize(RefPtr<Texture2D> half) {
    halfSize_ = std::move(half);
    version_ = nextVersion();
    Node::markSceneDirty();
}

Size Texture2D::getContentSize() const {
    // At a scale of 2, 200 pixels are 100 points.
    const float scale = Director::getInstance()->getContentScaleFactor();
    return {float(pixelsWide_) / scale, float(pixelsHigh_) / scale};
}

void Texture2D::setTexParameters(const TexParams& params) {
    // Stored first, because applyTexParameters reads the parameters from the texture.
    params_ = params;
    version_ = nextVersion();
    Node::markSceneDirty();
    if (renderer_) {
        renderer_->applyTexParameters(*this);
    }
}

}  // namespace engine
