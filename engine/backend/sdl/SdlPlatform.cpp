/*
 * Extends the console platform with SDL's message box and URL opening.
 */
#include "engine/backend/sdl/SdlPlatform.h"

#include <SDL.h>

namespace engine {

namespace {

bool hasDisplay() {
    // Video is checked first, as SDL can count displays only once it is initialised.
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetNumVideoDisplays() > 0;
}

}  // namespace

void SdlPlatform::messageBox(const std::string& message, const std::string& title) {
    // Written first, because the box blocks until it is closed.
    ConsolePlatform::messageBox(message, title);
    if (interactive_ && hasDisplay()) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(),
                                 parent_);
    }
}

bool SdlPlatform::openURL(const std::string& url) {
    return !url.empty() && SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace engine
