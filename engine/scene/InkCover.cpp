#include "engine/scene/InkCover.h"

#include <algorithm>
#include <cmath>

#include "engine/render/InkGrid.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A run of sectors drawn as one wedge from the centre.
struct Wedge {
    int firstSector;
    int sectors;
    double radius;  // of its corners: its chord lies outside the ink's arc
};

// Runs of sectors where the ink reaches far (over half the farthest reach)
// or not, each at most kMostSectorsPerWedge long, starting where the kind
// changes (so no run wraps across sector 0 unless all are of one kind).
std::vector<Wedge> wedgesOf(const InkGrid& grid) {
    constexpr int kSectors = InkGrid::kSectors;
    float farthest = 0;
    for (int s = 0; s < kSectors; ++s) {
        farthest = std::max(farthest, grid.getReach(s));
    }
    const auto isLong = [&](int s) { return grid.getReach(s % kSectors) > farthest / 2; };
    int start = 0;
    while (start < kSectors && isLong(start) == isLong(start + kSectors - 1)) {
        ++start;
    }
    start %= kSectors;
    std::vector<Wedge> wedges;
    for (int s = 0; s < kSectors; ++s) {
        const int sector = start + s;
        if (s == 0 || isLong(sector) != isLong(sector - 1) ||
            wedges.back().sectors == InkCover::kMostSectorsPerWedge) {
            wedges.push_back({sector % kSectors, 0, 0});
        }
        Wedge& wedge = wedges.back();
        ++wedge.sectors;
        wedge.radius = std::max(wedge.radius, double(grid.getReach(sector % kSectors)));
    }
    for (Wedge& wedge : wedges) {
        const double halfAngle = kPi * wedge.sectors / kSectors;
        wedge.radius /= std::cos(halfAngle);
    }
    return wedges;
}

}  // namespace

void InkCover::clear() {
    active_ = false;
    corners_.clear();
    quads_.clear();
}

void InkCover::build(const Texture2D& texture, const Rect& vertexRect, const TexRegion& region,
                     bool rotated, bool flippedX, bool flippedY) {
    clear();
    const InkGrid& grid = texture.getInkGrid();
    const TexParams& params = texture.getTexParameters();
    const bool whole =
        region.left == 0 && region.top == 0 && region.right == 1 && region.bottom == 1;
    if (grid.isEmpty() || !whole || !grid.isBorderClear() || params.wrapS == TextureWrap::Repeat ||
        params.wrapT == TextureWrap::Repeat ||
        !(vertexRect.size.width > 0 && vertexRect.size.height > 0)) {
        return;
    }
    const std::vector<Wedge> wedges = wedgesOf(grid);
    const double wide = texture.getPixelsWide();
    const double high = texture.getPixelsHigh();
    double fanArea = 0;
    for (const Wedge& wedge : wedges) {
        fanArea +=
            wedge.radius * wedge.radius * std::sin(2 * kPi * wedge.sectors / InkGrid::kSectors) / 2;
    }
    if (fanArea > (1 - double(kLeastLeftOutShare)) * wide * high) {
        return;
    }
    // The whole quad's map from node space to texture coordinates, inverted.
    Quad quad;
    setQuadTexCoords(quad, region, rotated, flippedX, flippedY);
    const Vec2 bl = quad.bottomLeft.texCoords;
    const Vec2 br = quad.bottomRight.texCoords;
    const Vec2 tl = quad.topLeft.texCoords;
    const auto corner = [&](double x, double y) {
        const Vec2 tex(float(x / wide), float(y / high));
        // Along node x runs u (or v for a frame stored turned), along node y the other.
        const double alongX =
            rotated ? (tex.y - bl.y) / (br.y - bl.y) : (tex.x - bl.x) / (br.x - bl.x);
        const double alongY =
            rotated ? (tex.x - bl.x) / (tl.x - bl.x) : (tex.y - bl.y) / (tl.y - bl.y);
        return Corner{{float(vertexRect.getMinX() + alongX * vertexRect.size.width),
                       float(vertexRect.getMinY() + alongY * vertexRect.size.height)},
                      tex};
    };
    // Corner 0 is the centre; direction j (where wedge j begins) has its
    // nearer corner at 1 + 2j and its farther at 2 + 2j, the two wedges
    // meeting there reaching to one each.
    const double centreX = wide / 2;
    const double centreY = high / 2;
    corners_.push_back(corner(centreX, centreY));
    const auto count = uint32_t(wedges.size());
    for (uint32_t j = 0; j < count; ++j) {
        const double angle = 2 * kPi * wedges[j].firstSector / InkGrid::kSectors;
        const double before = wedges[(j + count - 1) % count].radius;
        const double own = wedges[j].radius;
        for (const double radius : {std::min(before, own), std::max(before, own)}) {
            corners_.push_back(
                corner(centreX + radius * std::cos(angle), centreY + radius * std::sin(angle)));
        }
    }
    const auto nearCorner = [](uint32_t j) { return 1 + 2 * j; };
    // Wedge k's corner on direction j: the nearer one unless the other wedge there is shorter.
    const auto cornerOf = [&](uint32_t k, uint32_t j, uint32_t other) {
        return wedges[k].radius <= wedges[other].radius ? nearCorner(j) : nearCorner(j) + 1;
    };
    for (uint32_t k = 0; k < count; ++k) {
        if (!(wedges[k].radius > 0)) {
            continue;
        }
        const uint32_t left = k;
        const uint32_t right = (k + 1) % count;
        const uint32_t before = (k + count - 1) % count;
        const uint32_t outerLeft = cornerOf(k, left, before);
        const uint32_t outerRight = cornerOf(k, right, right);
        quads_.push_back({0, nearCorner(right), nearCorner(left), nearCorner(left)});
        if (outerLeft != nearCorner(left) || outerRight != nearCorner(right)) {
            quads_.push_back({nearCorner(left), nearCorner(right), outerLeft, outerRight});
        }
    }
    active_ = true;
}

void InkCover::fill(Quad* quads, const AffineTransform& transform, Color4B color) {
    placed_.resize(corners_.size());
    for (size_t i = 0; i < corners_.size(); ++i) {
        placed_[i] = transform.apply(corners_[i].node);
    }
    const auto vertex = [&](uint32_t i) { return Vertex{placed_[i], corners_[i].tex, color}; };
    for (size_t q = 0; q < quads_.size(); ++q) {
        const QuadCorners& c = quads_[q];
        quads[q] = {vertex(c[0]), vertex(c[1]), vertex(c[2]), vertex(c[3])};
    }
}

}  // namespace engine
