/*
 * Turns the game's platform requests into static calls on one Java class. Each function names a
 * Java method and its JNI signature, and callJava adds the class and forwards the arguments.
 * Services reach some of these functions through the installed port, while other code calls them
 * directly. Ad requests are first checked against game state and parameters.
 */
#include "game/app/PlatformBridge.h"

#include <vector>

#include "engine/services/JavaBridge.h"
#include "game/app/DDNAManager.h"
#include "game/app/GameManager.h"
#include "game/app/PlatformPort.h"
#include "game/content/LevelManager.h"
#include "game/services/LocalizationManager.h"

namespace {

using engine::JavaValue;

// The signature must agree with the Java method and with the order and types in args: "(I)V" takes
// one int and returns nothing, "()Z" returns a boolean.
JavaValue callJava(const char* method, const char* signature, std::vector<JavaValue> args = {}) {
    return engine::javaBridge().callStaticMethod(kJniHelperClass, method, signature, args);
}

// What the services ask for, answered by the PC… calls with their gating.
class BridgePort : public PlatformPort {
  public:
    // Forwarding to the PC functions keeps their checks in force for services too: a banner asked
    // for through the port still passes the tutorial test.
    void trackEvent(const std::string& eventName, const std::string& eventParams,
                    int target) override {
        PCTrackEvent(eventName, eventParams, target);
    }
    void showBannerAd() override { PCShowBannerAd(); }
    bool isFBLogined() override { return PCIsFBLogined(); }
    std::string getAppVersion() override { return PCGetAppVersion(); }
    std::string getPlatform() override { return PCGetPlatform(); }
};

}  // namespace

void installPlatformBridge() {
    // The port is static because only its address is handed over, and it must outlive every later
    // use. Installing again passes the same object.
    static BridgePort port;
    setPlatformPort(&port);
}

void PCTrackEvent(const std::string& eventName, const std::string& eventParams, int target) {
    callJava("trackEvent", "(Ljava/lang/String;Ljava/lang/String;I)V",
             {JavaValue(eventName), JavaValue(eventParams), JavaValue(target)});
}

void PCRateApp() {
    callJava("rateApp", "()V");
}

// The source tag is only for our own bookkeeping; the Java side takes the text alone.
void PCShare(const std::string& /*source*/) {
    callJava("shareApp", "(Ljava/lang/String;)V",
             {JavaValue(LocalizationManager::create()->getLocalizedString("kShareText", false))});
}

// Level and stage count from zero inside the game and from one in the mail: level 0, stage 4,
// cohort 7 gives "INDEX: 1-5" and then "DDNA COHORT: 7".
std::string supportMailBody(int lastUnlockedLevel, int lastUnlockedStage, int cohort) {
    return "INDEX: " + std::to_string(lastUnlockedLevel + 1) + "-" +
           std::to_string(lastUnlockedStage + 1) + "\nDDNA COHORT: " + std::to_string(cohort) +
           "\n";
}

void PCSupportMail() {
    LevelManager* levels = LevelManager::getInstance();
    const std::string body =
        supportMailBody(levels->getLastUnlockedLevel(), levels->getLastUnlockedStage(),
                        GameManager::getInstance()->getCohortNumber());
    // Reading the cohort for the body draws and saves one if the player has none yet.
    callJava("supportMail", "(Ljava/lang/String;)V", {JavaValue(body)});
}

void PCShowBannerAd() {
    // Requests made before the tutorials are done are dropped, not queued; setTutorialCompleted
    // asks again once the flag is set.
    if (GameManager::getInstance()->isTutorialsCompleted() &&
        !DDNAManager::create()->getGameParamBool("suppressBanners")) {
        callJava("showBannerAd", "()V");
    }
}

void PCHideBannerAd() {
    callJava("hideBannerAd", "()V");
}

void PCShowFullscreenAd(const std::string& placement) {
    // Unlike banners, full-screen ads do not wait for the tutorials.
    if (!DDNAManager::create()->getGameParamBool("suppressInterstitials")) {
        callJava("showFullscreenAd", "(Ljava/lang/String;)V", {JavaValue(placement)});
    }
}

void PCShowRewardVideo(const std::string& placement) {
    callJava("showRewardVideo", "(Ljava/lang/String;)V", {JavaValue(placement)});
}

bool PCIsFBLogined() {
    return callJava("isFbLogined", "()Z").asBool();
}

void PCFBLogin() {
    callJava("fbLogin", "()V");
}

void PCFBLogout() {
    callJava("fbLogout", "()V");
}

std::string PCGetAppVersion() {
    return callJava("getAppVersion", "()Ljava/lang/String;").asString();
}

std::string PCGetPlatform() {
    // A constant answer that makes no Java call.
    return "ANDROID";
}

void PCNotifyConsent(int accepted) {
    callJava("notifyConsent", "(I)V", {JavaValue(accepted)});
}

void PCRequestData() {
    callJava("requestUserData", "()V");
}
