/*
 * Keeps one process-wide pointer to the installed port and swaps in a do-nothing object when it is
 * null, so callers get a usable reference either way.
 */
#include "game/app/PlatformPort.h"

namespace {

// Where no bridge is installed the Java layer is absent.
class AbsentPlatformPort : public PlatformPort {
  public:
    void trackEvent(const std::string& /*eventName*/, const std::string& /*eventParams*/,
                    int /*target*/) override {}
    void showBannerAd() override {}
    bool isFBLogined() override { return false; }
    std::string getAppVersion() override { return {}; }
    std::string getPlatform() override { return {}; }
};

// Returning a reference lets the getter and the setter share one slot, which is created on first
// use.
PlatformPort*& currentPort() {
    static PlatformPort* port = nullptr;
    return port;
}

}  // namespace

PlatformPort& platformPort() {
    static AbsentPlatformPort absent;
    PlatformPort* port = currentPort();
    return port != nullptr ? *port : absent;
}

void setPlatformPort(PlatformPort* port) {
    currentPort() = port;
}
