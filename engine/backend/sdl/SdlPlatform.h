#pragma once

#include "engine/services/ConsolePlatform.h"

struct SDL_Window;

namespace engine {

// The desktop's platform services. The language comes from the desktop
// locale (LC_ALL, LC_MESSAGES, LANG: "es_ES.UTF-8" → "es"), as on the console.
// Message boxes always go to stderr, and are also shown as SDL's native box
// when the platform is interactive and a display is there (the box is modal:
// the game waits until it is closed). URLs open in the desktop's browser
// through SDL_OpenURL, which starts the handler without a shell.
class SdlPlatform : public ConsolePlatform {
  public:
    // `interactive` false (scripted runs) never opens a box that would wait for a person.
    explicit SdlPlatform(bool interactive) : interactive_(interactive) {}

    // The window the boxes belong to (may stay null).
    void setParentWindow(SDL_Window* window) { parent_ = window; }

    void messageBox(const std::string& message, const std::string& title) override;
    bool openURL(const std::string& url) override;

  private:
    bool interactive_;
    SDL_Window* parent_ = nullptr;
};

}  // namespace engine
