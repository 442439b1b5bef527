/*
 * Registers the two POST handlers that connect HTTP requests to the JSON parsing and the storage.
 * Each one checks the credentials, then parses the body, then calls storage, and returns at the
 * first step that fails, so storage sees only authorised and valid requests. Exceptions are not
 * caught here and pass to the HTTP server's exception handling.
 */
#include "server/CloudSaveRoutes.h"

#include <string>

#include "server/CloudSaveJson.h"

namespace server {

namespace {

constexpr const char* kJson = "application/json";

void answer(httplib::Response& response, int status, const std::string& body) {
    response.status = status;
    response.set_header("Cache-Control", "no-store");
    response.set_content(body, kJson);
}

// False (with the 401 answered) unless the request carries the credentials.
bool authorised(const BasicAuth& auth, const httplib::Request& request,
                httplib::Response& response) {
    // An absent header reads as an empty string, which accepts refuses.
    if (auth.accepts(request.get_header_value("Authorization"))) {
        return true;
    }
    // HTTP requires this challenge on a 401. The charset asks clients to encode the name and
    // password as UTF-8, which matters because the digests compare exact bytes.
    response.set_header("WWW-Authenticate", R"(Basic realm="combwork", charset="UTF-8")");
    answer(response, 401, errorReply("missing or wrong credentials"));
    return false;
}

}  // namespace

void addCloudSaveRoutes(httplib::Server& routes, Storage& storage, const BasicAuth& auth) {
    routes.Post("/getData",
                [&storage, &auth](const httplib::Request& request, httplib::Response& response) {
                    if (!authorised(auth, request, response)) {
                        return;
                    }
                    PlayerKey key;
                    std::string error;
                    if (!parseReadBody(request.body, key, error)) {
                        answer(response, 400, errorReply(error));
                        return;
                    }
                    // An unknown player is not an error: the empty optional becomes {} with status
                    // 200.
                    answer(response, 200, progressReply(storage.read(key.appId, key.fbId)));
                });

    routes.Post("/saveData",
                [&storage, &auth](const httplib::Request& request, httplib::Response& response) {
                    if (!authorised(auth, request, response)) {
                        return;
                    }
                    SaveRecord record;
                    std::string error;
                    if (!parseWriteBody(request.body, record, error)) {
                        answer(response, 400, errorReply(error));
                        return;
                    }
                    // Storage itself decides which record is newer, so there is no separate read
                    // here that another request could slip behind.
                    if (storage.write(record) == Storage::WriteOutcome::KeptNewer) {
                        answer(response, 409, errorReply("the stored progress is newer"));
                        return;
                    }
                    answer(response, 200, "{}");
                });
}

}  // namespace server
