/*
 * Stores a picture's geometry in texture pixels and converts it to design points on request. Each
 * conversion reads the director's content scale factor afresh, so the results follow a change of
 * factor.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/app/Director.h"

namespace engine {

namespace {

float contentScale() {
    return Director::getInstance()->getContentScaleFactor();
}

}  // namespace

RefPtr<SpriteFrame> SpriteFrame::create(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                        Vec2 offsetInPixels, Size originalSizeInPixels) {
    auto frame = RefPtr<SpriteFrame>::adopt(new SpriteFrame());
    frame->texture_ = texture;
    frame->rectInPixels_ = rectInPixels;
    frame->rotated_ = rotated;
    frame->offsetInPixels_ = offsetInPixels;
    frame->originalSizeInPixels_ = originalSizeInPixels;
    return frame;
}

// Converts design points to stored pixels: with a factor of 2, a 50 by 30 rectangle becomes 100 by
// 60. The same size serves as the original size, which with a zero offset means no trim.
RefPtr<SpriteFrame> SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    const float scale = contentScale();
    const Rect pixels(rect.origin * scale, rect.size * scale);
    return create(texture, pixels, false, {0, 0}, pixels.size);
}

Rect SpriteFrame::getRect() const {
    const float scale = contentScale();
    return {rectInPixels_.origin / scale,
            Size(rectInPixels_.size.width / scale, rectInPixels_.size.height / scale)};
}

Vec2 SpriteFrame::getOffset() const {
    return offsetInPixels_ / contentScale();
}

Size SpriteFrame::getOriginalSize() const {
    const float scale = contentScale();
    return {originalSizeInPixels_.width / scale, originalSizeInPixels_.height / scale};
}

}  // namespace engine
