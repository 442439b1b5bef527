// The star burst drawn from its half-size copy must look as it does drawn
// from the full picture: the same art sampled from a prefiltered level, so it
// may differ a little where bilinear reads of every other texel alias. The
// bounds are what was measured, with some room.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "GLRenderTest.h"
#include "engine/render/HalfSizeImage.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

Image starBurst() {
    Image image;
    EXPECT_TRUE(image.initWithFile(std::string(COMBWORK_ASSET_DIR) + "/pngFiles/star_burst.png"));
    return image;
}

struct HalfCase {
    std::string name;
    float scale;  // window pixels per texel of the full picture
    float rotation;
    bool halfDrawn;
};

class HalfSizePicture : public GLRenderTest, public testing::WithParamInterface<HalfCase> {};

TEST_P(HalfSizePicture, LooksLikeTheFullPicture) {
    const HalfCase& c = GetParam();
    auto ground = Sprite::createWithTexture(Texture2D::createWithImage(patternedBackdrop()));
    ground->setAnchorPoint({0, 0});
    scene->addChild(ground);
    const Image picture = starBurst();
    RefPtr<Texture2D> texture = Texture2D::createWithImage(picture);
    ASSERT_TRUE(texture);
    auto burst = Sprite::createWithTexture(texture);
    burst->setPosition(400, 580);
    burst->setRotation(c.rotation);
    burst->setScale(c.scale);
    burst->setColor({197, 126, 63});
    burst->setOpacity(71);
    scene->addChild(burst);
    const Image full = draw();

    const std::optional<Image> half = halfSizeImage(picture);
    ASSERT_TRUE(half);
    texture->setHalfSize(Texture2D::createWithImage(*half));
    const Image fromHalf = draw();
    int differing = 0;
    int clearly = 0;
    int largest = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Color4B a = full.getPixel(x, y);
            const Color4B b = fromHalf.getPixel(x, y);
            const int diff = colourDifference(a, b);
            differing += diff > 0 ? 1 : 0;
            clearly += diff > 8 ? 1 : 0;
            largest = std::max(largest, diff);
        }
    }
    RecordProperty("largest_difference", largest);
    RecordProperty("differing_pixels", differing);
    RecordProperty("differing_by_more_than_8", clearly);
    if (!c.halfDrawn) {
        EXPECT_EQ(differing, 0);
    } else {
        // Measured on this backdrop (the harshest the burst could turn over):
        // upright at half size 1 level; turned, or smaller, up to 31 levels
        // on 0.25 % of the burst's pixels, where reading every other texel
        // of the full picture aliases along the rays. (In the game, stage
        // complete: up to 24 levels on 0.2 % of the window.)
        const float shown =
            std::min(float(kWidth), 1800 * c.scale) * std::min(float(kHeight), 1800 * c.scale);
        EXPECT_LE(largest, c.rotation == 0 ? 2 : 40) << differing << " pixels differ";
        EXPECT_LE(float(clearly), shown / 200) << "largest " << largest;
    }

    // Which picture is drawn: a half size painted another colour shows only
    // where it is used.
    texture->setHalfSize(makeSolidTexture(half->getWidth(), half->getHeight(), {0, 255, 0, 255}));
    const Color4B marked = at(draw(), 400, 580);
    const Color4B drawn = at(fromHalf, 400, 580);
    const int moved = colourDifference(marked, drawn);
    EXPECT_EQ(moved > 8, c.halfDrawn) << "moved by " << moved;
}

// The scales the burst is shown at: 800x1280 (0.5), 450x720 (0.28), the
// landscape window's portrait area at 1024x768 (0.3), 1080x2340 (0.74:
// drawn whole), and just either side of the limit.
INSTANTIATE_TEST_SUITE_P(
    GLRenderer, HalfSizePicture,
    testing::Values(HalfCase{"PhoneUpright", 0.5f, 0, true},
                    HalfCase{"PhoneTurned", 0.5f, 37, true},
                    HalfCase{"SmallWindow", 0.28f, 213, true}, HalfCase{"Landscape", 0.3f, 1, true},
                    HalfCase{"AtTheLimit", Sprite::kHalfSizeUpTo - 0.01f, 90.5f, true},
                    HalfCase{"OverTheLimit", Sprite::kHalfSizeUpTo + 0.01f, 90.5f, false},
                    HalfCase{"TallPhoneDrawnWhole", 0.74f, 12, false}),
    CaseName());

}  // namespace
}  // namespace engine
