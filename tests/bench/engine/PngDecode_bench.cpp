// Decoding the largest shipped sheet (2048 × 2048 RGBA): the engine's way
// (Image::initWithData, which takes the quick path for such a file) beside
// libpng's simplified reader, which the engine used before and still uses
// for every other kind of PNG; and what the decode worker measures of the
// pixels after (where they have ink, where they are opaque).
#include <benchmark/benchmark.h>
#include <png.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/InkGrid.h"
#include "engine/render/OpaqueGrid.h"

namespace {

const std::vector<uint8_t>& sheet() {
    static const std::vector<uint8_t> bytes = [] {
        std::ifstream in(COMBWORK_ASSET_DIR "/pListFiles/game-assets-6.png", std::ios::binary);
        return std::vector<uint8_t>{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    }();
    return bytes;
}

void BM_DecodeSheetEngine(benchmark::State& state) {
    const std::vector<uint8_t>& file = sheet();
    for (auto _ : state) {
        engine::Image image;
        if (!image.initWithData(file.data(), file.size())) {
            state.SkipWithError("the sheet does not decode");
            return;
        }
        benchmark::DoNotOptimize(image.getData());
    }
}
BENCHMARK(BM_DecodeSheetEngine)->Unit(benchmark::kMillisecond);

void BM_DecodeSheetLibpng(benchmark::State& state) {
    const std::vector<uint8_t>& file = sheet();
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) {
            state.SkipWithError("the sheet does not decode");
            return;
        }
        image.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_DecodeSheetLibpng)->Unit(benchmark::kMillisecond);

const engine::Image& decodedSheet() {
    static const engine::Image image = [] {
        engine::Image decoded;
        decoded.initWithData(sheet().data(), sheet().size());
        return decoded;
    }();
    return image;
}

template <typename Grid>
void BM_MeasureSheet(benchmark::State& state) {
    const engine::Image& image = decodedSheet();
    if (image.getWidth() == 0) {
        state.SkipWithError("the sheet does not decode");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(Grid::measure(image));
    }
}
BENCHMARK(BM_MeasureSheet<engine::InkGrid>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureSheet<engine::OpaqueGrid>)->Unit(benchmark::kMillisecond);

}  // namespace
