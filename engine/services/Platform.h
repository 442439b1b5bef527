#pragma once

#include <memory>
#include <string>

namespace engine {

// What the game asks of the device outside the scene graph: its language, a
// native message box, and the system browser. Each backend brings its own;
// tests put a recorder. Main thread only.
class Platform {
  public:
    virtual ~Platform() = default;

    // Two-letter lower-case code such as "en" or "es".
    virtual std::string currentLanguageCode() = 0;
    // Shows the message; does not wait for the player to close it.
    virtual void messageBox(const std::string& message, const std::string& title) = 0;
    // Opens the page in the system browser; false when that is not possible.
    virtual bool openURL(const std::string& url) = 0;
};

// The platform in use: the one set last, or a ConsolePlatform.
Platform& platform();
// Takes ownership; nullptr goes back to the ConsolePlatform.
void setPlatform(std::unique_ptr<Platform> platform);

}  // namespace engine
