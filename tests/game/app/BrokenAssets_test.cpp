// The whole game started on assets that went wrong (a damaged font, no font
// lookup table, a damaged or gigantic sprite sheet): it reaches the home screen
// with its texts showing, and names the art it could not load.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/backend/headless/RecordingPlatform.h"
#include "engine/backend/headless/TestDriver.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameManager.h"
#include "game/app/GameServices.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/SplashScene.h"
#include "tests/engine/services/TempDir.h"

namespace {

namespace fs = std::filesystem;

void appendBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += char((value >> shift) & 0xFF);
    }
}

void appendChunk(std::string& out, const std::string& type, const std::string& data) {
    appendBigEndian(out, uint32_t(data.size()));
    const std::string body = type + data;
    out += body;
    appendBigEndian(
        out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// A valid PNG header for an RGBA image of the given size, and no pixels.
std::string pngHeader(uint32_t width, uint32_t height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header += std::string("\x08\x06\x00\x00\x00", 5);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", std::string(16, '\0'));
    appendChunk(png, "IEND", "");
    return png;
}

class BrokenAssetsTest : public ::testing::Test {
  protected:
    // Files written here are found before the built assets.
    void replaceAsset(const std::string& name, const std::string& contents) const {
        const fs::path path = fs::path(overlay.path()) / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
    }

    // A copy of the built assets (links) without one file; the game searches only there.
    void removeAsset(const std::string& name) {
        for (const auto& entry : fs::directory_iterator(COMBWORK_ASSET_DIR)) {
            if (entry.path().filename() != name) {
                fs::create_symlink(entry.path(),
                                   fs::path(overlay.path()) / entry.path().filename());
            }
        }
        searchBuiltAssets = false;
    }

    // Starts the game and runs it until the home screen is up (at most 30 s of
    // frames); with `decodeAhead`, as the desktop does, the splash's images
    // start decoding before the game's entry.
    void startToHome(bool decodeAhead = false) {
        engine::TestDriver::Options options;
        options.makeApplication = [decodeAhead] {
            if (decodeAhead) {
                SplashScene::decodeArtAhead();
            }
            return std::make_unique<AppDelegate>();
        };
        options.onReset = resetGameServices;
        options.searchPaths = {overlay.path()};
        if (searchBuiltAssets) {
            options.searchPaths.emplace_back(COMBWORK_ASSET_DIR);
        }
        driver = std::make_unique<engine::TestDriver>(options);
        for (int frame = 0; frame < 1800 && !GameManager::getInstance()->splashFinished; ++frame) {
            driver->advanceFrames(1);
        }
        ASSERT_TRUE(GameManager::getInstance()->splashFinished);
        driver->advance(1);
        ASSERT_NE(dynamic_cast<HomeScene*>(driver->getRunningScene()), nullptr);
    }

    // Every label of the running screen has a font and some width.
    static void expectEveryTextShows() {
        std::vector<engine::Node*> pending{engine::TestDriver::getRunningScene()};
        int labels = 0;
        while (!pending.empty()) {
            engine::Node* node = pending.back();
            pending.pop_back();
            if (auto* label = dynamic_cast<engine::Label*>(node);
                label && !label->getString().empty()) {
                ++labels;
                EXPECT_TRUE(label->hasFont()) << label->getString();
                EXPECT_GT(label->getContentSize().width, 0) << label->getString();
            }
            for (const auto& child : node->getChildren()) {
                pending.push_back(child.get());
            }
        }
        EXPECT_GE(labels, 5);
    }

    std::vector<engine::RecordingPlatform::MessageBox> errors() const {
        return driver->platform().messageBoxes();
    }

    TempDir overlay;
    bool searchBuiltAssets = true;
    std::unique_ptr<engine::TestDriver> driver;
};

TEST_F(BrokenAssetsTest, ADamagedFontFallsBackAndTheMenuStillShows) {
    // The home screen's title and menu font.
    replaceAsset("fonts/CherryBomb-Regular.otf", "not a font at all");
    startToHome();
    expectEveryTextShows();
    engine::Node* play = driver->find("play");
    ASSERT_NE(play, nullptr);
    ASSERT_FALSE(play->getChildren().empty());
    EXPECT_TRUE(errors().empty());
}

TEST_F(BrokenAssetsTest, WithoutTheFontLookupTableTheShippedFontsStandIn) {
    removeAsset("filenameLookup.plist");
    startToHome();
    expectEveryTextShows();
}

struct SheetCase {
    const char* name;
    std::string contents;
    bool decodedAhead = false;
};

class BrokenSheet : public BrokenAssetsTest, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(BrokenSheet, IsNamedInAnErrorAndTheGameGoesOn) {
    replaceAsset("pListFiles/game-assets-3.png", GetParam().contents);
    startToHome(GetParam().decodedAhead);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].title, "Error!");
    EXPECT_NE(errors()[0].message.find("pListFiles/game-assets-3.png"), std::string::npos)
        << errors()[0].message;
    EXPECT_EQ(errors()[0].message.find("game-assets-2"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sheets, BrokenSheet,
                         ::testing::Values(SheetCase{"Garbage", "\x89PNG but nothing after"},
                                           // 3.4 GB of pixels if it were believed.
                                           SheetCase{"Gigantic", pngHeader(30000, 28000)},
                                           SheetCase{"OneOverTheLimit", pngHeader(8193, 16)},
                                           SheetCase{"GarbageDecodedAhead",
                                                     "\x89PNG but nothing after", true}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
