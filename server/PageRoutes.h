#pragma once

#include <httplib.h>

namespace server {

// The game's web pages (Pages.h) at the addresses the game asks for:
// "/license" and "/ad_consent" (the consent screen), "/index1.html?app=ID"
// (the more-apps page), "/privacy_policy.php" and "/license-agreement.php"
// (the home screen's links). HTML in UTF-8, no caching rules of their own.
void addPageRoutes(httplib::Server& routes);

}  // namespace server
