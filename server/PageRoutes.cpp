/*
 * Ties the addresses of the web pages to the functions that build them, so that each request gets
 * its HTML built anew and sent as UTF-8.
 */
#include "server/PageRoutes.h"

#include <string>

#include "server/Pages.h"

namespace server {
namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";

httplib::Server::Handler page(std::string (*make)()) {
    return [make](const httplib::Request&, httplib::Response& response) {
        response.set_content(make(), kHtml);
    };
}

}  // namespace

void addPageRoutes(httplib::Server& routes) {
    routes.Get("/license", page(&termsPage));
    routes.Get("/ad_consent", page(&adConsentPage));
    routes.Get("/privacy_policy.php", page(&privacyPolicyPage));
    routes.Get("/license-agreement.php", page(&licenseAgreementPage));
    // Without an `app` parameter the value is empty, which matches no game, so the page then lists
    // all four.
    routes.Get("/index1.html", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(moreAppsPage(request.get_param_value("app")), kHtml);
    });
}

}  // namespace server
