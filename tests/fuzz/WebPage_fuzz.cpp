// A web page as the web view shows one: whatever HTML a server sends is laid
// out, given a small picture for each image it names, asked for links and
// painted, in a phone's viewport and in a sliver of one.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/web/LitehtmlWebEngine.h"
#include "engine/render/Image.h"
#include "engine/ui/WebView.h"

namespace {

constexpr const char* kPageUrl = "https://pages.example.test/help/index.html?lang=en";

void layoutAndPaint(engine::WebPage& page, int width, int height, engine::Image& target) {
    page.layout(width, height);
    if (page.contentWidth() < width || page.contentHeight() < 0) {
        std::abort();
    }
    volatile size_t sink =
        page.linkAt(width / 2, 8).size() + page.linkAt(width / 3, page.contentHeight() / 2).size();
    (void)sink;
    page.paint(target, 0, float(target.getWidth()) / float(width), false);
    page.paint(target, float(page.contentHeight()) / 2, 0.5f, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LitehtmlWebEngine web;
    const std::string html(reinterpret_cast<const char*>(data), size);
    const std::unique_ptr<engine::WebPage> page = web.createPage(html, kPageUrl);
    if (page == nullptr) {
        return 0;
    }
    engine::Image target;
    target.initWithColor(72, 128, {0, 0, 0, 0});
    layoutAndPaint(*page, 360, 640, target);

    engine::Image picture;
    picture.initWithColor(3, 2, {200, 120, 40, 255});
    const std::vector<std::string> images = page->imageURLs();
    const size_t shown = std::min(images.size(), engine::WebView::kMaxImages);
    for (size_t i = 0; i < shown; ++i) {
        page->setImage(images[i], picture);
    }
    layoutAndPaint(*page, 360, 640, target);
    layoutAndPaint(*page, 1, 1, target);
    return 0;
}
