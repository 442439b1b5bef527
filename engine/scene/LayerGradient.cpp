/*
 * Shades the inherited quad by giving its four corners different mixes of two colours. The start
 * colour lives in the node's own colour, while the end colour, both alphas and the direction are
 * kept here. Setters only store a value and mark the scene dirty; the mixing is done afresh at
 * each draw.
 */
#include "engine/scene/LayerGradient.h"

#include <cmath>

namespace engine {

namespace {

// Weight 1 gives `from`, 0 gives `to`: mixing 200 and 100 at 0.25 gives 125.
uint8_t mix(uint8_t from, uint8_t to, float weightOfFrom) {
    return uint8_t(std::lround(float(to) + (float(from) - float(to)) * weightOfFrom));
}

}  // namespace

RefPtr<LayerGradient> LayerGradient::create(const Color4B& start, const Color4B& end) {
    return create(start, end, {0, -1});
}

RefPtr<LayerGradient> LayerGradient::create(const Color4B& start, const Color4B& end, Vec2 vector) {
    auto layer = RefPtr<LayerGradient>::adopt(new LayerGradient());
    return layer->initWithColor(start, end, vector) ? layer : nullptr;
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, Vec2 vector) {
    // Opacity starts at 255 because it scales both ends; the start alpha is kept apart in
    // startOpacity_.
    if (!LayerColor::initWithColor({start.r, start.g, start.b, 255})) {
        return false;
    }
    endColor_ = {end.r, end.g, end.b};
    startOpacity_ = start.a;
    endOpacity_ = end.a;
    vector_ = vector;
    return true;
}

void LayerGradient::setEndColor(const Color3B& color) {
    endColor_ = color;
    markSceneDirty();
}

void LayerGradient::setStartOpacity(uint8_t opacity) {
    startOpacity_ = opacity;
    markSceneDirty();
}

void LayerGradient::setEndOpacity(uint8_t opacity) {
    endOpacity_ = opacity;
    markSceneDirty();
}

void LayerGradient::setVector(Vec2 vector) {
    vector_ = vector;
    markSceneDirty();
}

void LayerGradient::setCompressedInterpolation(bool compressed) {
    compressed_ = compressed;
    markSceneDirty();
}

// Each corner, seen as a point of the square [-1, 1]², takes the start colour
// by how far it lies against the direction: weight = (√2 − corner·u) / (2√2).
void LayerGradient::cornerColors(Color4B corners[4]) const {
    const float length = vector_.length();
    // A zero vector has no direction and cannot be normalised, so the fill is flat.
    if (length == 0) {
        LayerColor::cornerColors(corners);
        return;
    }
    const float root2 = std::sqrt(2.0f);
    Vec2 u = vector_ / length;
    if (compressed_) {
        // Stretches u until |u.x| + |u.y| = √2, so the extreme corners get weights of exactly 1
        // and 0. For (0, -1) the top corners weigh 1; uncompressed they would weigh about 0.85 and
        // the bottom ones 0.15.
        u = u * (root2 / (std::fabs(u.x) + std::fabs(u.y)));
    }
    const float opacity = float(displayedOpacity_) / 255.0f;
    // A start alpha of 200 at displayed opacity 128 becomes 100.
    const Color4B start(displayedColor_, uint8_t(std::lround(float(startOpacity_) * opacity)));
    const Color4B end(endColor_, uint8_t(std::lround(float(endOpacity_) * opacity)));
    const Vec2 cornerPoints[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = cornerPoints[i];
        const float weight = (root2 - (p.x * u.x + p.y * u.y)) / (2 * root2);
        corners[i] = {mix(start.r, end.r, weight), mix(start.g, end.g, weight),
                      mix(start.b, end.b, weight), mix(start.a, end.a, weight)};
    }
}

}  // namespace engine
