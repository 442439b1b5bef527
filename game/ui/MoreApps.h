#pragma once

#include <string>

#include "engine/ui/WebView.h"
#include "game/ui/BaseScene.h"

// The maker's more-apps web page over the whole screen, on the screen's popup
// overlay (which owns it and stays transparent). The page talks back through
// its URL scheme: "<scheme>:back" closes it, "<scheme>:<url>" opens a store or
// web page with the system's URL opener. Only web and store links are opened;
// anything else a page hands over is ignored.
class MoreApps : public engine::WebView, public BackKeyDismissable {
  public:
    static engine::RefPtr<MoreApps> create(BaseScene* scene);
    ~MoreApps() override;
    const char* getTypeName() const override { return "MoreApps"; }

    void show();
    void hide();
    void dismissByBackKey() override { hide(); }

    // The page's address on the configured more-apps site.
    static std::string pageURL();
    // Whether the system may be asked to open this link from the page.
    static bool isOpenableLink(const std::string& url);

    static constexpr const char* kAppId = "com.quillfengames.favohummle";

  protected:
    MoreApps() = default;
    using engine::WebView::init;
    bool init(BaseScene* screen);

  private:
    void onPageMessage(const std::string& url);

    BaseScene* scene = nullptr;
    engine::Size visibleSize;
};
