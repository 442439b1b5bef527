#include "engine/scene/InkCover.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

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

struct Point {
    double x;
    double y;
};

// The fan's pieces (convex polygons of corner indices) cut to the picture,
// width × height texels. A piece reaching past the picture's edge would draw
// there what samples clamped to the edge's texels read, where the whole quad
// draws nothing. An edge two pieces share is cut once, so both take the very
// same corners where it crosses the picture's edge.
class PictureCut {
  public:
    PictureCut(double width, double height, std::vector<Point> points)
        : width_(width), height_(height), points_(std::move(points)) {}

    // The part of `piece` inside the picture, its corners in order round;
    // empty when less than a triangle is left.
    std::vector<uint32_t> cut(const std::vector<uint32_t>& piece);
    [[nodiscard]] const std::vector<Point>& points() const { return points_; }

  private:
    // Where the edge from corner lo to corner hi (lo < hi) enters and
    // leaves the picture; -1 where it does not cross its edge.
    struct Crossings {
        int64_t enter = -1;
        int64_t leave = -1;
    };

    [[nodiscard]] bool inside(const Point& p) const {
        return p.x >= 0 && p.x <= width_ && p.y >= 0 && p.y <= height_;
    }
    const Crossings& crossingsOf(uint32_t lo, uint32_t hi);
    [[nodiscard]] Point onSide(const Point& from, const Point& along, double t, int side) const;
    int64_t add(Point p) {
        points_.push_back(p);
        return int64_t(points_.size() - 1);
    }

    double width_;
    double height_;
    std::vector<Point> points_;
    std::map<std::pair<uint32_t, uint32_t>, Crossings> crossings_;
    std::array<int64_t, 4> pictureCorners_{-1, -1, -1, -1};
};

// Sides 0 to 3: x = 0, x = width, y = 0, y = height. The point lies exactly
// on its side, and within the picture along it.
Point PictureCut::onSide(const Point& from, const Point& along, double t, int side) const {
    Point p{std::clamp(from.x + t * along.x, 0.0, width_),
            std::clamp(from.y + t * along.y, 0.0, height_)};
    if (side < 2) {
        p.x = side == 0 ? 0 : width_;
    } else {
        p.y = side == 2 ? 0 : height_;
    }
    return p;
}

// Liang and Barsky's clipping of the segment against the four sides.
const PictureCut::Crossings& PictureCut::crossingsOf(uint32_t lo, uint32_t hi) {
    const auto [found, added] = crossings_.try_emplace({lo, hi});
    if (!added) {
        return found->second;
    }
    const Point a = points_[lo];
    const Point along{points_[hi].x - a.x, points_[hi].y - a.y};
    const std::array<double, 4> towards{-along.x, along.x, -along.y, along.y};
    const std::array<double, 4> room{a.x, width_ - a.x, a.y, height_ - a.y};
    double enter = 0;
    double leave = 1;
    int enterSide = -1;
    int leaveSide = -1;
    for (int side = 0; side < 4; ++side) {
        if (towards[size_t(side)] == 0) {
            if (room[size_t(side)] < 0) {
                return found->second;  // wholly outside, parallel to this side
            }
            continue;
        }
        const double t = room[size_t(side)] / towards[size_t(side)];
        if (towards[size_t(side)] < 0 && t > enter) {
            enter = t;
            enterSide = side;
        } else if (towards[size_t(side)] > 0 && t < leave) {
            leave = t;
            leaveSide = side;
        }
    }
    if (enter > leave) {
        return found->second;
    }
    Crossings crossings;
    if (enterSide >= 0) {
        crossings.enter = add(onSide(a, along, enter, enterSide));
    }
    if (leaveSide >= 0 && leave > enter) {
        crossings.leave = add(onSide(a, along, leave, leaveSide));
    }
    found->second = crossings;
    return found->second;
}

std::vector<uint32_t> PictureCut::cut(const std::vector<uint32_t>& piece) {
    std::vector<uint32_t> kept;
    const size_t count = piece.size();
    double turn = 0;  // the piece's winding, to test the picture's corners against
    for (size_t i = 0; i < count; ++i) {
        const uint32_t a = piece[i];
        const uint32_t b = piece[(i + 1) % count];
        if (a == b) {
            continue;
        }
        if (inside(points_[a])) {
            kept.push_back(a);
        }
        const Crossings crossings = crossingsOf(std::min(a, b), std::max(a, b));
        for (const int64_t corner : a < b ? std::array{crossings.enter, crossings.leave}
                                          : std::array{crossings.leave, crossings.enter}) {
            if (corner >= 0) {
                kept.push_back(uint32_t(corner));
            }
        }
        const Point& p = points_[a];
        const Point& q = points_[b];
        turn += p.x * q.y - q.x * p.y;
    }
    const std::array<Point, 4> pictureCorners{Point{0, 0}, Point{width_, 0}, Point{width_, height_},
                                              Point{0, height_}};
    for (size_t k = 0; k < pictureCorners.size(); ++k) {
        const Point& c = pictureCorners[k];
        bool within = true;
        for (size_t i = 0; i < count && within; ++i) {
            const Point& p = points_[piece[i]];
            const Point& q = points_[piece[(i + 1) % count]];
            within = ((q.x - p.x) * (c.y - p.y) - (q.y - p.y) * (c.x - p.x)) * turn >= 0;
        }
        if (within) {
            if (pictureCorners_[k] < 0) {
                pictureCorners_[k] = add(c);
            }
            kept.push_back(uint32_t(pictureCorners_[k]));
        }
    }
    if (kept.size() < 3) {
        return {};
    }
    // A convex polygon: its corners in order of their angle round their mean.
    Point mean{0, 0};
    for (const uint32_t corner : kept) {
        mean.x += points_[corner].x / double(kept.size());
        mean.y += points_[corner].y / double(kept.size());
    }
    const auto angle = [&](uint32_t corner) {
        return std::atan2(points_[corner].y - mean.y, points_[corner].x - mean.x);
    };
    std::sort(kept.begin(), kept.end(),
              [&](uint32_t l, uint32_t r) { return angle(l) < angle(r); });
    const auto same = [&](uint32_t l, uint32_t r) {
        return points_[l].x == points_[r].x && points_[l].y == points_[r].y;
    };
    kept.erase(std::unique(kept.begin(), kept.end(), same), kept.end());
    while (kept.size() > 1 && same(kept.front(), kept.back())) {
        kept.pop_back();
    }
    return kept.size() < 3 ? std::vector<uint32_t>{} : kept;
}

double areaOf(const std::vector<uint32_t>& polygon, const std::vector<Point>& points) {
    double twice = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point& p = points[polygon[i]];
        const Point& q = points[polygon[(i + 1) % polygon.size()]];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::abs(twice) / 2;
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
    if (grid.isEmpty() || !whole || params.wrapS == TextureWrap::Repeat ||
        params.wrapT == TextureWrap::Repeat ||
        !(vertexRect.size.width > 0 && vertexRect.size.height > 0)) {
        return;
    }
    const std::vector<Wedge> wedges = wedgesOf(grid);
    const double wide = texture.getPixelsWide();
    const double high = texture.getPixelsHigh();
    // Corner 0 is the centre; direction j (where wedge j begins) has its
    // nearer corner at 1 + 2j and its farther at 2 + 2j, the two wedges
    // meeting there reaching to one each.
    const double centreX = wide / 2;
    const double centreY = high / 2;
    std::vector<Point> points{{centreX, centreY}};
    const auto count = uint32_t(wedges.size());
    for (uint32_t j = 0; j < count; ++j) {
        const double angle = 2 * kPi * wedges[j].firstSector / InkGrid::kSectors;
        const double before = wedges[(j + count - 1) % count].radius;
        const double own = wedges[j].radius;
        for (const double radius : {std::min(before, own), std::max(before, own)}) {
            points.push_back(
                {centreX + radius * std::cos(angle), centreY + radius * std::sin(angle)});
        }
    }
    const auto nearCorner = [](uint32_t j) { return 1 + 2 * j; };
    // Wedge k's corner on direction j: the nearer one unless the other wedge there is shorter.
    const auto cornerOf = [&](uint32_t k, uint32_t j, uint32_t other) {
        return wedges[k].radius <= wedges[other].radius ? nearCorner(j) : nearCorner(j) + 1;
    };
    // Each wedge: a triangle out to the nearer corners, and, where it is the
    // longer one on either side, the piece beyond them out to its own.
    PictureCut cut(wide, high, std::move(points));
    std::vector<std::vector<uint32_t>> polygons;
    double fanArea = 0;
    for (uint32_t k = 0; k < count; ++k) {
        if (!(wedges[k].radius > 0)) {
            continue;
        }
        const uint32_t left = k;
        const uint32_t right = (k + 1) % count;
        const uint32_t before = (k + count - 1) % count;
        const uint32_t outerLeft = cornerOf(k, left, before);
        const uint32_t outerRight = cornerOf(k, right, right);
        std::vector<std::vector<uint32_t>> pieces{{0, nearCorner(left), nearCorner(right)}};
        if (outerLeft != nearCorner(left) || outerRight != nearCorner(right)) {
            pieces.push_back({nearCorner(left), nearCorner(right), outerRight, outerLeft});
        }
        for (const std::vector<uint32_t>& piece : pieces) {
            std::vector<uint32_t> polygon = cut.cut(piece);
            if (!polygon.empty()) {
                fanArea += areaOf(polygon, cut.points());
                polygons.push_back(std::move(polygon));
            }
        }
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
    for (const Point& p : cut.points()) {
        const Vec2 tex(float(p.x / wide), float(p.y / high));
        // Along node x runs u (or v for a frame stored turned), along node y the other.
        const double alongX =
            rotated ? (tex.y - bl.y) / (br.y - bl.y) : (tex.x - bl.x) / (br.x - bl.x);
        const double alongY =
            rotated ? (tex.x - bl.x) / (tl.x - bl.x) : (tex.y - bl.y) / (tl.y - bl.y);
        corners_.push_back({{float(vertexRect.getMinX() + alongX * vertexRect.size.width),
                             float(vertexRect.getMinY() + alongY * vertexRect.size.height)},
                            tex});
    }
    // Each convex polygon as a fan from its first corner, two triangles a quad
    // (corners bottom-left, bottom-right, top-left, top-right draw (0, 1, 2)
    // and (1, 3, 2)); a triangle left over is a quad with two corners alike.
    for (const std::vector<uint32_t>& polygon : polygons) {
        for (size_t i = 1; i + 1 < polygon.size(); i += 2) {
            const uint32_t last = i + 2 < polygon.size() ? polygon[i + 2] : polygon[i + 1];
            quads_.push_back({polygon[0], polygon[i], last, polygon[i + 1]});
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
