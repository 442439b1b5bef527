#pragma once

#include <string>

// The web pages the game shows, as our reference server serves them: the two
// consent pages ("/license", "/ad_consent", shown small and transparent inside
// the consent screen), the more-apps page ("/index1.html?app=ID", the whole
// screen) and the two legal pages the home screen opens in the browser. Plain
// HTML with inline styles: the game's web view fetches nothing else and runs no
// scripts. Links back into the game use its URL scheme word.

namespace server {

inline constexpr const char* kSchemeWord = "combwork";

std::string termsPage();
std::string adConsentPage();
// Our other games, without the one whose application id is `appId` (any text:
// it is only compared, never written into the page).
std::string moreAppsPage(const std::string& appId);
std::string privacyPolicyPage();
std::string licenseAgreementPage();

}  // namespace server
