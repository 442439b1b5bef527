/*
 * Appends each message box and URL to its list; a URL is kept even when openURL() answers false.
 */
#include "engine/backend/headless/RecordingPlatform.h"

namespace engine {

void RecordingPlatform::messageBox(const std::string& message, const std::string& title) {
    messageBoxes_.push_back({message, title});
}

bool RecordingPlatform::openURL(const std::string& url) {
    openedURLs_.push_back(url);
    return openURLSucceeds_;
}

}  // namespace engine
