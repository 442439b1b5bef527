/*
 * Checks the image widget: how its size follows or ignores the image, what it draws, how it loads
 * and clones, and how it takes touches. SetUp registers one sprite frame that most tests load by
 * name. Drawing is checked without a screen, by visiting the widget into a render queue and
 * summing up the quads it submits. The touch test instead adds widgets to the root from the base
 * fixture and sends taps through it.
 */
#include "engine/ui/ImageView.h"

#include <gtest/gtest.h>

#include <string>

#include "UiTest.h"
#include "engine/render/Image.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/engine/services/TempDir.h"

namespace engine {
namespace {

// "rect.png" is a 40 × 20 white sprite frame.
class ImageViewTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Image image;
        image.initWithColor(40, 20, {255, 255, 255, 255});
        // The texture is cached as "sheet" and only the frame is called "rect.png", so tests have
        // to ask for it as a Plist resource.
        Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(image, "sheet");
        SpriteFrameCache::getInstance()->addSpriteFrame(
            SpriteFrame::createWithTexture(texture, {0, 0, 40, 20}), "rect.png");
    }

    // What the widget submits when drawn at the origin: the bounds of its quads and one colour.
    struct Drawn {
        Rect bounds;
        Color4B color;
        uint32_t quads = 0;
    };
    // Visits the node on its own with an identity transform, so the bounds come out in the space
    // of the node's parent. The queue has to be finished before its quads and statistics are read.
    static Drawn draw(Node* node) {
        RenderQueue queue;
        node->visit(queue, AffineTransform::identity(), true);
        queue.finish();
        Drawn drawn;
        drawn.quads = queue.getStats().quads;
        // Without quads there is no first element to read, so the default result goes back with a
        // count of 0.
        if (drawn.quads == 0) {
            return drawn;
        }
        const Quad& first = queue.getQuads().front();
        // Starts from a corner that was really drawn. Starting from a default rectangle could pull
        // the origin into the bounds of something drawn elsewhere.
        drawn.bounds = {first.bottomLeft.position, Size()};
        for (const Quad& quad : queue.getQuads()) {
            for (const Vertex& v :
                 {quad.bottomLeft, quad.bottomRight, quad.topLeft, quad.topRight}) {
                drawn.bounds = drawn.bounds.unionWithRect({v.position, Size()});
            }
        }
        drawn.color = first.bottomLeft.color;
        return drawn;
    }
};

TEST_F(ImageViewTest, ContentSizeFollowsTheImage) {
    auto image = ImageView::create("rect.png", TextureResType::Plist);

    EXPECT_EQ(image->getContentSize(), Size(40, 20));
    // By default the widget adapts to its image, so the size given here has no effect.
    image->setContentSize({100, 100});
    EXPECT_EQ(image->getContentSize(), Size(40, 20));
    EXPECT_EQ(image->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(image->getChildrenCount(), 0u);
}

TEST_F(ImageViewTest, NineSliceImageIsDrawnAtTheSizeItIsGiven) {
    auto image = ImageView::create("rect.png", TextureResType::Plist);
    image->setScale9Enabled(true);
    // The anchor is the middle by default, which would make the bounds start at (-400, -640)
    // instead of the origin.
    image->setAnchorPoint({0, 0});
    image->setContentSize({800, 1280});

    const Drawn drawn = draw(image);

    EXPECT_EQ(image->getContentSize(), Size(800, 1280));
    EXPECT_EQ(drawn.bounds, Rect(0, 0, 800, 1280));
}

TEST_F(ImageViewTest, NotAdaptingStretchesThePlainImage) {
    auto image = ImageView::create("rect.png", TextureResType::Plist);
    image->ignoreContentAdaptWithSize(false);
    image->setAnchorPoint({0, 0});
    image->setContentSize({100, 50});

    const Drawn drawn = draw(image);

    EXPECT_EQ(drawn.bounds, Rect(0, 0, 100, 50));
    // Adapting again restores the image's size at once, without loading the image a second time.
    image->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(image->getContentSize(), Size(40, 20));
}

TEST_F(ImageViewTest, TurningNineSliceOffGivesTheImageSizeBack) {
    auto image = ImageView::create("rect.png", TextureResType::Plist);
    image->setScale9Enabled(true);
    image->setContentSize({300, 300});

    image->setScale9Enabled(false);

    EXPECT_EQ(image->getContentSize(), Size(40, 20));
}

TEST_F(ImageViewTest, TintAndOpacityApplyToTheImageButNotToChildren) {
    auto image = ImageView::create("rect.png", TextureResType::Plist);
    auto child = ImageView::create("rect.png", TextureResType::Plist);
    image->addChild(child);

    image->setColor({255, 0, 0});
    image->setOpacity(128);

    // The child is drawn in this visit as well, but draw reports the colour of the first quad,
    // which is the parent's own.
    EXPECT_EQ(draw(image).color, Color4B(255, 0, 0, 128));
    EXPECT_EQ(draw(child).color, Color4B(255, 255, 255, 255));
}

TEST_F(ImageViewTest, ImageFileLoadsThroughTheTextureCache) {
    Image pixels;
    pixels.initWithColor(30, 10, {0, 0, 255, 255});
    const TempDir dir;
    const std::string path = dir.file("blue.png");
    ASSERT_TRUE(pixels.saveToPNG(path));

    auto image = ImageView::create(path);

    EXPECT_EQ(image->getContentSize(), Size(30, 10));
    EXPECT_EQ(draw(image).quads, 1u);
}

TEST_F(ImageViewTest, MissingImageLeavesAnEmptyWidget) {
    auto image = ImageView::create("missing.png", TextureResType::Plist);

    // A failed load still yields a usable widget: it has no size and draws nothing, loadTexture
    // reports the failure as false, and a later successful load gives it the image's size.
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getContentSize(), Size(0, 0));
    EXPECT_EQ(draw(image).quads, 0u);
    EXPECT_FALSE(image->loadTexture("missing.png", TextureResType::Plist));
    EXPECT_TRUE(image->loadTexture("rect.png", TextureResType::Plist));
    EXPECT_EQ(image->getContentSize(), Size(40, 20));
}

TEST_F(ImageViewTest, CloneShowsTheSameImageTheSameWay) {
    auto image = ImageView::create("rect.png", TextureResType::Plist);
    image->setScale9Enabled(true);
    image->setContentSize({90, 60});

    RefPtr<Widget> copy = image->clone();
    // The clone comes back as a plain Widget, so the cast also proves that its real type was kept.
    // The RefPtr above owns the object this raw pointer refers to.
    auto* copied = dynamic_cast<ImageView*>(copy.get());

    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getTextureName(), "rect.png");
    EXPECT_TRUE(copied->isScale9Enabled());
    EXPECT_EQ(copied->getContentSize(), Size(90, 60));
}

// A full-screen overlay with touches on takes every touch; what lies on it still works.
TEST_F(ImageViewTest, TouchEnabledOverlaySwallowsEverythingBelowIt) {
    int belowClicks = 0;
    int onTopClicks = 0;
    auto below = ImageView::create("rect.png", TextureResType::Plist);
    below->setPosition(100, 100);
    below->setTouchEnabled(true);
    below->addClickEventListener([&](Widget*) { ++belowClicks; });
    root->addChild(below);
    auto overlay = ImageView::create("rect.png", TextureResType::Plist);
    overlay->setScale9Enabled(true);
    overlay->setAnchorPoint({0, 0});
    overlay->setContentSize({800, 1280});
    // Fully transparent, yet it must still take touches once they are enabled.
    overlay->setOpacity(0);
    // The higher z-order places the overlay above the first image, so it is offered touches before
    // it.
    root->addChild(overlay, 5);
    auto onTop = ImageView::create("rect.png", TextureResType::Plist);
    onTop->setPosition(400, 400);
    onTop->setTouchEnabled(true);
    onTop->addClickEventListener([&](Widget*) { ++onTopClicks; });
    overlay->addChild(onTop);

    // The first tap passes through the overlay and counts for the image below. The second is
    // swallowed, the third reaches the child on top of the overlay, and the last passes through
    // again: 2 clicks below and 1 on top.
    tap({100, 100});
    overlay->setTouchEnabled(true);
    tap({100, 100});
    tap({400, 400});
    overlay->setTouchEnabled(false);
    tap({100, 100});

    EXPECT_EQ(belowClicks, 2);
    EXPECT_EQ(onTopClicks, 1);
}

}  // namespace
}  // namespace engine
