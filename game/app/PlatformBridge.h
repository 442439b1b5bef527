#pragma once

#include <string>

// Calls into the application's Java layer (class "com/quillfengames/favohummle/JNIHelper").
// Each goes through the engine's static-Java-method facility; a missing method
// makes the call a no-op (false / empty text). The bridge sits above the game's
// services: it reads their state for its gating and texts, and they reach it
// only through the PlatformPort it installs. The callbacks the Java layer makes
// in return are in PlatformCallbacks.h. Main thread only.

inline constexpr const char* kJniHelperClass = "com/quillfengames/favohummle/JNIHelper";

void PCTrackEvent(const std::string& eventName, const std::string& eventParams, int target);
void PCRateApp();
void PCShare(const std::string& source);
void PCSupportMail();
void PCShowBannerAd();
void PCHideBannerAd();
void PCShowFullscreenAd(const std::string& placement);
void PCShowRewardVideo(const std::string& placement);
bool PCIsFBLogined();
void PCFBLogin();
void PCFBLogout();
std::string PCGetAppVersion();
std::string PCGetPlatform();
void PCNotifyConsent(int accepted);
void PCRequestData();

// Makes the PC… calls the game's services' PlatformPort (the application object
// does this at start; tests of single services do it themselves).
void installPlatformBridge();

// The body handed to "supportMail": the frontier stage and the analytics cohort.
std::string supportMailBody(int lastUnlockedLevel, int lastUnlockedStage, int cohort);
