// A sprite drawn as the wedges round its picture's ink must show what the
// picture's one quad shows, pixel for pixel up to the rounding of texture
// coordinates interpolated over other triangles: measured at most 1 level
// on at most 100 pixels of a picture of 50 000 to 2.2 million.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "GLRenderTest.h"
#include "engine/render/InkGrid.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

constexpr int kBurstSide = 512;
constexpr float kPi = 3.14159265f;

// Twelve rays out to `reach` texels, colours varying across the picture so
// that any shifted sample would show. Soft: edges smoothed over a texel,
// fading out towards the end. Hard: opaque up to a sharp edge, so that where
// a ray's edge leaves an inked cell only the texels a filtered sample reads
// across it keep the next cell inked. Reaching past the picture's edge (256
// texels from the centre), four rays end at it with ink on the edge.
Image rays(bool soft, float reach) {
    Image image;
    image.initWithColor(kBurstSide, kBurstSide, {0, 0, 0, 0});
    const float centre = kBurstSide / 2.0f;
    for (int y = 0; y < kBurstSide; ++y) {
        for (int x = 0; x < kBurstSide; ++x) {
            const float dx = float(x) + 0.5f - centre;
            const float dy = float(y) + 0.5f - centre;
            const float radius = std::hypot(dx, dy);
            const float sector = 2 * kPi / 12;
            const float angle = std::fmod(std::atan2(dy, dx) + 2 * kPi, sector);
            const float offRay = (std::min(angle, sector - angle) - sector / 4) * radius;
            const float fade = std::clamp(1 - radius / reach, 0.0f, 1.0f);
            const float coverage = soft ? std::clamp(0.5f - offRay, 0.0f, 1.0f) * std::sqrt(fade)
                                        : (offRay < 0 && fade > 0 ? 1.0f : 0.0f);
            image.setPixel(x, y,
                           {uint8_t(x / 2), uint8_t(y / 2), uint8_t(255 - x / 3),
                            uint8_t(std::lround(255 * coverage))});
        }
    }
    return image;
}

Image softRays() {
    return rays(true, 250);
}

Image hardRays() {
    return rays(false, 250);
}

Image raysPastTheEdge() {
    return rays(true, 265);
}

struct WedgesCase {
    std::string name;
    Image (*picture)();
    float rotation;
    float scale;
    bool flippedX;
    BlendMode blend;
    InkGrid::Reach reach = InkGrid::Reach::Cells;
};

class InkWedgesPicture : public GLRenderTest, public testing::WithParamInterface<WedgesCase> {};

TEST_P(InkWedgesPicture, EqualsTheWholeQuadsPicture) {
    const WedgesCase& c = GetParam();
    auto ground = Sprite::createWithTexture(Texture2D::createWithImage(patternedBackdrop()));
    ground->setAnchorPoint({0, 0});
    scene->addChild(ground);
    const Image picture = c.picture();
    RefPtr<Texture2D> texture = Texture2D::createWithImage(picture);
    auto burst = Sprite::createWithTexture(texture);
    burst->setPosition(410, 530);
    burst->setRotation(c.rotation);
    burst->setScale(c.scale);
    burst->setFlippedX(c.flippedX);
    burst->setBlendMode(c.blend);
    burst->setColor({197, 126, 63});
    burst->setOpacity(71);
    scene->addChild(burst);

    const Image whole = draw();
    EXPECT_EQ(renderer->getLastFrameStats().quads, 2u);
    texture->setInkGrid(InkGrid::measure(picture, c.reach));
    const Image cut = draw();
    // The picture is cut into wedges: two or so per ray.
    const uint32_t wedges = renderer->getLastFrameStats().quads - 1;
    EXPECT_GE(wedges, 12u);
    EXPECT_LE(wedges, 60u);

    int differing = 0;
    int largest = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Color4B a = whole.getPixel(x, y);
            const Color4B b = cut.getPixel(x, y);
            const int diff = colourDifference(a, b);
            differing += diff > 0 ? 1 : 0;
            largest = std::max(largest, diff);
        }
    }
    const int burstPixels = int(std::pow(kBurstSide * c.scale, 2));
    RecordProperty("differing_pixels", differing);
    EXPECT_LE(largest, 1) << differing << " pixels differ";
    EXPECT_LE(differing, burstPixels / 1000) << "of about " << burstPixels;
}

INSTANTIATE_TEST_SUITE_P(
    GLRenderer, InkWedgesPicture,
    testing::Values(
        WedgesCase{"Upright", softRays, 0, 1, false, BlendMode::Normal},
        WedgesCase{"OneDegree", softRays, 1, 1, false, BlendMode::Normal},
        WedgesCase{"TurnedAndSmaller", softRays, 17.5f, 0.6f, false, BlendMode::Normal},
        WedgesCase{"HalfTurnMirrored", softRays, 180, 1.3f, true, BlendMode::Normal},
        WedgesCase{"LargerThanTheFrame", softRays, 213, 2.3f, false, BlendMode::Normal},
        WedgesCase{"AdditiveAt45Degrees", softRays, 45, 0.9f, true, BlendMode::Additive},
        WedgesCase{"HardEdgesMagnified", hardRays, 7, 2.9f, false, BlendMode::Normal},
        WedgesCase{"HardEdgesShrunk", hardRays, 61, 0.45f, true, BlendMode::Normal},
        WedgesCase{"CutAtThePicturesEdge", raysPastTheEdge, 0, 1, false, BlendMode::Normal},
        WedgesCase{"CutAtThePicturesEdgeTurned", raysPastTheEdge, 23, 1.4f, true,
                   BlendMode::Normal},
        WedgesCase{"CutAtThePicturesEdgeAdditive", raysPastTheEdge, 301, 0.7f, false,
                   BlendMode::Additive},
        // The reach worked out texel by texel: narrower wedges.
        WedgesCase{"ByTexelsUpright", softRays, 0, 1, false, BlendMode::Normal,
                   InkGrid::Reach::Texels},
        WedgesCase{"ByTexelsTurnedAndSmaller", softRays, 17.5f, 0.6f, false, BlendMode::Normal,
                   InkGrid::Reach::Texels},
        WedgesCase{"ByTexelsHardEdgesMagnified", hardRays, 7, 2.9f, false, BlendMode::Normal,
                   InkGrid::Reach::Texels},
        WedgesCase{"ByTexelsHardEdgesShrunk", hardRays, 61, 0.45f, true, BlendMode::Normal,
                   InkGrid::Reach::Texels},
        WedgesCase{"ByTexelsCutAtThePicturesEdge", raysPastTheEdge, 23, 1.4f, true,
                   BlendMode::Additive, InkGrid::Reach::Texels}),
    CaseName());

}  // namespace
}  // namespace engine
