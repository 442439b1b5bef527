/*
 * Checks that a plist sheet and its image turn into named sprite frames, and how those frames
 * reach sprites. SetUp writes both files to a temporary directory and makes that directory the
 * search path, so the tests load by relative path through the real file lookup. The content scale
 * is 2, so sizes in points are half the pixel sizes in the plist. Both the frame cache and the
 * file utilities are reached through singletons, which is why the fixture has to restore state
 * after each test.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include "../HeadlessDirectorTest.h"
#include "../services/TempDir.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"

namespace engine {
namespace {

// Three entries cover three cases: an untrimmed frame, a rotated and trimmed one, and one whose
// frame string lacks its size. The offset of bee.png is the trimmed centre relative to the source
// centre with y up: 7 + 30 - 40 = -3 and 30 - (6 + 20) = 4.
const char* const kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>hex_0.png</key>
    <dict>
      <key>frame</key><string>{{2,2},{180,208}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{0,0},{180,208}}</string>
      <key>sourceSize</key><string>{180,208}</string>
    </dict>
    <key>bee.png</key>
    <dict>
      <key>frame</key><string>{{200,2},{60,40}}</string>
      <key>offset</key><string>{-3,4}</string>
      <key>rotated</key><true/>
      <key>sourceColorRect</key><string>{{7,6},{60,40}}</string>
      <key>sourceSize</key><string>{80,60}</string>
    </dict>
    <key>broken.png</key>
    <dict>
      <key>frame</key><string>{{1,2}}</string>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>sheet.png</string>
    <key>size</key><string>{256,256}</string>
  </dict>
</dict>
</plist>
)";

class SpriteFrameCacheTest : public HeadlessDirectorTest {
  protected:
    void SetUp() override {
        HeadlessDirectorTest::SetUp();
        director()->setContentScaleFactor(2);
        dir.write("sheets/sheet.plist", kSheet);
        Image image;
        // The image has the 256 × 256 pixels that the plist's metadata states.
        image.initWithColor(256, 256, {1, 2, 3, 255});
        ASSERT_TRUE(image.saveToPNG(dir.file("sheets/sheet.png")));
        FileUtils::getInstance()->setSearchPaths({dir.path()});
    }
    // The search path points into this test's directory, so the instance holding it is dropped
    // before another test can look files up there.
    void TearDown() override {
        HeadlessDirectorTest::TearDown();
        FileUtils::destroyInstance();
    }

    static SpriteFrameCache& cache() { return *SpriteFrameCache::getInstance(); }

    TempDir dir;
};

TEST_F(SpriteFrameCacheTest, ReadsEveryWellFormedFrameOfASheet) {
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheets/sheet.plist"));
    // The malformed entry is skipped on its own; the load still succeeds and keeps the other two.
    EXPECT_EQ(cache().getSpriteFrameCount(), 2u);
    EXPECT_EQ(cache().getSpriteFrameByName("broken.png"), nullptr);

    SpriteFrame* hex = cache().getSpriteFrameByName("hex_0.png");
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(hex->getRectInPixels(), Rect(2, 2, 180, 208));
    EXPECT_FALSE(hex->isRotated());
    EXPECT_EQ(hex->getOriginalSize(), Size(90, 104));

    SpriteFrame* bee = cache().getSpriteFrameByName("bee.png");
    ASSERT_NE(bee, nullptr);
    EXPECT_TRUE(bee->isRotated());
    EXPECT_EQ(bee->getOffsetInPixels(), Vec2(-3, 4));
    EXPECT_EQ(bee->getOriginalSizeInPixels(), Size(80, 60));
    EXPECT_EQ(bee->getTexture(), hex->getTexture());
    EXPECT_EQ(bee->getTexture()->getPixelsWide(), 256);
}

TEST_F(SpriteFrameCacheTest, SheetTextureComesFromTheTextureCache) {
    // The plist names just "sheet.png", yet the image sits in "sheets/". Finding the texture
    // loaded here shows that the name is resolved beside the plist and shares the same cache
    // entry.
    Texture2D* loaded = director()->getTextureCache()->addImage("sheets/sheet.png");
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheets/sheet.plist"));
    EXPECT_EQ(cache().getSpriteFrameByName("hex_0.png")->getTexture(), loaded);
    EXPECT_EQ(director()->getTextureCache()->getTextureCount(), 1u);
}

TEST_F(SpriteFrameCacheTest, SpritesAreMadeByFrameName) {
    cache().addSpriteFramesWithFile("sheets/sheet.plist");
    auto sprite = Sprite::createWithSpriteFrameName("bee.png");
    ASSERT_NE(sprite, nullptr);
    // The untrimmed 80 × 60 pixels at scale 2 count here, not the 60 × 40 pixels stored in the
    // sheet.
    EXPECT_EQ(sprite->getContentSize(), Size(40, 30));
    sprite->setSpriteFrame("hex_0.png");
    EXPECT_EQ(sprite->getSpriteFrame(), cache().getSpriteFrameByName("hex_0.png"));
}

TEST_F(SpriteFrameCacheTest, MissingSheetOrImageLoadsNothing) {
    EXPECT_FALSE(cache().addSpriteFramesWithFile("sheets/none.plist"));
    // The 9 characters of "sheet.png" are swapped for a file that does not exist, so the plist
    // itself is readable and the failure comes from its image.
    dir.write("sheets/orphan.plist",
              std::string(kSheet).replace(std::string(kSheet).find("sheet.png"), 9, "gone.png"));
    EXPECT_FALSE(cache().addSpriteFramesWithFile("sheets/orphan.plist"));
    EXPECT_EQ(cache().getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, RemovingFramesForgetsTheSheetsToo) {
    cache().addSpriteFramesWithFile("sheets/sheet.plist");
    cache().removeSpriteFrames();
    EXPECT_EQ(cache().getSpriteFrameByName("hex_0.png"), nullptr);
    // A true result alone could also come from a sheet still remembered as loaded, so the frame is
    // looked up again as well.
    EXPECT_TRUE(cache().addSpriteFramesWithFile("sheets/sheet.plist"));
    EXPECT_NE(cache().getSpriteFrameByName("hex_0.png"), nullptr);
}

}  // namespace
}  // namespace engine
