#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Image;

// One web page made from HTML by a web engine: laid out at a width, asked what
// lies under a point, painted into an image. Lengths are CSS pixels of the
// page, y down from the top of the page. Main thread only.
class WebPage {
  public:
    virtual ~WebPage() = default;

    // Lays the page out for a viewport `width` × `height` CSS pixels.
    virtual void layout(int width, int height) = 0;
    // The extent of the laid-out content (at least the layout width).
    [[nodiscard]] virtual int contentWidth() const = 0;
    [[nodiscard]] virtual int contentHeight() const = 0;

    // The address of the link at the point, resolved against the page's own;
    // empty when no link is there.
    [[nodiscard]] virtual std::string linkAt(int x, int y) const = 0;

    // Paints the page's part that starts `top` CSS pixels down, `scale` image
    // pixels per CSS pixel, into the whole of `target`. A transparent page
    // leaves what the page itself does not paint see-through; otherwise the
    // page stands on white.
    virtual void paint(Image& target, float top, float scale, bool transparent) = 0;

    // The images the page shows, by resolved address (asked once it is made).
    [[nodiscard]] virtual std::vector<std::string> imageURLs() const = 0;
    // An image arrived; the page takes it for every place that shows it. The
    // caller lays the page out again.
    virtual void setImage(const std::string& url, const Image& image) = 0;
};

// Makes pages from HTML. A backend provides one; without one a web view
// loads pages and reports them but shows nothing.
class WebEngine {
  public:
    virtual ~WebEngine() = default;
    // Null when the HTML cannot be made into a page.
    virtual std::unique_ptr<WebPage> createPage(const std::string& html,
                                                const std::string& url) = 0;
};

// The web engine in use, or null.
WebEngine* webEngine();
// Takes ownership; nullptr removes it.
void setWebEngine(std::unique_ptr<WebEngine> engine);

}  // namespace engine
