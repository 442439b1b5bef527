#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class EventListenerMouse;
class HttpResponse;
class Label;
class LayerColor;
class Sprite;
class Texture2D;
class WebPage;

// An embedded web page. It fetches the page with the HttpClient, has the web
// engine (WebEngine.h) lay it out and paint it into a texture of its own size,
// and draws that texture; a drag or the mouse wheel scrolls the page up and
// down, a tap on a link follows it. Without a web engine (headless) pages load
// and are reported the same way but nothing is painted. A page that cannot be
// fetched shows the plain text "Page not available" instead. Until a page is
// painted the view is plain white, unless its background is transparent.
//
// Navigation rule: a URL that starts with the interface scheme and a colon
// ("myscheme:back") is not loaded; it goes to the JavaScript callback. Any
// other URL loads in place, and the did-finish (or did-fail) callback reports
// it. Replies for a page no longer asked for are dropped; a reply that arrives
// while the view is not running is shown once it runs.
//
// Lengths: one CSS pixel of the page is kPointsPerCssPixel design points, so a
// view 800 points wide shows a page 400 pixels wide, as a phone does. Scaled to
// fit, a page wider than the view is shrunk to the view's width.
class WebView : public Widget {
  public:
    using Callback = std::function<void(WebView* sender, const std::string& url)>;

    static RefPtr<WebView> create();
    bool init() override;
    const char* getTypeName() const override { return "WebView"; }

    void loadURL(const std::string& url);
    // The page last asked for.
    const std::string& getURL() const { return url_; }
    bool isLoading() const { return loading_; }
    // The last load failed (the message is shown).
    bool isPageUnavailable() const { return unavailable_; }

    void setJavascriptInterfaceScheme(const std::string& scheme) { scheme_ = scheme; }
    const std::string& getJavascriptInterfaceScheme() const { return scheme_; }
    void setOnJSCallback(Callback callback) { jsCallback_ = std::move(callback); }
    void setOnDidFinishLoading(Callback callback) { didFinishLoading_ = std::move(callback); }
    void setOnDidFailLoading(Callback callback) { didFailLoading_ = std::move(callback); }

    void setScalesPageToFit(bool scales);
    bool isScalesPageToFit() const { return scalesPageToFit_; }
    void setBackgroundTransparent(bool transparent);
    bool isBackgroundTransparent() const { return backgroundTransparent_; }

    // The shown page navigates to `url` (a link followed, a script's request).
    void simulateNavigation(const std::string& url);
    // Whether `url` belongs to the JavaScript interface rather than the web.
    bool isInterfaceURL(const std::string& url) const;

    // How far the page is scrolled down, in design points; 0 at its top.
    float getScrollY() const { return scrollY_; }
    float getMaxScrollY() const;
    // Clamped to 0 … getMaxScrollY().
    void setScrollY(float scrollY);
    // The address of the link the page shows at a point of the screen (world
    // space), resolved; empty when there is none or no page.
    std::string linkAt(Vec2 worldPoint) const;
    // Whether the laid-out page is there (fetched, and a web engine made it).
    bool hasPage() const { return page_ != nullptr; }
    // The page's texture, once painted.
    Texture2D* getPageTexture() const { return texture_.get(); }

    // The font file of the "Page not available" text, for every web view.
    static void setMessageFont(const std::string& fontFile);

    static constexpr float kPointsPerCssPixel = 2;
    // Longer pages, and images past these limits, are not shown.
    static constexpr size_t kMaxPageBytes = size_t(1) << 20;
    static constexpr size_t kMaxImages = 32;
    static constexpr size_t kMaxImageBytes = size_t(4) << 20;
    // A touch that moves further than this scrolls instead of tapping.
    static constexpr float kDragThresholdPoints = 12;
    static constexpr float kWheelStepPoints = 96;
    static constexpr const char* kUnavailableText = "Page not available";

    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void draw(RenderQueue& queue, const AffineTransform& worldTransform) override;
    void onEnter() override;

  protected:
    WebView();
    ~WebView() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onSizeChanged() override;
    RefPtr<Widget> createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;

  private:
    struct Reply {
        bool succeeded = false;
        std::string body;
    };

    void onPageReply(HttpResponse* response);
    void finishLoading();
    void showUnavailable();
    void fetchImages();
    void onImageReply(const std::string& imageUrl, HttpResponse* response);
    void layoutPage();
    void requestPaint();
    void paintPage();
    void onMouseScroll(Vec2 location, float notches);
    // Points of the view per CSS pixel of the page, with the fit applied.
    float pointsPerPagePixel() const;
    // A point of the view (node space) in page pixels.
    Vec2 toPage(Vec2 local) const;

    std::string url_;
    std::string scheme_;
    Callback jsCallback_;
    Callback didFinishLoading_;
    Callback didFailLoading_;
    bool loading_ = false;
    bool unavailable_ = false;
    bool scalesPageToFit_ = false;
    bool backgroundTransparent_ = false;

    // Replaced on every load: replies of earlier loads find it gone.
    std::shared_ptr<int> loadTicket_;
    Reply reply_;
    std::unique_ptr<WebPage> page_;
    float fitZoom_ = 1;
    float scrollY_ = 0;

    RefPtr<Texture2D> texture_;
    RefPtr<Sprite> renderer_;
    RefPtr<LayerColor> ground_;
    Label* message_ = nullptr;
    RefPtr<EventListenerMouse> wheelListener_;

    // The touch in progress: where it began, and whether it scrolls.
    Vec2 touchStart_;
    float scrollAtTouchStart_ = 0;
    bool dragging_ = false;
};

}  // namespace engine
