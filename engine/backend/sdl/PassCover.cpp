#include "engine/backend/sdl/PassCover.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/RenderQueue.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// GL snaps vertices to at least 1/16 of a pixel: an edge that far from a
// pixel centre falls on the same side of it however it is snapped.
constexpr float kSnap = 1.0f / 16;
// Texture coordinates are interpolated and filtered with some rounding; a
// sample may land this far (texels) from where exact arithmetic puts it.
constexpr float kTexelSlack = 1.0f / 16;

bool isUpright(const Quad& quad) {
    return quad.bottomLeft.position.x == quad.topLeft.position.x &&
           quad.bottomRight.position.x == quad.topRight.position.x &&
           quad.bottomLeft.position.y == quad.bottomRight.position.y &&
           quad.topLeft.position.y == quad.topRight.position.y &&
           quad.bottomLeft.texCoords.x == quad.topLeft.texCoords.x &&
           quad.bottomRight.texCoords.x == quad.topRight.texCoords.x &&
           quad.bottomLeft.texCoords.y == quad.bottomRight.texCoords.y &&
           quad.topLeft.texCoords.y == quad.topRight.texCoords.y;
}

bool isOpaqueColour(const Quad& quad) {
    return quad.bottomLeft.color.a == 255 && quad.bottomRight.color.a == 255 &&
           quad.topLeft.color.a == 255 && quad.topRight.color.a == 255;
}

// Whether the quad's span [a, b] (pixels, either order) covers every pixel
// centre of [from, to).
bool coversCentres(float a, float b, int from, int to) {
    const float low = std::min(a, b);
    const float high = std::max(a, b);
    return low <= float(from) + 0.5f - kSnap && high >= float(to) - 0.5f + kSnap;
}

// Texel coordinates along one axis of an upright quad: the texel a pixel
// edge `pixel` maps to.
struct AxisMap {
    float pixelA;  // where the quad's first corner lies (pixels)
    float pixelB;
    float texelA;  // its texture coordinate there (texels)
    float texelB;
    int texels;  // the texture's size along the axis
    bool repeats;

    [[nodiscard]] float at(float pixel) const {
        return texelA + (pixel - pixelA) / (pixelB - pixelA) * (texelB - texelA);
    }
    // The texels samples of pixels [from, to) may be taken at, with slack;
    // false where a repeating texture would wrap there (its grid is
    // measured clamped).
    bool range(int from, int to, float& low, float& high) const {
        const float a = at(float(from));
        const float b = at(float(to));
        low = std::min(a, b) - kTexelSlack;
        high = std::max(a, b) + kTexelSlack;
        return !repeats || (low >= 1 && high <= float(texels) - 1);
    }
};

// What of `pass` the quad hides: all of it, a band along one edge of it
// (rows or columns that read only opaque cells), or nothing.
std::optional<PixelRect> hiddenPart(const Quad& quad, const Texture2D* texture,
                                    const PixelRect& pass, Vec2 pixelsPerPoint) {
    if (!isOpaqueColour(quad) || !isUpright(quad)) {
        return std::nullopt;
    }
    const float left = quad.bottomLeft.position.x * pixelsPerPoint.x;
    const float right = quad.bottomRight.position.x * pixelsPerPoint.x;
    const float bottom = quad.bottomLeft.position.y * pixelsPerPoint.y;
    const float top = quad.topLeft.position.y * pixelsPerPoint.y;
    if (!coversCentres(left, right, pass.left, pass.right) ||
        !coversCentres(bottom, top, pass.bottom, pass.top)) {
        return std::nullopt;
    }
    if (texture == nullptr) {
        return pass;
    }
    const OpaqueGrid& grid = texture->getOpaqueGrid();
    if (grid.isEmpty()) {
        return std::nullopt;
    }
    const TexParams& params = texture->getTexParameters();
    const AxisMap across{left,
                         right,
                         quad.bottomLeft.texCoords.x * float(texture->getPixelsWide()),
                         quad.bottomRight.texCoords.x * float(texture->getPixelsWide()),
                         texture->getPixelsWide(),
                         params.wrapS == TextureWrap::Repeat};
    const AxisMap up{bottom,
                     top,
                     quad.bottomLeft.texCoords.y * float(texture->getPixelsHigh()),
                     quad.topLeft.texCoords.y * float(texture->getPixelsHigh()),
                     texture->getPixelsHigh(),
                     params.wrapT == TextureWrap::Repeat};
    float uLow = 0;
    float uHigh = 0;
    float vLow = 0;
    float vHigh = 0;
    if (!across.range(pass.left, pass.right, uLow, uHigh) ||
        !up.range(pass.bottom, pass.top, vLow, vHigh)) {
        return std::nullopt;
    }
    const auto rowOpaque = [&](int row) {
        float low = 0;
        float high = 0;
        up.range(row, row + 1, low, high);
        return grid.isOpaqueWithin(uLow, low, uHigh, high);
    };
    const auto columnOpaque = [&](int column) {
        float low = 0;
        float high = 0;
        across.range(column, column + 1, low, high);
        return grid.isOpaqueWithin(low, vLow, high, vHigh);
    };
    int fromTop = 0;
    while (fromTop < pass.height() && rowOpaque(pass.top - 1 - fromTop)) {
        ++fromTop;
    }
    if (fromTop == pass.height()) {
        return pass;
    }
    int fromBottom = 0;
    while (fromBottom < pass.height() && rowOpaque(pass.bottom + fromBottom)) {
        ++fromBottom;
    }
    int fromLeft = 0;
    while (fromLeft < pass.width() && columnOpaque(pass.left + fromLeft)) {
        ++fromLeft;
    }
    int fromRight = 0;
    while (fromRight < pass.width() && columnOpaque(pass.right - 1 - fromRight)) {
        ++fromRight;
    }
    const int rows = std::max(fromTop, fromBottom);
    const int columns = std::max(fromLeft, fromRight);
    if (rows == 0 && columns == 0) {
        return std::nullopt;
    }
    PixelRect hidden = pass;
    if (int64_t(rows) * pass.width() >= int64_t(columns) * pass.height()) {
        if (fromTop >= fromBottom) {
            hidden.bottom = pass.top - fromTop;
        } else {
            hidden.top = pass.bottom + fromBottom;
        }
    } else if (fromLeft >= fromRight) {
        hidden.right = pass.left + fromLeft;
    } else {
        hidden.left = pass.right - fromRight;
    }
    return hidden;
}

// The pass less `hidden`, a band of it along one edge (or all of it).
PixelRect leftShowing(const PixelRect& pass, const PixelRect& hidden) {
    PixelRect under = pass;
    if (hidden == pass) {
        under.right = pass.left;
        under.top = pass.bottom;
    } else if (hidden.bottom > pass.bottom) {
        under.top = hidden.bottom;
    } else if (hidden.top < pass.top) {
        under.bottom = hidden.top;
    } else if (hidden.left > pass.left) {
        under.right = hidden.left;
    } else {
        under.left = hidden.right;
    }
    return under;
}

}  // namespace

std::optional<PassCover> findPassCover(const RenderQueue& queue, const PixelRect* quadPixels,
                                       size_t first, size_t end, const PixelRect& pass,
                                       Vec2 pixelsPerPoint) {
    const std::vector<RenderStep>& steps = queue.getSteps();
    const std::vector<Quad>& quads = queue.getQuads();
    const std::vector<uint8_t>& slots = queue.getQuadSlots();
    // Latest first: walking back, a group opens at its EndClip.
    uint32_t depth = 0;
    for (size_t i = end; i-- > first;) {
        const RenderStep& step = steps[i];
        if (step.type == RenderStep::Type::EndClip) {
            ++depth;
            continue;
        }
        if (step.type == RenderStep::Type::BeginStencil) {
            depth = depth > 0 ? depth - 1 : 0;
            continue;
        }
        if (step.type != RenderStep::Type::Draw || depth > 0 || step.blend != BlendMode::Normal) {
            continue;
        }
        for (uint32_t q = step.quadCount; q-- > 0;) {
            const uint32_t quad = step.firstQuad + q;
            if (!quadPixels[quad].overlaps(pass)) {
                continue;
            }
            const Texture2D* texture = step.textures[step.textureCount > 1 ? slots[quad] : 0];
            if (const std::optional<PixelRect> hidden =
                    hiddenPart(quads[quad], texture, pass, pixelsPerPoint)) {
                return PassCover{i, leftShowing(pass, *hidden)};
            }
        }
    }
    return std::nullopt;
}

}  // namespace engine
