/*
 * Turns a frame, a texture or a pixel rectangle into quads for the render queue. The init calls
 * that take a picture end in setSpriteFrame, which, like setTextureRect, goes through showPixels
 * to record the rectangle, trim and size. updateGeometry then derives the local vertex rectangle
 * and texture region from that state and marks the ink cover stale. draw picks the full or
 * half-size texture, rebuilds the cover only when it is stale or the drawn texture's version
 * differs, and emits either the cover's quads or one plain quad.
 */
#include "engine/scene/Sprite.h"

#include <cmath>

#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

namespace {

// Texture pixels per design point: with a factor of 2, a rectangle 100 pixels wide shows 50 points
// wide.
float contentScale() {
    return Director::getInstance()->getContentScaleFactor();
}

}  // namespace

Sprite::Sprite() {
    anchorPoint_ = {0.5f, 0.5f};
}

RefPtr<Sprite> Sprite::create() {
    auto sprite = RefPtr<Sprite>::adopt(new Sprite());
    return sprite->init() ? sprite : nullptr;
}

RefPtr<Sprite> Sprite::create(const std::string& imageFile) {
    auto sprite = RefPtr<Sprite>::adopt(new Sprite());
    return sprite->initWithFile(imageFile) ? sprite : nullptr;
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
    auto sprite = RefPtr<Sprite>::adopt(new Sprite());
    return sprite->initWithSpriteFrameName(frameName) ? sprite : nullptr;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto sprite = RefPtr<Sprite>::adopt(new Sprite());
    return sprite->initWithSpriteFrame(frame) ? sprite : nullptr;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture2D* texture) {
    auto sprite = RefPtr<Sprite>::adopt(new Sprite());
    return sprite->initWithTexture(texture) ? sprite : nullptr;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    auto sprite = RefPtr<Sprite>::adopt(new Sprite());
    return sprite->initWithTexture(texture, rect) ? sprite : nullptr;
}

bool Sprite::init() {
    return Node::init();
}

bool Sprite::initWithFile(const std::string& imageFile) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(imageFile);
    return texture && initWithTexture(texture);
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    return initWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

// The base init, not the virtual one: subclasses call these from their own init().
bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !Sprite::init()) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    // The null test must come first, because the next operand reads the texture's size.
    return texture && initWithTexture(texture, {{0, 0}, texture->getContentSize()});
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture || !Sprite::init()) {
        return false;
    }
    // The temporary RefPtr lives to the end of this statement, long enough for setSpriteFrame to
    // take its own reference.
    setSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Null keeps the current picture, which is how the overload taking a name ignores an unknown
    // one.
    if (!frame) {
        return;
    }
    spriteFrame_ = frame;
    // Set before showPixels, because updateGeometry divides by this texture's pixel dimensions.
    texture_ = frame->getTexture();
    showPixels(frame->getRectInPixels(), frame->isRotated(), frame->getOffset(),
               frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

// Keeps the pixel rectangle and content size, so the region is recomputed against the new
// dimensions: 64 pixels from x = 0 span 0 to 0.5 of a 128-pixel texture, but 0 to 0.25 of a
// 256-pixel one.
void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    updateGeometry();
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    const float scale = contentScale();
    // Only the rectangle is scaled to pixels; the untrimmed size stays in design points, as
    // showPixels expects.
    showPixels({rect.origin * scale, rect.size * scale}, rotated, {0, 0}, untrimmedSize);
}

Rect Sprite::getTextureRect() const {
    const float scale = contentScale();
    return {rectInPixels_.origin / scale,
            Size(rectInPixels_.size.width / scale, rectInPixels_.size.height / scale)};
}

void Sprite::showPixels(const Rect& rectInPixels, bool rotated, Vec2 offset,
                        const Size& untrimmedSize) {
    rectInPixels_ = rectInPixels;
    rotated_ = rotated;
    unflippedOffset_ = offset;
    untrimmedSize_ = untrimmedSize;
    // The base call avoids the override's extra updateGeometry. It replaces a size set earlier, so
    // a new picture starts unstretched.
    Node::setContentSize(untrimmedSize);
    updateGeometry();
}

void Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    updateGeometry();
}

// The trimmed pixels sit centred in the untrimmed size, moved by the offset
// (mirrored with the picture when flipped); a content size other than the
// untrimmed size stretches the picture to it.
void Sprite::updateGeometry() {
    const float scale = contentScale();
    const Size shown(rectInPixels_.size.width / scale, rectInPixels_.size.height / scale);
    const Vec2 offset(flippedX_ ? -unflippedOffset_.x : unflippedOffset_.x,
                      flippedY_ ? -unflippedOffset_.y : unflippedOffset_.y);
    // A zero untrimmed side cannot be divided by, so that axis keeps a stretch of 1.
    const float stretchX =
        untrimmedSize_.width > 0 ? contentSize_.width / untrimmedSize_.width : 1.0f;
    const float stretchY =
        untrimmedSize_.height > 0 ? contentSize_.height / untrimmedSize_.height : 1.0f;
    // With an untrimmed width of 100, 60 shown and an offset of 10, the left edge is 10 + 20 = 30;
    // a content width of 200 doubles that to x = 60, width 120. Flipped, the offset is -10 and the
    // unstretched edge moves to 10, the mirror image.
    vertexRect_ = {(offset.x + (untrimmedSize_.width - shown.width) / 2) * stretchX,
                   (offset.y + (untrimmedSize_.height - shown.height) / 2) * stretchY,
                   shown.width * stretchX, shown.height * stretchY};
    if (texture_) {
        const auto wide = float(texture_->getPixelsWide());
        const auto high = float(texture_->getPixelsHigh());
        // A rotated frame displayed as 40 by 20 occupies 20 by 40 texels, so the region's far
        // corner uses the swapped sides.
        const float storedWidth = rotated_ ? rectInPixels_.size.height : rectInPixels_.size.width;
        const float storedHeight = rotated_ ? rectInPixels_.size.width : rectInPixels_.size.height;
        region_ = {rectInPixels_.origin.x / wide, rectInPixels_.origin.y / high,
                   (rectInPixels_.origin.x + storedWidth) / wide,
                   (rectInPixels_.origin.y + storedHeight) / high};
    }
    // The cover is built from the values computed above, so draw must rebuild it before using it
    // again.
    coverStale_ = true;
    markSceneDirty();
}

void Sprite::setFlippedX(bool flipped) {
    // Setting the current value again leaves the cover valid and saves a rebuild.
    if (flippedX_ != flipped) {
        flippedX_ = flipped;
        updateGeometry();
    }
}

void Sprite::setFlippedY(bool flipped) {
    if (flippedY_ != flipped) {
        flippedY_ = flipped;
        updateGeometry();
    }
}

// Blending is passed with each batch in draw and does not affect geometry, so the cover stays
// valid.
void Sprite::setBlendMode(BlendMode blend) {
    blend_ = blend;
    markSceneDirty();
}

// Texture coordinates are shares of the texture, so the half size shows the
// same region; only how many window pixels a texel covers decides.
Texture2D* Sprite::textureToDraw(const AffineTransform& worldTransform) const {
    Texture2D* half = texture_->getHalfSize();
    const TexParams& params = texture_->getTexParameters();
    // The half size is used only with linear filtering and clamped edges. An empty rectangle also
    // leaves here, because its sides are divisors below.
    if (half == nullptr || params.minFilter != TextureFilter::Linear ||
        params.wrapS != TextureWrap::ClampToEdge || params.wrapT != TextureWrap::ClampToEdge ||
        rectInPixels_.size.width <= 0 || rectInPixels_.size.height <= 0) {
        return texture_.get();
    }
    const View* view = Director::getInstance()->getOpenGLView();
    const float windowScale = view != nullptr ? view->getScale() : 1.0f;
    // Window pixels per texel along the picture's width; hypot takes the length of the transformed
    // axis, so rotation does not matter. 200 texels shown 100 points wide at node and window scale
    // 1 give 0.5; a window scale of 2 gives 1.0 and rules out the half size.
    const float across = windowScale * vertexRect_.size.width *
                         std::hypot(worldTransform.a, worldTransform.b) / rectInPixels_.size.width;
    const float up = windowScale * vertexRect_.size.height *
                     std::hypot(worldTransform.c, worldTransform.d) / rectInPixels_.size.height;
    // Both axes must qualify: 0.5 across with 0.8 up keeps the full texture, which would otherwise
    // lose detail vertically.
    return across <= kHalfSizeUpTo && up <= kHalfSizeUpTo ? half : texture_.get();
}

void Sprite::draw(RenderQueue& queue, const AffineTransform& worldTransform) {
    if (!texture_) {
        return;
    }
    Texture2D* drawn = textureToDraw(worldTransform);
    // The texture's ink grid may come or go with its pixels; versions are never
    // shared, so a change between the texture and its half size shows too.
    if (coverStale_ || coverTextureVersion_ != drawn->getVersion()) {
        // Built in local coordinates; the world transform and colour are applied in fill, so
        // moving or tinting the sprite alone needs no rebuild.
        cover_.build(*drawn, vertexRect_, region_, rotated_, flippedX_, flippedY_);
        coverStale_ = false;
        coverTextureVersion_ = drawn->getVersion();
    }
    const Color4B color(displayedColor_, displayedOpacity_);
    // An empty cover falls through to the single quad below, while a non-empty cover with no quads
    // draws nothing at all.
    if (!cover_.isEmpty()) {
        if (cover_.getQuadCount() > 0) {
            cover_.fill(queue.addQuads({drawn, blend_}, cover_.getQuadCount(), this),
                        worldTransform, color);
        }
        return;
    }
    Quad& quad = *queue.addQuads({drawn, blend_}, 1, this);
    quad = rectQuad(worldTransform, vertexRect_);
    // Rotation and flips are expressed in the texture coordinates; in the vertex rectangle a flip
    // only mirrors the trim offset.
    setQuadTexCoords(quad, region_, rotated_, flippedX_, flippedY_);
    setQuadColor(quad, color);
}

}  // namespace engine
