#pragma once

#include <string>
#include <vector>

#include "engine/services/Platform.h"

namespace engine {

// The platform of tests: a device language the test chooses, and a record of
// the message boxes shown and the pages opened.
class RecordingPlatform : public Platform {
  public:
    struct MessageBox {
        std::string message;
        std::string title;
        bool operator==(const MessageBox&) const = default;
    };

    std::string currentLanguageCode() override { return languageCode_; }
    void messageBox(const std::string& message, const std::string& title) override;
    bool openURL(const std::string& url) override;

    void setLanguageCode(std::string code) { languageCode_ = std::move(code); }
    // What openURL answers (true unless told otherwise).
    void setOpenURLSucceeds(bool succeeds) { openURLSucceeds_ = succeeds; }

    const std::vector<MessageBox>& messageBoxes() const { return messageBoxes_; }
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }

  private:
    std::string languageCode_ = "en";
    bool openURLSucceeds_ = true;
    std::vector<MessageBox> messageBoxes_;
    std::vector<std::string> openedURLs_;
};

}  // namespace engine
