#include "engine/ui/WebView.h"

namespace engine {
namespace {

const char* const kLoadKey = "webview.load";

}  // namespace

RefPtr<WebView> WebView::create() {
    auto view = RefPtr<WebView>::adopt(new WebView());
    return view->init() ? view : nullptr;
}

void WebView::loadURL(const std::string& url) {
    url_ = url;
    loading_ = true;
    // A keyed timer of the view: it dies with the view and waits while it is paused.
    scheduleOnce([this](float) { finishLoading(); }, 0.0f, kLoadKey);
}

void WebView::finishLoading() {
    loading_ = false;
    const RefPtr<WebView> self(this);
    if (didFinishLoading_) {
        didFinishLoading_(this, url_);
    }
}

bool WebView::isInterfaceURL(const std::string& url) const {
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

RefPtr<Widget> WebView::createCloneInstance() const {
    return WebView::create();
}

void WebView::copySpecialProperties(const Widget& model) {
    if (const auto* view = dynamic_cast<const WebView*>(&model)) {
        scheme_ = view->scheme_;
        jsCallback_ = view->jsCallback_;
        didFinishLoading_ = view->didFinishLoading_;
        scalesPageToFit_ = view->scalesPageToFit_;
        backgroundTransparent_ = view->backgroundTransparent_;
    }
}

}  // namespace engine
