#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/services/JavaBridge.h"
#include "platform/desktop/StandInStore.h"

// The desktop's stand-in for the Android app's Java layer (the class
// JNIHelper): the game calls it through the engine's Java bridge exactly as it
// calls the real one, and it does what a desktop can.
// - Reward videos: a short overlay on the running screen (RewardVideoOverlay)
//   that pays through the game's own callback, handleRewardVideoSuccess.
// - Banners and full-screen ads: none (said once on the log); no banner size
//   is ever reported, so no screen keeps a band free for one.
// - Social login: a random local player id, made once and kept in the data
//   dir, reported through handleFBLoginSuccess on the next frame, so the cloud
//   save can work with it; logging out keeps the id for the next login.
// - Share, rate and support mail: through the system's URL opener (a mailto:
//   link, the store page).
// - The app version is the project's; analytics events go nowhere.
// - Consent answers and data requests are written to the log and stored.
// A method it does not know, or a signature that does not match, does nothing
// and answers nothing, like a method missing from the Java class.
//
// Made and installed by the desktop main; main thread only.
class DesktopJavaLayer : public engine::JavaBridge {
  public:
    struct Options {
        std::string dataDir;
        std::string appVersion;
        std::string storePageUrl;
        std::string supportEmail;
    };

    explicit DesktopJavaLayer(Options options);

    engine::JavaValue callStaticMethod(const std::string& className, const std::string& methodName,
                                       const std::string& signature,
                                       const std::vector<engine::JavaValue>& args) override;

    // Keys of the stand-in's store.
    static constexpr const char* kPlayerIdKey = "player_id";
    static constexpr const char* kLoggedInKey = "logged_in";
    static constexpr const char* kConsentKey = "consent";
    static constexpr const char* kDataRequestsKey = "data_requests";

  private:
    using Method = std::function<engine::JavaValue(const std::vector<engine::JavaValue>&)>;
    struct Entry {
        const char* signature;
        Method method;
    };

    void addMethods();
    void logIn();
    void tellOnce(const std::string& what, const std::string& message);
    void store(const std::string& key, const std::string& value);

    Options options_;
    StandInStore store_;
    std::map<std::string, Entry> methods_;
    std::set<std::string> told_;
};
