#pragma once

#include <string>

// What the game's services ask of the platform: an analytics event, the banner
// ad once the tutorial is over, and the social login and app identity the cloud
// save reports. The services talk to this interface so that they never depend
// on the bridge to the Java layer; the bridge (PlatformBridge.h) implements it
// on its PC… calls, with their gating, and depends on the services instead.
// Until the bridge is installed every call does nothing and answers false or
// the empty text, as a missing Java method does. Main thread only.
class PlatformPort {
  public:
    virtual ~PlatformPort() = default;

    virtual void trackEvent(const std::string& eventName, const std::string& eventParams,
                            int target) = 0;
    virtual void showBannerAd() = 0;
    virtual bool isFBLogined() = 0;
    virtual std::string getAppVersion() = 0;
    virtual std::string getPlatform() = 0;
};

// The port in use: the one set last, or one that does nothing.
PlatformPort& platformPort();
// Not owned; it must outlive its use. nullptr goes back to the port that does nothing.
void setPlatformPort(PlatformPort* port);
