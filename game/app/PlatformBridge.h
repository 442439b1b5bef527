#pragma once

#include <string>

// Calls into the application's Java layer (class "com/quillfengames/favohummle/JNIHelper").
// Each goes through the engine's static-Java-method facility; a missing method
// makes the call a no-op (false / empty text).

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

// The body handed to "supportMail": the frontier stage and the analytics cohort.
std::string supportMailBody(int lastUnlockedLevel, int lastUnlockedStage, int cohort);
