/*
 * Loads a web page over HTTP, has the web engine turn it into a laid-out page, and draws that page
 * as one texture that scrolls and has links to tap. loadURL leads to a keyed timer that runs
 * finishLoading, after the reply or directly for an address that isn't http or https;
 * finishLoading makes the page, lays it out and asks for its images. Layout and scroll changes end
 * in requestPaint, whose timer runs paintPage, and draw shows the result. loadTicket_ ties page
 * and image replies to the load that asked for them.
 */
#include "engine/ui/WebView.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/services/HttpClient.h"
#include "engine/text/Label.h"
#include "engine/ui/WebEngine.h"

namespace engine {
namespace {

const char* const kLoadKey = "webview.load";
const char* const kPaintKey = "webview.paint";
const char* const kRequestTag = "webview";
constexpr const char* kMessageName = "page_message";
constexpr float kMessageFontSize = 30;
const Color4B kMessageColor{106, 106, 106, 255};
// Textures past this side are painted at a lower density.
constexpr int kMaxTextureSide = 4096;

std::string& messageFont() {
    static std::string font;
    return font;
}

bool isWebAddress(const std::string& url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

}  // namespace

RefPtr<WebView> WebView::create() {
    auto view = RefPtr<WebView>::adopt(new WebView());
    return view->init() ? view : nullptr;
}

WebView::WebView() = default;

WebView::~WebView() {
    // The listener's callback holds a bare `this`, so it must leave the dispatcher before the view
    // dies. At shutdown the Director may be gone already.
    if (wheelListener_ && wheelListener_->isRegistered() && Director::hasInstance()) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(wheelListener_);
    }
}

bool WebView::init() {
    if (!Widget::init()) {
        return false;
    }
    // A page takes the touches on it, as a browser view does.
    setTouchEnabled(true);
    // onSizeChanged uses the ground without a null check, so it has to exist before the view is
    // given a size. It isn't a child; draw visits it by hand.
    ground_ = LayerColor::create(Color4B(255, 255, 255, 255));
    ground_->setContentSize(contentSize_);
    wheelListener_ = EventListenerMouse::create();
    wheelListener_->onMouseScroll = [this](EventMouse* event) {
        if (isVisible() && hitTest(event->getLocation())) {
            onMouseScroll(event->getLocation(), event->getScrollY());
            event->stopPropagation();
        }
    };
    return true;
}

void WebView::onEnter() {
    Widget::onEnter();
    if (!wheelListener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            wheelListener_, this);
    }
}

void WebView::setMessageFont(const std::string& fontFile) {
    messageFont() = fontFile;
}

// --- loading ---------------------------------------------------------------------

void WebView::loadURL(const std::string& url) {
    url_ = url;
    loading_ = true;
    unavailable_ = false;
    // A finish already scheduled by an earlier load must not run for the new URL. The new ticket
    // then makes replies still on their way, image replies included, find theirs expired.
    unschedule(kLoadKey);
    loadTicket_ = std::make_shared<int>(0);
    if (!isWebAddress(url)) {
        // A fresh Reply counts as failed, so finishLoading shows the message. Through the timer
        // the failure callback runs after loadURL has returned.
        reply_ = Reply();
        scheduleOnce([this](float) { finishLoading(); }, 0.0f, kLoadKey);
        return;
    }
    auto request = HttpRequest::create();
    request->setUrl(url);
    request->setTag(kRequestTag);
    // The ticket is checked before `this` is used: it expires on a newer load and also when the
    // view is destroyed.
    request->setResponseCallback(
        [this, ticket = std::weak_ptr<int>(loadTicket_)](HttpClient*, HttpResponse* response) {
            if (!ticket.expired()) {
                onPageReply(response);
            }
        });
    HttpClient::getInstance()->sendImmediate(request);
}

void WebView::onPageReply(HttpResponse* response) {
    reply_.succeeded = response->isSucceed() && response->getResponseData().size() <= kMaxPageBytes;
    reply_.body = reply_.succeeded ? response->getResponseDataString() : std::string();
    // A keyed timer of the view: it dies with the view and waits while it is paused.
    scheduleOnce([this](float) { finishLoading(); }, 0.0f, kLoadKey);
}

void WebView::finishLoading() {
    loading_ = false;
    // The callbacks below may remove the view from the tree; this reference keeps it alive until
    // the method returns.
    const RefPtr<WebView> self(this);
    page_.reset();
    scrollY_ = 0;
    removeChildByName(kMessageName);
    // A bare pointer to a child just removed: left set, it would have onSizeChanged move a dead
    // label.
    message_ = nullptr;
    // Without an engine `succeeded` keeps the result of the fetch: page_ stays null, layoutPage
    // and fetchImages return at once, and did-finish is still reported.
    if (reply_.succeeded && webEngine() != nullptr) {
        page_ = webEngine()->createPage(reply_.body, url_);
        reply_.succeeded = page_ != nullptr;
    }
    reply_.body.clear();
    if (!reply_.succeeded) {
        showUnavailable();
        if (didFailLoading_) {
            didFailLoading_(this, url_);
        }
        return;
    }
    layoutPage();
    fetchImages();
    if (didFinishLoading_) {
        didFinishLoading_(this, url_);
    }
}

void WebView::showUnavailable() {
    unavailable_ = true;
    renderer_ = nullptr;
    texture_ = nullptr;
    auto message = Label::create();
    TTFConfig config;
    config.fontFilePath = messageFont();
    config.fontSize = kMessageFontSize;
    message->setTTFConfig(config);
    message->setString(kUnavailableText);
    message->setTextColor(kMessageColor);
    message->setAlignment(TextHAlignment::Center, TextVAlignment::Center);
    message->setAnchorPoint({0.5f, 0.5f});
    message->setPosition(contentSize_.width / 2, contentSize_.height / 2);
    message->setName(kMessageName);
    addChild(message);
    message_ = message.get();
    markSceneDirty();
}

void WebView::fetchImages() {
    if (page_ == nullptr) {
        return;
    }
    const std::vector<std::string> urls = page_->imageURLs();
    // Skipped addresses count towards the limit: of 40 URLs the first 32 are looked at, and if 5
    // of those aren't http or https, 27 are requested.
    const size_t count = std::min(urls.size(), kMaxImages);
    for (size_t i = 0; i < count; ++i) {
        if (!isWebAddress(urls[i])) {
            continue;
        }
        auto request = HttpRequest::create();
        request->setUrl(urls[i]);
        request->setTag(kRequestTag);
        request->setResponseCallback(
            [this, imageUrl = urls[i], ticket = std::weak_ptr<int>(loadTicket_)](
                HttpClient*, HttpResponse* response) {
                if (!ticket.expired()) {
                    onImageReply(imageUrl, response);
                }
            });
        HttpClient::getInstance()->sendImmediate(request);
    }
}

void WebView::onImageReply(const std::string& imageUrl, HttpResponse* response) {
    const std::vector<char>& data = response->getResponseData();
    Image image;
    if (page_ == nullptr || !response->isSucceed() || data.size() > kMaxImageBytes ||
        !image.initWithData(reinterpret_cast<const uint8_t*>(data.data()), data.size())) {
        return;
    }
    page_->setImage(imageUrl, image);
    layoutPage();
}

// --- navigation ----------------------------------------------------------------------

bool WebView::isInterfaceURL(const std::string& url) const {
    // An empty scheme matches nothing. The colon keeps "myscheme" from matching "myschemes:back".
    return !scheme_.empty() && url.starts_with(scheme_ + ":");
}

void WebView::simulateNavigation(const std::string& url) {
    if (!isInterfaceURL(url)) {
        loadURL(url);
        return;
    }
    const RefPtr<WebView> self(this);
    if (jsCallback_) {
        jsCallback_(this, url);
    }
}

// --- layout, scrolling and painting ----------------------------------------------------

void WebView::setScalesPageToFit(bool scales) {
    scalesPageToFit_ = scales;
    layoutPage();
}

void WebView::setBackgroundTransparent(bool transparent) {
    backgroundTransparent_ = transparent;
    markSceneDirty();
    requestPaint();
}

void WebView::onSizeChanged() {
    Widget::onSizeChanged();
    ground_->setContentSize(contentSize_);
    if (message_ != nullptr) {
        message_->setPosition(contentSize_.width / 2, contentSize_.height / 2);
    }
    layoutPage();
}

void WebView::layoutPage() {
    if (page_ == nullptr) {
        return;
    }
    // A view 800 points wide gives a 400-pixel viewport; if the content is 500 wide and fitting is
    // on, fitZoom_ becomes 400 / 500 = 0.8. The minimum of 1 keeps an unsized view from asking for
    // an empty layout.
    const int width = std::max(1, int(std::lround(contentSize_.width / kPointsPerCssPixel)));
    const int height = std::max(1, int(std::lround(contentSize_.height / kPointsPerCssPixel)));
    page_->layout(width, height);
    const int content = page_->contentWidth();
    fitZoom_ = scalesPageToFit_ && content > width ? float(width) / float(content) : 1.0f;
    // fitZoom_ must be set first, as the scroll limit depends on it. Passing the current offset
    // back in pulls it inside the new limit when the page got shorter.
    setScrollY(scrollY_);
    requestPaint();
}

float WebView::pointsPerPagePixel() const {
    return kPointsPerCssPixel * fitZoom_;
}

float WebView::getMaxScrollY() const {
    if (page_ == nullptr) {
        return 0;
    }
    // A page 1000 CSS pixels high at 2 points each, in a view 600 points high, scrolls up to 2000
    // - 600 = 1400. A page shorter than the view gives 0.
    return std::max(0.0f,
                    float(page_->contentHeight()) * pointsPerPagePixel() - contentSize_.height);
}

void WebView::setScrollY(float scrollY) {
    const float clamped = std::clamp(scrollY, 0.0f, getMaxScrollY());
    if (clamped != scrollY_) {
        scrollY_ = clamped;
        requestPaint();
    }
}

Vec2 WebView::toPage(Vec2 local) const {
    const float scale = pointsPerPagePixel();
    // Node space runs up from the bottom, the page down from its top. In a view 600 points high,
    // scrolled by 100 at 2 points per pixel, local y 500 gives (600 - 500 + 100) / 2 = 100.
    return {local.x / scale, (contentSize_.height - local.y + scrollY_) / scale};
}

void WebView::requestPaint() {
    if (page_ != nullptr && !isScheduled(kPaintKey)) {
        // Once per frame at most, before the frame is drawn.
        scheduleOnce([this](float) { paintPage(); }, 0.0f, kPaintKey);
    }
}

void WebView::paintPage() {
    if (page_ == nullptr || contentSize_.width <= 0 || contentSize_.height <= 0) {
        return;
    }
    float pixelsPerPoint = Director::getInstance()->getOpenGLView()->getScale();
    // A view 3000 points wide at 2 pixels per point would need 6000 pixels, so the density drops
    // to 2 × 4096 / 6000, about 1.37. Both sides use it, which keeps the proportions.
    const float widest = std::max(contentSize_.width, contentSize_.height) * pixelsPerPoint;
    if (widest > float(kMaxTextureSide)) {
        pixelsPerPoint *= float(kMaxTextureSide) / widest;
    }
    const int width = std::max(1, int(std::lround(contentSize_.width * pixelsPerPoint)));
    const int height = std::max(1, int(std::lround(contentSize_.height * pixelsPerPoint)));
    Image image;
    image.initWithColor(width, height, Color4B(0, 0, 0, 0));
    // The offset goes from points to CSS pixels. The scale multiplies pixels per point by points
    // per CSS pixel: 1.5 × 2 = 3.
    page_->paint(image, scrollY_ / pointsPerPagePixel(), pixelsPerPoint * pointsPerPagePixel(),
                 backgroundTransparent_);
    if (texture_ && texture_->getPixelsWide() == width && texture_->getPixelsHigh() == height) {
        texture_->updateWithImage(image, Rect(0, 0, float(width), float(height)));
    } else {
        texture_ = Texture2D::createWithImage(image);
        renderer_ = Sprite::createWithTexture(texture_.get());
        renderer_->setAnchorPoint({0, 0});
        renderer_->setPosition(0, 0);
        // The sprite isn't a child, so a new one is handed the view's current opacity and colour
        // here; later changes reach it through the two updateDisplayed overrides.
        renderer_->updateDisplayedOpacity(getDisplayedOpacity());
        renderer_->updateDisplayedColor(getDisplayedColor());
    }
    renderer_->setContentSize(contentSize_);
    markSceneDirty();
}

void WebView::draw(RenderQueue& queue, const AffineTransform& worldTransform) {
    // The sprite can outlive its page: finishLoading drops page_ but not renderer_, and without an
    // engine nothing replaces it.
    if (renderer_ && page_ != nullptr) {
        renderer_->visit(queue, worldTransform, true);
    } else if (!backgroundTransparent_) {
        ground_->visit(queue, worldTransform, true);
    }
}

void WebView::updateDisplayedOpacity(uint8_t parentOpacity) {
    Widget::updateDisplayedOpacity(parentOpacity);
    ground_->updateDisplayedOpacity(getDisplayedOpacity());
    if (renderer_) {
        renderer_->updateDisplayedOpacity(getDisplayedOpacity());
    }
}

void WebView::updateDisplayedColor(const Color3B& parentColor) {
    Widget::updateDisplayedColor(parentColor);
    ground_->updateDisplayedColor(getDisplayedColor());
    if (renderer_) {
        renderer_->updateDisplayedColor(getDisplayedColor());
    }
}

// --- touches and the wheel ----------------------------------------------------------------

bool WebView::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) {
        return false;
    }
    touchStart_ = touch->getLocation();
    // Scrolling is worked out from the start of the touch, not the last move, so clamping at an
    // end adds up no error: from 100, 40 points up gives 140, and back at the start it is 100
    // again.
    scrollAtTouchStart_ = scrollY_;
    dragging_ = false;
    return true;
}

void WebView::onTouchMoved(Touch* touch, Event* event) {
    const RefPtr<WebView> self(this);
    Widget::onTouchMoved(touch, event);
    const float moved = touch->getLocation().y - touchStart_.y;
    // Only vertical movement counts. Once set, the flag stays until the next touch begins, so
    // returning to the start doesn't turn a drag into a tap.
    if (!dragging_ && std::abs(moved) > kDragThresholdPoints) {
        dragging_ = true;
    }
    if (dragging_) {
        // The page follows the finger: up the screen shows what lies further down.
        setScrollY(scrollAtTouchStart_ + moved);
    }
}

std::string WebView::linkAt(Vec2 worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    if (page_ == nullptr || local.x < 0 || local.y < 0 || local.x >= contentSize_.width ||
        local.y >= contentSize_.height) {
        return {};
    }
    const Vec2 at = toPage(local);
    return page_->linkAt(int(std::floor(at.x)), int(std::floor(at.y)));
}

void WebView::onTouchEnded(Touch* touch, Event* event) {
    const RefPtr<WebView> self(this);
    Widget::onTouchEnded(touch, event);
    // The callbacks run by Widget::onTouchEnded may have removed the view; then no link is
    // followed.
    if (dragging_ || getParent() == nullptr) {
        return;
    }
    const std::string link = linkAt(touch->getLocation());
    if (!link.empty()) {
        simulateNavigation(link);
    }
}

void WebView::onMouseScroll(Vec2 /*location*/, float notches) {
    // Positive notches go towards the top: from 200, one notch gives 200 - 96 = 104.
    setScrollY(scrollY_ - notches * kWheelStepPoints);
}

// --- copies -----------------------------------------------------------------------------------

RefPtr<Widget> WebView::createCloneInstance() const {
    return WebView::create();
}

void WebView::copySpecialProperties(const Widget& model) {
    // The URL and page aren't copied, so a clone shows no page until its own loadURL. With no page
    // to lay out or paint, the fields are set without their setters.
    if (const auto* view = dynamic_cast<const WebView*>(&model)) {
        scheme_ = view->scheme_;
        jsCallback_ = view->jsCallback_;
        didFinishLoading_ = view->didFinishLoading_;
        didFailLoading_ = view->didFailLoading_;
        scalesPageToFit_ = view->scalesPageToFit_;
        backgroundTransparent_ = view->backgroundTransparent_;
    }
}

}  // namespace engine
