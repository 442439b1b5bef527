/*
 * Answers the game's calls to the Java helper class on the desktop. The constructor fills a table
 * of handlers through addMethods, and callStaticMethod looks each call up there and runs the
 * handler found. The handlers open URLs, show an overlay, write to standard error, or keep login,
 * consent and data-request state in store_. Login and reward results go back through the game's
 * own handle functions, not through the return value.
 */
#include "platform/desktop/DesktopJavaLayer.h"

#include <cstdio>
#include <ctime>
#include <random>

#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/services/Platform.h"
#include "game/app/PlatformBridge.h"
#include "game/app/PlatformCallbacks.h"
#include "platform/desktop/MailtoUrl.h"
#include "platform/desktop/RewardVideoOverlay.h"

namespace {

using engine::JavaValue;

constexpr const char* kVoidNoArgs = "()V";
constexpr const char* kVoidText = "(Ljava/lang/String;)V";

void say(const std::string& message) {
    std::fprintf(stderr, "combwork: %s\n", message.c_str());
}

// 128 random bits as hex: an id no other player's local login will share.
std::string newPlayerId() {
    std::random_device entropy;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id = "desktop-";
    for (int word = 0; word < 4; ++word) {
        const uint32_t bits = entropy();
        for (int nibble = 0; nibble < 8; ++nibble) {
            // Lowest four bits first: 0x1234ABCD adds "dcba4321". Four words of eight digits after
            // the eight-character prefix make 40 characters.
            id += kHex[(bits >> (4 * nibble)) & 0xF];
        }
    }
    return id;
}

std::string utcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The format gives 20 characters for a four-digit year, so the text and its terminating zero
    // fit.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// On the screen that runs, unless one already plays there.
void showRewardVideo() {
    engine::Scene* screen = engine::Director::getInstance()->getRunningScene();
    if (screen == nullptr || screen->getChildByName("reward_video") != nullptr) {
        return;
    }
    auto overlay = RewardVideoOverlay::create([] { handleRewardVideoSuccess(); });
    if (overlay) {
        screen->addChild(overlay, RewardVideoOverlay::kZOrder);
    }
}

void openUrl(const std::string& url) {
    // An option left empty, such as the store page, makes the call do nothing.
    if (!url.empty()) {
        engine::platform().openURL(url);
    }
}

}  // namespace

// The path is built from options_ and not from the parameter, which has been moved from; so
// options_ must be declared before store_.
DesktopJavaLayer::DesktopJavaLayer(Options options)
    : options_(std::move(options)), store_(options_.dataDir + "/" + StandInStore::kFileName) {
    addMethods();
}

JavaValue DesktopJavaLayer::callStaticMethod(const std::string& className,
                                             const std::string& methodName,
                                             const std::string& signature,
                                             const std::vector<JavaValue>& args) {
    const auto found = methods_.find(methodName);
    // Class, name and signature must all match, as in JNI. The table is keyed by name alone, so it
    // holds one signature for each name.
    if (className != kJniHelperClass || found == methods_.end() ||
        signature != found->second.signature) {
        // The full name is the key, so a missing method is reported once, however often the game
        // calls it.
        tellOnce(className + "." + methodName + signature,
                 "the desktop has no " + className + "." + methodName + signature);
        return {};
    }
    return found->second.method(args);
}

void DesktopJavaLayer::addMethods() {
    auto none = [](const std::vector<JavaValue>&) { return JavaValue(); };
    // Captured by copy in the handlers below, which outlive this function. A missing argument
    // counts as "".
    auto text = [](const std::vector<JavaValue>& args) {
        return args.empty() ? std::string() : args.front().asString();
    };
    methods_ = {
        // A desktop player is not tracked.
        {"trackEvent", {"(Ljava/lang/String;Ljava/lang/String;I)V", none}},
        {"rateApp",
         {kVoidNoArgs,
          [this](const std::vector<JavaValue>&) {
              openUrl(options_.storePageUrl);
              return JavaValue();
          }}},
        {"shareApp",
         {kVoidText,
          [this, text](const std::vector<JavaValue>& args) {
              openUrl(mailtoUrl("", "Combwork", text(args) + "\n" + options_.storePageUrl));
              return JavaValue();
          }}},
        {"supportMail",
         {kVoidText,
          [this, text](const std::vector<JavaValue>& args) {
              openUrl(
                  mailtoUrl(options_.supportEmail, "Combwork " + options_.appVersion, text(args)));
              return JavaValue();
          }}},
        {"showBannerAd",
         {kVoidNoArgs,
          [this](const std::vector<JavaValue>&) {
              tellOnce("banner", "banner ads are not shown on the desktop");
              return JavaValue();
          }}},
        {"hideBannerAd", {kVoidNoArgs, none}},
        {"showFullscreenAd",
         {kVoidText,
          [this](const std::vector<JavaValue>&) {
              tellOnce("fullscreen", "full-screen ads are not shown on the desktop");
              return JavaValue();
          }}},
        {"showRewardVideo",
         {kVoidText,
          [](const std::vector<JavaValue>&) {
              showRewardVideo();
              return JavaValue();
          }}},
        {"isFbLogined",
         {"()Z",
          [this](const std::vector<JavaValue>&) {
              // Both are needed: logging out sets the flag to 0 but keeps the id, so the next
              // login brings the same player back.
              return JavaValue(store_.get(kLoggedInKey) == "1" &&
                               !store_.get(kPlayerIdKey).empty());
          }}},
        {"fbLogin",
         {kVoidNoArgs,
          [this](const std::vector<JavaValue>&) {
              logIn();
              return JavaValue();
          }}},
        {"fbLogout",
         {kVoidNoArgs,
          [this](const std::vector<JavaValue>&) {
              store(kLoggedInKey, "0");
              return JavaValue();
          }}},
        {"getAppVersion",
         {"()Ljava/lang/String;",
          [this](const std::vector<JavaValue>&) { return JavaValue(options_.appVersion); }}},
        {"notifyConsent",
         {"(I)V",
          [this](const std::vector<JavaValue>& args) {
              // Only 1 counts as consent; a missing argument or another number is recorded as
              // declined.
              const bool accepted = !args.empty() && args.front().asInt() == 1;
              const std::string answer = accepted ? "accepted" : "declined";
              say("the player " + answer + " the terms and the ads consent");
              // Replaces the earlier answer, unlike the data requests, whose times are added to a
              // list.
              store(kConsentKey, answer + " " + utcNow());
              return JavaValue();
          }}},
        {"requestUserData",
         {kVoidNoArgs,
          [this](const std::vector<JavaValue>&) {
              const std::string when = utcNow();
              say("the player asked for their data (" + when + ")");
              const std::string earlier = store_.get(kDataRequestsKey);
              // The times contain no spaces, so a space can separate them.
              store(kDataRequestsKey, earlier.empty() ? when : earlier + " " + when);
              return JavaValue();
          }}},
    };
}

// The answer comes on the next frame, as a login service answers later.
void DesktopJavaLayer::logIn() {
    std::string id = store_.get(kPlayerIdKey);
    if (id.empty()) {
        id = newPlayerId();
        // The id is written before the flag, so that a stop between the two writes leaves no
        // logged-in flag without a player.
        store(kPlayerIdKey, id);
    }
    store(kLoggedInKey, "1");
    // The id is captured by value because logIn has returned by the time the callback runs.
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [id] { handleFBLoginSuccess(id); });
}

void DesktopJavaLayer::tellOnce(const std::string& what, const std::string& message) {
    if (told_.insert(what).second) {
        say(message);
    }
}

void DesktopJavaLayer::store(const std::string& key, const std::string& value) {
    // A failed write is reported once and the caller goes on, so a login is still answered.
    if (!store_.set(key, value)) {
        tellOnce("store", "cannot write " + options_.dataDir + "/" + StandInStore::kFileName);
    }
}
