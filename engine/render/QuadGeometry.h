#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/base/AffineTransform.h"
#include "engine/render/RenderQueue.h"

namespace engine {

// The corners of `rect` (node space) mapped by `transform`; white, no texture.
inline Quad rectQuad(const AffineTransform& transform, const Rect& rect) {
    Quad quad;
    quad.bottomLeft.position = transform.apply({rect.getMinX(), rect.getMinY()});
    quad.bottomRight.position = transform.apply({rect.getMaxX(), rect.getMinY()});
    quad.topLeft.position = transform.apply({rect.getMinX(), rect.getMaxY()});
    quad.topRight.position = transform.apply({rect.getMaxX(), rect.getMaxY()});
    return quad;
}

// The smallest rectangle holding every corner of `count` quads (count > 0).
inline Rect quadsBounds(const Quad* quads, uint32_t count) {
    float minX = quads[0].bottomLeft.position.x;
    float maxX = minX;
    float minY = quads[0].bottomLeft.position.y;
    float maxY = minY;
    for (uint32_t q = 0; q < count; ++q) {
        for (const Vertex* vertex :
             {&quads[q].bottomLeft, &quads[q].bottomRight, &quads[q].topLeft, &quads[q].topRight}) {
            minX = std::min(minX, vertex->position.x);
            maxX = std::max(maxX, vertex->position.x);
            minY = std::min(minY, vertex->position.y);
            maxY = std::max(maxY, vertex->position.y);
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

inline void setQuadColor(Quad& quad, Color4B color) {
    quad.bottomLeft.color = color;
    quad.bottomRight.color = color;
    quad.topLeft.color = color;
    quad.topRight.color = color;
}

// A region of a texture in texture coordinates (v down).
struct TexRegion {
    float left = 0;
    float top = 0;
    float right = 1;
    float bottom = 1;
};

// Texture coordinates for a quad showing `region`. A rotated region holds the
// picture turned 90 degrees clockwise, so its top-left corner is the region's
// top-right. Flips mirror the picture as displayed.
inline void setQuadTexCoords(Quad& quad, const TexRegion& region, bool rotated, bool flippedX,
                             bool flippedY) {
    if (rotated) {
        quad.bottomLeft.texCoords = {region.left, region.top};
        quad.bottomRight.texCoords = {region.left, region.bottom};
        quad.topLeft.texCoords = {region.right, region.top};
        quad.topRight.texCoords = {region.right, region.bottom};
    } else {
        quad.bottomLeft.texCoords = {region.left, region.bottom};
        quad.bottomRight.texCoords = {region.right, region.bottom};
        quad.topLeft.texCoords = {region.left, region.top};
        quad.topRight.texCoords = {region.right, region.top};
    }
    if (flippedX) {
        std::swap(quad.bottomLeft.texCoords, quad.bottomRight.texCoords);
        std::swap(quad.topLeft.texCoords, quad.topRight.texCoords);
    }
    if (flippedY) {
        std::swap(quad.bottomLeft.texCoords, quad.topLeft.texCoords);
        std::swap(quad.bottomRight.texCoords, quad.topRight.texCoords);
    }
}

}  // namespace engine
