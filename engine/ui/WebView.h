#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

// An embedded web page. The core keeps what the game asks of it (the page to
// show, the JavaScript-interface scheme, the callbacks, fitting and
// transparency); a backend decides how to present it. Without one (headless),
// a load completes on the next frame while the view is running, and
// simulateNavigation plays what a page does when the player follows a link.
//
// Navigation rule: a URL that starts with the interface scheme and a colon
// ("myscheme:back") is not loaded; it goes to the JavaScript callback. Any
// other URL loads, and the did-finish callback reports it.
class WebView : public Widget {
  public:
    using Callback = std::function<void(WebView* sender, const std::string& url)>;

    static RefPtr<WebView> create();
    const char* getTypeName() const override { return "WebView"; }

    void loadURL(const std::string& url);
    // The page last asked for.
    const std::string& getURL() const { return url_; }
    bool isLoading() const { return loading_; }

    void setJavascriptInterfaceScheme(const std::string& scheme) { scheme_ = scheme; }
    const std::string& getJavascriptInterfaceScheme() const { return scheme_; }
    void setOnJSCallback(Callback callback) { jsCallback_ = std::move(callback); }
    void setOnDidFinishLoading(Callback callback) { didFinishLoading_ = std::move(callback); }

    void setScalesPageToFit(bool scales) { scalesPageToFit_ = scales; }
    bool isScalesPageToFit() const { return scalesPageToFit_; }
    void setBackgroundTransparent(bool transparent) { backgroundTransparent_ = transparent; }
    bool isBackgroundTransparent() const { return backgroundTransparent_; }

    // The shown page navigates to `url` (a link followed, a script's request).
    void simulateNavigation(const std::string& url);
    // Whether `url` belongs to the JavaScript interface rather than the web.
    bool isInterfaceURL(const std::string& url) const;

  protected:
    WebView() = default;

    RefPtr<Widget> createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;

  private:
    void finishLoading();

    std::string url_;
    std::string scheme_;
    Callback jsCallback_;
    Callback didFinishLoading_;
    bool loading_ = false;
    bool scalesPageToFit_ = false;
    bool backgroundTransparent_ = false;
};

}  // namespace engine
