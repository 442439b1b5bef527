// The desktop renderer's costs. Run under a display (xvfb-run with Mesa's
// llvmpipe in CI-like setups):
//   xvfb-run -a -s "-screen 0 1280x1400x24" build/tests/render/render_bench
// A frame of 2,000 sprites from one sheet and 100 labels at 800 × 1280: the
// engine's own CPU time (headless renderer: scheduler, visit, sort, batching,
// no GL) and the whole frame on GL (engine, driver, rasterisation, shown on
// the window, glFinish); a whole-frame redraw of sprites from several sheets
// in one call each against one call per change of sheet. Start-up decoding of eight 2048 × 2048
// sheets with the texture cache's worker pool against one thread. The star
// burst's turn, drawn whole or as the wedges round its ink.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/backend/headless/HeadlessRenderer.h"
#include "engine/backend/sdl/GLHeaders.h"
#include "engine/backend/sdl/GLRenderer.h"
#include "engine/backend/sdl/SdlView.h"
#include "engine/render/HalfSizeImage.h"
#include "engine/render/Image.h"
#include "engine/render/InkGrid.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/services/FileUtils.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/text/Label.h"

namespace engine {
namespace {

constexpr int kSprites = 2000;
constexpr int kLabels = 100;
constexpr int kSheets = 8;
constexpr int kSheetSide = 2048;
constexpr float kFrameSec = 1.0f / 60.0f;

// Art-like pixels: soft shapes on transparent ground, a little noise, so that
// the PNGs compress and decode like real sheets.
Image sheetImage(int seed) {
    Image image;
    image.initWithColor(kSheetSide, kSheetSide, {0, 0, 0, 0});
    uint32_t noise = 2463534242u + uint32_t(seed);
    for (int y = 0; y < kSheetSide; ++y) {
        for (int x = 0; x < kSheetSide; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int cx = x % 128 - 64;
            const int cy = y % 128 - 64;
            if (cx * cx + cy * cy > 56 * 56) {
                continue;
            }
            image.setPixel(x, y,
                           {uint8_t((x / 8 + seed * 40) & 0xFF), uint8_t((y / 8) & 0xFF),
                            uint8_t(((x + y) / 16 + (noise & 7)) & 0xFF), 255});
        }
    }
    return image;
}

// The screen: sprites of 64 frames of one sheet in a grid, labels over them,
// one sprite nudged each frame so that every frame is drawn.
class BusyScreen {
  public:
    BusyScreen() {
        Image sheet;
        sheet.initWithColor(1024, 1024, {255, 255, 255, 255});
        sheet_ = Texture2D::createWithImage(sheet);
        auto scene = Scene::create();
        for (int i = 0; i < kSprites; ++i) {
            auto frame = SpriteFrame::create(sheet_.get(),
                                             {float(i % 8) * 128, float(i / 8 % 8) * 128, 120, 120},
                                             i % 3 == 0, {0, 0}, {120, 120});
            auto sprite = Sprite::createWithSpriteFrame(frame.get());
            sprite->setScale(0.3f);
            sprite->setPosition(float(i % 40) * 20 + 10, float(i / 40) * 25 + 10);
            if (i % 5 == 0) {
                sprite->setColor({255, 200, 120});
            }
            scene->addChild(sprite);
            sprites_.push_back(sprite.get());
        }
        for (int i = 0; i < kLabels; ++i) {
            auto label = Label::createWithTTF("Stage " + std::to_string(i + 1) + " \xC3\xB1",
                                              COMBWORK_TEST_FONT, 28);
            label->enableOutline({68, 10, 0, 255}, 2);
            label->setPosition(float(i % 5) * 160 + 80, float(i / 5) * 60 + 40);
            scene->addChild(label);
        }
        Director::getInstance()->runWithScene(scene);
        for (int frame = 0; frame < 3; ++frame) {
            step();
        }
    }

    void step() {
        Sprite* moved = sprites_[frame_ % sprites_.size()];
        moved->setPositionX(moved->getPositionX() +
                            ((frame_ / sprites_.size()) % 2 ? -1.0f : 1.0f));
        ++frame_;
        Director::getInstance()->mainLoop(kFrameSec);
    }

  private:
    RefPtr<Texture2D> sheet_;
    std::vector<Sprite*> sprites_;
    size_t frame_ = 0;
};

void reportFrame(benchmark::State& state) {
    const FrameStats& frame = Director::getInstance()->getRenderer()->getLastFrameStats();
    state.counters["drawCalls"] = frame.drawCalls;
    state.counters["vertices"] = frame.vertices;
}

void tearDown() {
    Director::resetInstance();
    FontAtlasCache::destroyInstance();
}

// A shown 800x1280 window with the GL renderer as the director's; null (the
// benchmark skipped) when there is none, or it has fewer than `samplers`
// sheets a step.
GLRenderer* openGLWindow(benchmark::State& state, RefPtr<SdlView>& view, uint32_t samplers = 1) {
    Director::resetInstance();
    std::string error;
    view = SdlView::create("bench", 800, 1280, false, error);
    std::unique_ptr<GLRenderer> gl = view ? GLRenderer::create(error) : nullptr;
    if (!gl || gl->getMaxStepTextures() < samplers) {
        state.SkipWithError(("no GL window with the samplers: " + error).c_str());
        tearDown();
        return nullptr;
    }
    GLRenderer* renderer = gl.get();
    Director::getInstance()->setOpenGLView(view.get());
    Director::getInstance()->setRenderer(std::move(gl));
    return renderer;
}

void BM_EngineFrameWithoutGL(benchmark::State& state) {
    Director::resetInstance();
    Director::getInstance()->setRenderer(std::make_unique<HeadlessRenderer>());
    Director::getInstance()->setOpenGLView(View::create("bench", {800, 1280}).get());
    {
        BusyScreen screen;
        for (auto _ : state) {
            screen.step();
        }
        reportFrame(state);
    }
    tearDown();
}
BENCHMARK(BM_EngineFrameWithoutGL)->Unit(benchmark::kMillisecond);

void BM_WholeFrameOnGL(benchmark::State& state) {
    RefPtr<SdlView> view;
    GLRenderer* gl = openGLWindow(state, view);
    if (gl == nullptr) {
        return;
    }
    GLRenderer& renderer = *gl;
    {
        BusyScreen screen;
        for (auto _ : state) {
            screen.step();
            renderer.present(view->getDrawablePixelsWide(), view->getDrawablePixelsHigh(),
                             view->getGameArea());
            view->swapBuffers();
            glFinish();
        }
        reportFrame(state);
        state.counters["issuedDrawCalls"] = renderer.getIssuedDrawCalls();
    }
    tearDown();
    view = nullptr;
}
BENCHMARK(BM_WholeFrameOnGL)->Unit(benchmark::kMillisecond);

// A whole-frame redraw of sprites that take their frames from `sheets`
// sheets in turn (about three screens of overdraw), drawn with at most
// `maxStepTextures` sheets a call: 1 is one call per change of sheet, more
// is one call for all (the several-sheet program picks the sheet per
// fragment). Arguments: sheets, maxStepTextures.
void BM_RedrawSpritesOfSeveralSheetsOnGL(benchmark::State& state) {
    const auto sheets = int(state.range(0));
    const auto maxStepTextures = uint32_t(state.range(1));
    RefPtr<SdlView> view;
    GLRenderer* gl = openGLWindow(state, view, maxStepTextures);
    if (gl == nullptr) {
        return;
    }
    GLRenderer& renderer = *gl;
    Director* director = Director::getInstance();
    director->getRenderQueue().setMaxStepTextures(maxStepTextures);
    {
        std::vector<RefPtr<Texture2D>> textures;
        for (int s = 0; s < sheets; ++s) {
            textures.push_back(Texture2D::createWithImage(sheetImage(s)));
        }
        auto scene = Scene::create();
        std::vector<Sprite*> sprites;
        for (int i = 0; i < 600; ++i) {
            auto frame = SpriteFrame::createWithTexture(textures[size_t(i % sheets)].get(),
                                                        {float(i % 16) * 128, 0, 128, 128});
            auto sprite = Sprite::createWithSpriteFrame(frame.get());
            sprite->setScale(0.6f);
            sprite->setPosition(float(i % 12) * 70 + 20, float(i / 12) * 26 + 20);
            scene->addChild(sprite);
            sprites.push_back(sprite.get());
        }
        director->runWithScene(scene);
        director->mainLoop(kFrameSec);
        size_t frame = 0;
        for (auto _ : state) {
            Sprite* moved = sprites[frame++ % sprites.size()];
            moved->setPositionX(moved->getPositionX() + (frame % 2 ? 1.0f : -1.0f));
            renderer.invalidateFrame();
            director->mainLoop(kFrameSec);
            glFinish();
        }
        reportFrame(state);
        state.counters["issuedDrawCalls"] = renderer.getIssuedDrawCalls();
    }
    tearDown();
    view = nullptr;
}
BENCHMARK(BM_RedrawSpritesOfSeveralSheetsOnGL)
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({2, 2})
    ->Args({3, 1})
    ->Args({3, 3})
    ->Args({4, 1})
    ->Args({4, 4})
    ->Args({8, 1})
    ->Args({8, 8})
    ->Unit(benchmark::kMillisecond);

// Stage complete's step frame, the burst's part of it: an opaque ground over
// the whole frame and the game's star burst (tinted, opacity 71, about 990
// pixels wide)
// turning 1° a frame, the whole frame redrawn (as the burst's old and new
// bounds make it in the game), the burst drawn with one quad (argument 0)
// or as the wedges round its ink (1), or as the wedges round its half-size
// copy's ink (2: what the game draws). Wall time with glFinish: run it with
// LP_NUM_THREADS=1 for one raster thread's time.
void BM_TurnStarBurstOnGL(benchmark::State& state) {
    const bool wedges = state.range(0) != 0;
    const bool halfSize = state.range(0) == 2;
    Image picture;
    if (!picture.initWithFile(std::string(COMBWORK_ASSET_DIR) + "/pngFiles/star_burst.png")) {
        state.SkipWithError("no star_burst.png among the built assets");
        return;
    }
    RefPtr<SdlView> view;
    GLRenderer* gl = openGLWindow(state, view);
    if (gl == nullptr) {
        return;
    }
    GLRenderer& renderer = *gl;
    Director* director = Director::getInstance();
    {
        Image ground;
        ground.initWithColor(800, 1280, {120, 60, 20, 255});
        auto scene = Scene::create();
        auto back = Sprite::createWithTexture(Texture2D::createWithImage(ground).get());
        back->setAnchorPoint({0, 0});
        scene->addChild(back);
        RefPtr<Texture2D> texture = Texture2D::createWithImage(picture);
        if (wedges) {
            texture->setInkGrid(InkGrid::measure(picture, InkGrid::Reach::Texels));
        }
        if (const std::optional<Image> half = halfSize ? halfSizeImage(picture) : std::nullopt) {
            RefPtr<Texture2D> halfTexture = Texture2D::createWithImage(*half);
            halfTexture->setInkGrid(InkGrid::measure(*half, InkGrid::Reach::Texels));
            texture->setHalfSize(halfTexture);
        }
        auto burst = Sprite::createWithTexture(texture.get());
        burst->setPosition(400, 742);
        burst->setScale(0.55f);
        burst->setOpacity(71);
        burst->setColor({197, 126, 63});
        scene->addChild(burst);
        director->runWithScene(scene);
        director->mainLoop(kFrameSec);
        for (auto _ : state) {
            burst->setRotation(burst->getRotation() + 1);
            renderer.invalidateFrame();
            director->mainLoop(kFrameSec);
            glFinish();
        }
        reportFrame(state);
    }
    tearDown();
    view = nullptr;
}
BENCHMARK(BM_TurnStarBurstOnGL)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Making the GL renderer: its programs (solid, one sheet, several sheets)
// compiled and linked, the index and slot buffers, the white texture.
void BM_CreateGLRenderer(benchmark::State& state) {
    Director::resetInstance();
    std::string error;
    RefPtr<SdlView> view = SdlView::create("bench", 800, 1280, false, error);
    if (!view) {
        state.SkipWithError(("no GL window: " + error).c_str());
        tearDown();
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<GLRenderer> gl = GLRenderer::create(error);
        if (!gl) {
            state.SkipWithError(error.c_str());
            break;
        }
        glFinish();
    }
    tearDown();
    view = nullptr;
}
BENCHMARK(BM_CreateGLRenderer)->Unit(benchmark::kMillisecond);

// Eight sheets written once to a temporary folder (fewer if writing failed).
const std::vector<std::string>& sheetFiles() {
    static const std::vector<std::string> files = [] {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / "combwork-bench-sheets";
        std::filesystem::create_directories(dir);
        std::vector<std::string> names;
        for (int i = 0; i < kSheets; ++i) {
            const std::string name = (dir / ("sheet-" + std::to_string(i) + ".png")).string();
            if (std::filesystem::exists(name) || sheetImage(i).saveToPNG(name)) {
                names.push_back(name);
            }
        }
        return names;
    }();
    return files;
}

void startDecodeRun() {
    Director::resetInstance();
    Director::getInstance()->setRenderer(std::make_unique<HeadlessRenderer>());
}

void BM_DecodeEightSheetsOnTheWorkerPool(benchmark::State& state) {
    const std::vector<std::string>& files = sheetFiles();
    if (files.size() != kSheets) {
        state.SkipWithError("cannot write the sheets");
        return;
    }
    for (auto _ : state) {
        startDecodeRun();
        int loaded = 0;
        for (const std::string& file : files) {
            Director::getInstance()->getTextureCache()->addImageAsync(
                file, [&loaded](Texture2D* texture) { loaded += texture ? 1 : 0; });
        }
        while (Director::getInstance()->getTextureCache()->getPendingCount() > 0) {
            Director::getInstance()->mainLoop(kFrameSec);
        }
        if (loaded != kSheets) {
            state.SkipWithError("a sheet did not load");
        }
    }
    state.counters["workers"] =
        double(Director::getInstance()->getTextureCache()->getWorkerCount());
    Director::resetInstance();
}
BENCHMARK(BM_DecodeEightSheetsOnTheWorkerPool)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeEightSheetsOnOneThread(benchmark::State& state) {
    const std::vector<std::string>& files = sheetFiles();
    if (files.size() != kSheets) {
        state.SkipWithError("cannot write the sheets");
        return;
    }
    for (auto _ : state) {
        startDecodeRun();
        for (const std::string& file : files) {
            if (!Director::getInstance()->getTextureCache()->addImage(file)) {
                state.SkipWithError("a sheet did not load");
            }
        }
    }
    Director::resetInstance();
}
BENCHMARK(BM_DecodeEightSheetsOnOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace engine

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engine::FileUtils::destroyInstance();
    return 0;
}
