#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "../HeadlessDirectorTest.h"
#include "../services/TempDir.h"
#include "engine/services/FileUtils.h"

namespace engine {
namespace {

class TextureCacheTest : public HeadlessDirectorTest {
  protected:
    void SetUp() override {
        HeadlessDirectorTest::SetUp();
        FileUtils::getInstance()->setSearchPaths({dir.path()});
        writeImage("small.png", 4, 2);
        writeImage("other.png", 8, 8);
    }
    void TearDown() override {
        HeadlessDirectorTest::TearDown();
        FileUtils::destroyInstance();
    }

    void writeImage(const std::string& name, int width, int height) {
        Image image;
        image.initWithColor(width, height, {9, 8, 7, 255});
        ASSERT_TRUE(image.saveToPNG(dir.file(name)));
    }

    // Decoding happens on worker threads; once it is done, the next frame answers.
    void runUntilDelivered() {
        cache().waitForDecodes();
        runFrames(1);
        ASSERT_EQ(cache().getPendingCount(), 0u);
    }

    // "now.png" loaded at once, "ahead.png" after a decode asked for ahead,
    // "later.png" through a worker.
    std::vector<Texture2D*> loadEachWay() {
        cache().decodeAhead("ahead.png");
        Texture2D* later = nullptr;
        cache().addImageAsync("later.png", [&](Texture2D* texture) { later = texture; });
        runUntilDelivered();
        return {cache().addImage("now.png"), cache().addImage("ahead.png"), later};
    }

    static TextureCache& cache() { return *director()->getTextureCache(); }

    TempDir dir;
};

TEST_F(TextureCacheTest, LoadsAFileOnceAndSharesTheTexture) {
    Texture2D* first = cache().addImage("small.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixelsWide(), 4);
    EXPECT_EQ(first->getPixelsHigh(), 2);
    EXPECT_EQ(cache().addImage("small.png"), first);
    EXPECT_EQ(cache().addImage(dir.file("small.png")), first);
    EXPECT_EQ(cache().getTextureForKey("small.png"), first);
    EXPECT_EQ(cache().getTextureCount(), 1u);
    EXPECT_NE(first->getBackendHandle(), 0u);
}

TEST_F(TextureCacheTest, UnreadableFilesGiveNoTexture) {
    dir.write("broken.png", "not a png at all");
    EXPECT_EQ(cache().addImage("broken.png"), nullptr);
    EXPECT_EQ(cache().addImage("missing.png"), nullptr);
    EXPECT_EQ(cache().getTextureCount(), 0u);
}

// Start-up decodes every sheet at once: a thread per waiting decode, up to
// the cores there are; the threads stay for later loads.
TEST_F(TextureCacheTest, DecodesOnAThreadPerWaitingImageUpToTheCores) {
    EXPECT_EQ(cache().getWorkerCount(), 0u);
    for (int i = 0; i < 3; ++i) {
        writeImage("image-" + std::to_string(i) + ".png", 16, 16);
        cache().addImageAsync("image-" + std::to_string(i) + ".png", [](Texture2D*) {});
    }
    EXPECT_EQ(cache().getWorkerCount(), std::min<size_t>(3, TextureCache::availableCores()));
    runUntilDelivered();
    cache().addImageAsync("small.png", [](Texture2D*) {});
    EXPECT_EQ(cache().getWorkerCount(), std::min<size_t>(3, TextureCache::availableCores()));
    runUntilDelivered();
    for (int i = 0; i < 40; ++i) {
        cache().addImageAsync("missing-" + std::to_string(i) + ".png", [](Texture2D*) {});
        writeImage("more-" + std::to_string(i) + ".png", 4, 4);
        cache().addImageAsync("more-" + std::to_string(i) + ".png", [](Texture2D*) {});
    }
    EXPECT_LE(cache().getWorkerCount(), std::min<size_t>(40, TextureCache::availableCores()));
    runUntilDelivered();
}

TEST_F(TextureCacheTest, AsyncCallbacksRunOnTheMainThreadInRequestOrder) {
    // The first file takes longest to decode, yet it is answered first.
    writeImage("big.png", 1024, 1024);
    Texture2D* cached = cache().addImage("other.png");
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> answered;
    std::vector<Texture2D*> textures;
    auto expect = [&](const std::string& name) {
        return [&, name](Texture2D* texture) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            answered.push_back(name);
            textures.push_back(texture);
        };
    };
    cache().addImageAsync("big.png", expect("big"));
    cache().addImageAsync("small.png", expect("small"));
    cache().addImageAsync("missing.png", expect("missing"));
    cache().addImageAsync("other.png", expect("other"));
    cache().addImageAsync("small.png", expect("small again"));
    EXPECT_TRUE(answered.empty());

    runUntilDelivered();
    EXPECT_EQ(answered,
              (std::vector<std::string>{"big", "small", "missing", "other", "small again"}));
    ASSERT_EQ(textures.size(), 5u);
    EXPECT_EQ(textures[0]->getPixelsWide(), 1024);
    EXPECT_EQ(textures[1], cache().getTextureForKey("small.png"));
    EXPECT_EQ(textures[2], nullptr);
    EXPECT_EQ(textures[3], cached);
    EXPECT_EQ(textures[4], textures[1]);
}

// Decodes asked for ahead (before anyone waits for them) are taken over by the
// first request of each kind, and a file that did not decode ahead is still
// answered with no texture. The files change before anyone asks.
TEST_F(TextureCacheTest, DecodesAskedForAheadAreTakenOverByTheRequests) {
    writeImage("async.png", 16, 8);
    writeImage("sync.png", 8, 16);
    dir.write("broken.png", "not a png at all");
    for (const char* name : {"async.png", "sync.png", "broken.png", "missing.png"}) {
        cache().decodeAhead(name);
    }
    cache().decodeAhead("async.png");
    cache().waitForDecodes();
    runFrames(2);
    EXPECT_EQ(cache().getTextureCount(), 0u);  // nobody asked yet: nothing uploaded
    for (const char* name : {"async.png", "sync.png", "broken.png"}) {
        writeImage(name, 2, 2);
    }
    const Texture2D* fromSync = cache().addImage("sync.png");
    ASSERT_NE(fromSync, nullptr);
    EXPECT_EQ(fromSync->getPixelsHigh(), 16);
    std::vector<Texture2D*> answers;
    EXPECT_EQ(cache().addImage("sync.png"), fromSync);
    for (const char* name : {"async.png", "broken.png"}) {
        cache().addImageAsync(name, [&answers](Texture2D* texture) { answers.push_back(texture); });
    }
    EXPECT_TRUE(answers.empty());
    runUntilDelivered();
    ASSERT_EQ(answers.size(), 2u);
    ASSERT_NE(answers[0], nullptr);
    EXPECT_EQ(answers[0]->getPixelsWide(), 16);
    EXPECT_EQ(answers[1], nullptr);
    EXPECT_EQ(cache().getTextureCount(), 2u);
}

// A synchronous load of a file whose ahead decode is still running waits for
// that decode, and a later request shares its texture.
TEST_F(TextureCacheTest, ASynchronousLoadTakesOverTheDecodeOnItsWay) {
    writeImage("big.png", 1024, 1024);
    cache().decodeAhead("big.png");
    Texture2D* texture = cache().addImage("big.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 1024);
    Texture2D* answer = nullptr;
    cache().addImageAsync("big.png", [&answer](Texture2D* given) { answer = given; });
    runUntilDelivered();
    EXPECT_EQ(answer, texture);
    EXPECT_EQ(renderer->getLiveTextureCount(), 1u);
}

// Every way a file becomes a texture measures where it has ink: a picture
// with ink only in its top-left cell, loaded at once, after a decode asked for
// ahead, and through a worker.
TEST_F(TextureCacheTest, TexturesFromFilesKnowWhereTheirInkIs) {
    Image image;
    image.initWithColor(512, 520, {0, 0, 0, 0});
    image.setPixel(3, 4, {10, 20, 30, 40});
    const InkGrid expected = InkGrid::measure(image);
    ASSERT_FALSE(expected.isEmpty());
    for (const char* name : {"now.png", "ahead.png", "later.png"}) {
        ASSERT_TRUE(image.saveToPNG(dir.file(name)));
    }
    for (Texture2D* texture : loadEachWay()) {
        ASSERT_NE(texture, nullptr);
        const InkGrid& grid = texture->getInkGrid();
        ASSERT_EQ(grid.getColumns(), expected.getColumns());
        ASSERT_EQ(grid.getRows(), expected.getRows());
        for (int row = 0; row < grid.getRows(); ++row) {
            for (int column = 0; column < grid.getColumns(); ++column) {
                EXPECT_EQ(grid.isInked(column, row), column == 0 && row == 0);
            }
        }
    }
    // A texture made straight from pixels (a glyph atlas, say) has none.
    EXPECT_TRUE(Texture2D::createWithImage(image)->getInkGrid().isEmpty());
}

// And where it is wholly opaque: a picture opaque only within its top-left
// cell's reach, each way a file comes in.
TEST_F(TextureCacheTest, TexturesFromFilesKnowWhereTheyAreOpaque) {
    Image image;
    image.initWithColor(64, 40, {0, 0, 0, 0});
    for (int y = 0; y <= OpaqueGrid::kCellTexels; ++y) {
        for (int x = 0; x <= OpaqueGrid::kCellTexels; ++x) {
            image.setPixel(x, y, {10, 20, 30, 255});
        }
    }
    for (const char* name : {"now.png", "ahead.png", "later.png"}) {
        ASSERT_TRUE(image.saveToPNG(dir.file(name)));
    }
    for (Texture2D* texture : loadEachWay()) {
        ASSERT_NE(texture, nullptr);
        const OpaqueGrid& grid = texture->getOpaqueGrid();
        ASSERT_EQ(grid.getColumns(), 8);
        ASSERT_EQ(grid.getRows(), 5);
        for (int row = 0; row < grid.getRows(); ++row) {
            for (int column = 0; column < grid.getColumns(); ++column) {
                EXPECT_EQ(grid.isOpaque(column, row), column == 0 && row == 0);
            }
        }
    }
    EXPECT_TRUE(Texture2D::createWithImage(image)->getOpaqueGrid().isEmpty());
}

// However the file comes in, a file named for it gets its half size made
// with its decode, with the half's own ink; other files and odd sides none.
TEST_F(TextureCacheTest, FilesNamedForItGetAHalfSize) {
    Image image;
    image.initWithColor(1024, 1040, {0, 0, 0, 0});
    image.setPixel(3, 4, {10, 20, 30, 40});
    for (const char* name : {"now.png", "ahead.png", "later.png", "plain.png"}) {
        ASSERT_TRUE(image.saveToPNG(dir.file(name)));
        if (std::string(name) != "plain.png") {
            cache().makeHalfSizeOf(name);
        }
    }
    writeImage("odd.png", 5, 4);
    cache().makeHalfSizeOf("odd.png");
    for (Texture2D* texture : loadEachWay()) {
        ASSERT_NE(texture, nullptr);
        const Texture2D* half = texture->getHalfSize();
        ASSERT_NE(half, nullptr);
        EXPECT_EQ(half->getPixelsWide(), 512);
        EXPECT_EQ(half->getPixelsHigh(), 520);
        const InkGrid& grid = half->getInkGrid();
        ASSERT_FALSE(grid.isEmpty());
        EXPECT_TRUE(grid.isInked(0, 0));
        EXPECT_FALSE(grid.isInked(1, 1));
    }
    EXPECT_EQ(cache().addImage("plain.png")->getHalfSize(), nullptr);
    EXPECT_EQ(cache().addImage("odd.png")->getHalfSize(), nullptr);
    // New pixels drop it.
    Texture2D* now = cache().addImage("now.png");
    now->updateWithImage(image, {{0, 0}, {1024, 1040}});
    EXPECT_EQ(now->getHalfSize(), nullptr);
}

TEST_F(TextureCacheTest, RemovingTexturesLeavesThoseStillInUse) {
    RefPtr<Texture2D> held = cache().addImage("small.png");
    cache().removeAllTextures();
    EXPECT_EQ(cache().getTextureForKey("small.png"), nullptr);
    EXPECT_EQ(held->getPixelsWide(), 4);
    EXPECT_EQ(renderer->getLiveTextureCount(), 1u);
    held = nullptr;
    EXPECT_EQ(renderer->getLiveTextureCount(), 0u);
}

TEST_F(TextureCacheTest, TexturesKeepTheirSizeInPointsOfTheContentScale) {
    director()->setContentScaleFactor(2);
    EXPECT_EQ(cache().addImage("other.png")->getContentSize(), Size(4, 4));
}

TEST(ImageTest, PngRoundTripKeepsEveryPixel) {
    TempDir dir;
    Image image;
    ASSERT_TRUE(image.initWithColor(3, 2, {10, 20, 30, 40}));
    image.setPixel(2, 1, {250, 0, 5, 0});
    ASSERT_TRUE(image.saveToPNG(dir.file("round.png")));

    FileUtils::getInstance()->setSearchPaths({dir.path()});
    Image back;
    ASSERT_TRUE(back.initWithFile("round.png"));
    FileUtils::destroyInstance();
    EXPECT_EQ(back.getWidth(), 3);
    EXPECT_EQ(back.getHeight(), 2);
    EXPECT_EQ(back.getPixel(0, 0), Color4B(10, 20, 30, 40));
    EXPECT_EQ(back.getPixel(2, 1), Color4B(250, 0, 5, 0));
}

TEST(ImageTest, RejectsBadInput) {
    Image image;
    const uint8_t junk[] = {1, 2, 3, 4};
    EXPECT_FALSE(image.initWithData(junk, sizeof junk));
    EXPECT_FALSE(image.initWithRawData(std::vector<uint8_t>(7), 1, 2));
    EXPECT_TRUE(image.isEmpty());
    EXPECT_FALSE(image.saveToPNG("unused.png"));
}

}  // namespace
}  // namespace engine
