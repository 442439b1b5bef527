#pragma once

#include <functional>
#include <string>

namespace engine {

// What plays sound: SDL_mixer on the desktop, a recorder in tests. The
// AudioEngine facade owns it. Paths are resource names as the game gives them
// ("soundFiles/Hex_Click.mp3"); the backend resolves them through FileUtils.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // Loads the file ahead of its first play; `done` gets whether it loaded.
    virtual void preload(const std::string& path, std::function<void(bool)> done) = 0;
    // Starts the file and returns its play id (never negative), or -1 when the
    // file cannot be played.
    virtual int play2d(const std::string& path, bool loop, float volume) = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual void stopAll() = 0;
    // Stops everything and lets go of what was loaded.
    virtual void end() = 0;
};

}  // namespace engine
