// The desktop web engine on a page like the more-apps page (a header and game
// cards, twelve of them so it scrolls): making and laying out the page, and
// painting one screen of it. A drag repaints the view once a frame, so the
// paint of an 800 × 1280 view at 1 and 1.35 pixels a point is what scrolling
// costs each frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/backend/web/LitehtmlWebEngine.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

std::string cardsPage() {
    std::string html =
        "<html><head><style>"
        "body { margin:0; background:#fdf3d0; color:#440a00; font-family:Dosis, sans-serif; }"
        ".top { background:#f9c90e; padding:14px 16px; }"
        ".game { background:#fff; margin:12px; padding:12px; border-radius:14px;"
        " border:2px solid #f0d78a; }"
        ".icon { float:left; width:56px; height:56px; border-radius:14px; margin-right:12px;"
        " background:#e8772e; color:#fff; font-size:30px; text-align:center; }"
        ".get { display:inline-block; background:#6fb22c; color:#fff; padding:5px 16px;"
        " border-radius:12px; text-decoration:none; }"
        "</style></head><body><div class='top'><a href='combwork:back'>Back</a>"
        "<h1>More games</h1><p>Small, calm puzzles to carry in your pocket.</p></div>";
    for (int i = 0; i < 12; ++i) {
        html += "<div class='game'><div class='icon'>G</div><p><b>Game " + std::to_string(i) +
                "</b></p><p>Guide every bee back to the comb of its colour.</p>"
                "<a class='get' href='combwork:https://example.test/" +
                std::to_string(i) + "'>Get it</a><div style='clear:both'></div></div>";
    }
    return html + "</body></html>";
}

void BM_WebPageMakeAndLayout(benchmark::State& state) {
    LitehtmlWebEngine engine;
    const std::string html = cardsPage();
    for (auto _ : state) {
        auto page = engine.createPage(html, "https://example.test/index1.html");
        page->layout(400, 640);
        benchmark::DoNotOptimize(page->contentHeight());
    }
}
BENCHMARK(BM_WebPageMakeAndLayout)->Unit(benchmark::kMillisecond);

// state.range(0): hundredths of a pixel per design point (the window's scale).
void BM_WebPagePaintOneScreen(benchmark::State& state) {
    LitehtmlWebEngine engine;
    auto page = engine.createPage(cardsPage(), "https://example.test/index1.html");
    page->layout(400, 640);
    const float pixelsPerPoint = float(state.range(0)) / 100.0f;
    Image screen;
    screen.initWithColor(int(800 * pixelsPerPoint), int(1280 * pixelsPerPoint), {0, 0, 0, 0});
    float top = 0;
    for (auto _ : state) {
        page->paint(screen, top, 2 * pixelsPerPoint, false);
        top = top > 600 ? 0 : top + 7.5f;
    }
    state.counters["px"] = double(screen.getWidth()) * screen.getHeight();
}
BENCHMARK(BM_WebPagePaintOneScreen)->Arg(100)->Arg(135)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
