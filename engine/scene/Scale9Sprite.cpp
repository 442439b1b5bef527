/*
 * Draws a sprite frame stretched to the node's content size, either as a single quad or as nine
 * slices whose corners keep their size while the rest stretches. The creation paths that take an
 * image or frame end in initWithSpriteFrame(), which stores the centre rectangle and the frame.
 * Slices are cut afresh in each draw() from the frame, the centre and the content size, so the
 * setters need only mark the scene dirty. Centre rectangles are in points with y down from the top
 * of the frame.
 */
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

#include "engine/app/Director.h"
#include "engine/render/QuadGeometry.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

namespace {

// Pixels per point: frame rectangles in pixels are divided by it, and cuts in points multiplied.
float contentScale() {
    return Director::getInstance()->getContentScaleFactor();
}

// Cuts a length into before / middle / after where the two ends keep their
// length, or share the whole length in proportion when it is too short.
void splitLength(float length, float before, float after, float cuts[4]) {
    // A length of 100 with ends 20 and 30 is cut at 0, 20, 70, 100. A length of 30 with ends 20
    // and 40 halves both and is cut at 0, 10, 10, 30, leaving no middle. The second test avoids
    // dividing by zero when both ends are zero.
    if (before + after > length && before + after > 0) {
        const float k = length / (before + after);
        before *= k;
        after *= k;
    }
    cuts[0] = 0;
    cuts[1] = before;
    cuts[2] = length - after;
    cuts[3] = length;
}

}  // namespace

Scale9Sprite::Scale9Sprite() {
    anchorPoint_ = {0.5f, 0.5f};
}

RefPtr<Scale9Sprite> Scale9Sprite::create() {
    auto sprite = RefPtr<Scale9Sprite>::adopt(new Scale9Sprite());
    return sprite->init() ? sprite : nullptr;
}

RefPtr<Scale9Sprite> Scale9Sprite::create(const std::string& imageFile, const Rect& centerRect) {
    auto sprite = RefPtr<Scale9Sprite>::adopt(new Scale9Sprite());
    return sprite->initWithFile(imageFile, centerRect) ? sprite : nullptr;
}

RefPtr<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(const std::string& frameName,
                                                             const Rect& centerRect) {
    auto sprite = RefPtr<Scale9Sprite>::adopt(new Scale9Sprite());
    return sprite->initWithSpriteFrameName(frameName, centerRect) ? sprite : nullptr;
}

RefPtr<Scale9Sprite> Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame,
                                                         const Rect& centerRect) {
    auto sprite = RefPtr<Scale9Sprite>::adopt(new Scale9Sprite());
    return sprite->initWithSpriteFrame(frame, centerRect) ? sprite : nullptr;
}

bool Scale9Sprite::init() {
    return Node::init();
}

bool Scale9Sprite::initWithFile(const std::string& imageFile, const Rect& centerRect) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(imageFile);
    if (!texture) {
        return false;
    }
    // The whole image becomes one frame, so files and atlas frames share the rest of the path.
    return initWithSpriteFrame(
        SpriteFrame::createWithTexture(texture, {{0, 0}, texture->getContentSize()}), centerRect);
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& frameName, const Rect& centerRect) {
    return initWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName),
                               centerRect);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& centerRect) {
    // A null frame fails here, which makes the create methods return null. The qualified call runs
    // this class's init() even if a subclass overrides it.
    if (!frame || !Scale9Sprite::init()) {
        return false;
    }
    centerRect_ = centerRect;
    setSpriteFrame(frame);
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Only the first frame sets the content size, replacing any size set earlier. Swapping one
    // frame for another keeps the size, so a stretched panel stays stretched.
    const bool sized = frame_ != nullptr;
    frame_ = frame;
    if (!sized && frame) {
        setContentSize(frame->getOriginalSize());
    }
    markSceneDirty();
}

void Scale9Sprite::setCapInsets(const Rect& centerRect) {
    centerRect_ = centerRect;
    markSceneDirty();
}

void Scale9Sprite::setCenterRectNormalized(const Rect& normalized) {
    const Size size = getOriginalSize();
    // Converted at once using the current frame's size: 0.25 of a width of 40 is stored as 10. A
    // frame set later does not rescale it.
    setCapInsets({normalized.origin.x * size.width, normalized.origin.y * size.height,
                  normalized.size.width * size.width, normalized.size.height * size.height});
}

Rect Scale9Sprite::getCenterRectNormalized() const {
    const Size size = getOriginalSize();
    // A size of zero in either direction would divide by zero below, so an empty rectangle is
    // returned.
    if (size.width == 0 || size.height == 0) {
        return {};
    }
    const Rect center = effectiveCenter();
    return {center.origin.x / size.width, center.origin.y / size.height,
            center.size.width / size.width, center.size.height / size.height};
}

void Scale9Sprite::setScale9Enabled(bool enabled) {
    scale9Enabled_ = enabled;
    markSceneDirty();
}

void Scale9Sprite::setBlendMode(BlendMode blend) {
    blend_ = blend;
    markSceneDirty();
}

Rect Scale9Sprite::effectiveCenter() const {
    // An all-zero rectangle means that no centre was chosen. The middle third then serves, so a
    // frame of 30 by 60 gives origin (10, 20) and size 10 by 20.
    if (centerRect_ != Rect()) {
        return centerRect_;
    }
    const Size size = getOriginalSize();
    return {size.width / 3, size.height / 3, size.width / 3, size.height / 3};
}

void Scale9Sprite::draw(RenderQueue& queue, const AffineTransform& worldTransform) {
    Texture2D* texture = getTexture();
    if (!texture) {
        return;
    }
    // The number requested must equal what addSlices() writes, three by three or one; both read
    // scale9Enabled_.
    Quad* quads = queue.addQuads({texture, blend_}, scale9Enabled_ ? 9 : 1, this);
    addSlices(quads, worldTransform);
}

// Slices go row by row from the bottom. Source cuts are in frame pixels with y
// down (the image convention); node cuts are in points with y up.
void Scale9Sprite::addSlices(Quad* quads, const AffineTransform& worldTransform) const {
    const float scale = contentScale();
    const Rect& pixels = frame_->getRectInPixels();
    const bool rotated = frame_->isRotated();
    // The rectangle's size is the displayed one even for a rotated frame, which occupies
    // size.height across and size.width down in the texture.
    const Size frameSize(pixels.size.width / scale, pixels.size.height / scale);
    const Color4B color(displayedColor_, displayedOpacity_);
    const auto wide = float(frame_->getTexture()->getPixelsWide());
    const auto high = float(frame_->getTexture()->getPixelsHigh());

    float nodeX[4] = {0, 0, contentSize_.width, contentSize_.width};
    float nodeY[4] = {0, 0, contentSize_.height, contentSize_.height};
    float sourceX[4] = {0, 0, pixels.size.width, pixels.size.width};
    float sourceTop[4] = {0, 0, pixels.size.height, pixels.size.height};
    int slices = 1;
    if (scale9Enabled_) {
        const Rect center = effectiveCenter();
        // The borders are what the centre leaves over, and clamping keeps a centre that reaches
        // outside the frame from making them negative. A frame 30 wide with its centre from 10 to
        // 20 has borders of 10, so a node 100 wide is cut at 0, 10, 90, 100.
        const float left = std::max(0.0f, center.getMinX());
        const float right = std::max(0.0f, frameSize.width - center.getMaxX());
        const float top = std::max(0.0f, center.getMinY());
        const float bottom = std::max(0.0f, frameSize.height - center.getMaxY());
        splitLength(contentSize_.width, left, right, nodeX);
        // Bottom comes first because node cuts count upwards, while the source cuts below start
        // from the top.
        splitLength(contentSize_.height, bottom, top, nodeY);
        // Source cuts keep the full borders even when splitLength() has shrunk the node's, so in a
        // small node the corners are squeezed, not cropped.
        sourceX[1] = left * scale;
        sourceX[2] = (frameSize.width - right) * scale;
        sourceTop[1] = top * scale;
        sourceTop[2] = (frameSize.height - bottom) * scale;
        slices = 3;
    }
    // Without slicing, the outer cuts alone describe the one quad.
    if (slices == 1) {
        // Moves the second cut to the far end, so that the loop's single pass from cut 0 to cut 1
        // spans everything.
        nodeX[1] = nodeX[3];
        nodeY[1] = nodeY[3];
        sourceX[1] = sourceX[3];
        sourceTop[1] = sourceTop[3];
    }

    Quad* quad = quads;
    for (int row = 0; row < slices; ++row) {
        // Node row `row` from the bottom shows source rows counted from the top.
        const int topCut = slices == 1 ? 0 : 2 - row;
        // With three slices, row 0 takes source cuts 2 to 3, the bottom strip of the image, and
        // row 2 takes cuts 0 to 1.
        const float fromTop = sourceTop[topCut];
        const float toTop = sourceTop[topCut + 1];
        for (int column = 0; column < slices; ++column) {
            const float fromX = sourceX[column];
            const float toX = sourceX[column + 1];
            TexRegion region;
            // For an origin of (100, 50), a displayed height of 20, rows 0 to 5 and columns 0 to
            // 10, the region runs from x 115 to 120 and y 50 to 60 before the division by the
            // texture size.
            if (rotated) {
                // Stored turned clockwise: displayed (x, y) sits at (h − y, x).
                region = {(pixels.origin.x + pixels.size.height - toTop) / wide,
                          (pixels.origin.y + fromX) / high,
                          (pixels.origin.x + pixels.size.height - fromTop) / wide,
                          (pixels.origin.y + toX) / high};
            } else {
                region = {(pixels.origin.x + fromX) / wide, (pixels.origin.y + fromTop) / high,
                          (pixels.origin.x + toX) / wide, (pixels.origin.y + toTop) / high};
            }
            *quad = rectQuad(worldTransform,
                             {nodeX[column], nodeY[row], nodeX[column + 1] - nodeX[column],
                              nodeY[row + 1] - nodeY[row]});
            // The region is only an upright box in the texture; the rotated flag is needed as well
            // to turn the image back within the quad.
            setQuadTexCoords(*quad, region, rotated, false, false);
            setQuadColor(*quad, color);
            ++quad;
        }
    }
}

}  // namespace engine
