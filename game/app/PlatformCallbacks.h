#pragma once

#include <string>

// What the Java layer reports back: a reward video watched to the end, coins it
// grants, the banner's size, a social login, a request to show the consent
// screen. Each handler changes the game's state, announces what changed and
// tracks its analytics events. None checks its arguments (0 coins do nothing,
// negative ones are taken away).
//
// Main thread only: the handlers change settings, announce notifications and
// replace scenes without locks. Whoever delivers them from another thread (the
// JNI exports) first moves them onto the main thread.

// Pays the saved reward video's coins (announced by the screen that animates
// them), then "notif_12" for a doubled stage reward or "notif_11" otherwise.
void handleRewardVideoSuccess();
void handleRewardCoins(int coins);
// Width and height in screen pixels as the Java layer measures them; (0, 0) is no banner.
void handleBannerAdLoaded(int width, int height);
void handleFBLoginSuccess(const std::string& fbId);
// Opens the consent screen now, or once the splash has finished.
void handlePromptConsent();
