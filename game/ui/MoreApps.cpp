/*
 * Shows a web page on the screen's popup overlay and acts on the messages it sends. init clears
 * the overlay, attaches the view and starts loading while it is still invisible; show then only
 * reveals it. Each message passes through onPageMessage, which strips the scheme word and either
 * closes the page, opens a link or logs a refusal.
 */
#include "game/ui/MoreApps.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "engine/services/Platform.h"
#include "engine/ui/ImageView.h"
#include "game/app/AppConfig.h"
#include "game/scenes/ScreenParts.h"
#include "game/services/SoundManager.h"

namespace {

// Web pages and the platform's store pages. A page must not get the system to
// open files, scripts or other apps.
constexpr std::array<const char*, 3> kOpenableSchemes = {"https", "http", "market"};

// The URL's scheme in lower case; empty when it has none.
std::string schemeOf(const std::string& url) {
    const size_t colon = url.find(':');
    // A scheme begins with a letter and ends at the first colon: "HTTPS:x" gives "https", while
    // ":x", "1a:x" and a text without a colon give an empty string.
    if (colon == std::string::npos || colon == 0 || std::isalpha(uint8_t(url[0])) == 0) {
        return {};
    }
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const auto c = uint8_t(url[i]);
        // Rejects text whose first colon comes later, such as "dir/a:b", where the slash cannot be
        // part of a scheme.
        if (std::isalnum(c) == 0 && c != '+' && c != '-' && c != '.') {
            return {};
        }
        scheme.push_back(char(std::tolower(c)));
    }
    return scheme;
}

}  // namespace

engine::RefPtr<MoreApps> MoreApps::create(BaseScene* scene) {
    auto page = engine::RefPtr<MoreApps>::adopt(new MoreApps());
    return page->init(scene) ? page : nullptr;
}

MoreApps::~MoreApps() = default;

std::string MoreApps::pageURL() {
    return appConfig().moreAppsSiteUrl + "index1.html?app=" + kAppId;
}

bool MoreApps::isOpenableLink(const std::string& url) {
    // schemeOf returns lower case, so the exact comparison also accepts "HTTP". An empty scheme
    // matches no entry and is refused.
    const std::string scheme = schemeOf(url);
    return std::find(kOpenableSchemes.begin(), kOpenableSchemes.end(), scheme) !=
           kOpenableSchemes.end();
}

bool MoreApps::init(BaseScene* screen) {
    if (!WebView::init()) {
        return false;
    }
    scene = screen;
    visibleSize = scene->getVisibleSize();
    setAnchorPoint({0, 0});
    setContentSize(visibleSize);

    engine::ImageView* overlay = scene->getPopupOverlay();
    // Opened from the slide menu, this takes the menu off the overlay.
    overlay->removeAllChildren();
    overlay->setColor(kDarkTextColor);
    overlay->setOpacity(0);
    overlay->addChild(this);

    setJavascriptInterfaceScheme(appConfig().urlSchemeWord);
    loadURL(pageURL());
    setOnJSCallback([this](engine::WebView*, const std::string& url) { onPageMessage(url); });
    setScalesPageToFit(true);
    setPosition(0, 0);
    setVisible(false);
    return true;
}

void MoreApps::show() {
    SoundManager::getInstance()->playSound("Hex_Popup_Open");
    scene->getPopupOverlay()->setTouchEnabled(true);
    setVisible(true);
}

void MoreApps::hide() {
    setVisible(false);
    scene->getPopupOverlay()->setTouchEnabled(false);
    SoundManager::getInstance()->playSound("Hex_Popup_Close");
    // Comes last because the overlay's reference may be the final one; no member may be used after
    // it.
    removeFromParent();
}

void MoreApps::onPageMessage(const std::string& url) {
    // The scheme word and its colon come before the page's message.
    const size_t prefix = getJavascriptInterfaceScheme().size() + 1;
    // Keeps substr from throwing on a short message. With a four-letter word the prefix is 5, so
    // "word:back" leaves "back" and "word:" leaves an empty payload, which is not opened.
    if (url.size() < prefix) {
        return;
    }
    const std::string payload = url.substr(prefix);
    if (payload == "back") {
        hide();
    } else if (isOpenableLink(payload)) {
        engine::platform().openURL(payload);
    } else {
        const std::string scheme = schemeOf(payload);
        std::fprintf(stderr, "W/MoreApps: not opening a link of scheme '%s' from the page\n",
                     scheme.c_str());
    }
}
