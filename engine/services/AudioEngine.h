#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/services/AudioBackend.h"

namespace engine {

// The game's way to play sound effects, in front of whichever AudioBackend is
// set. With no backend nothing plays: play2d gives INVALID_AUDIO_ID and
// preloads report failure. Main thread only.
class AudioEngine {
  public:
    static constexpr int INVALID_AUDIO_ID = -1;

    AudioEngine() = delete;

    static void preload(const std::string& path, std::function<void(bool)> done = {});
    // The play id, or INVALID_AUDIO_ID when the file cannot be played.
    static int play2d(const std::string& path, bool loop = false, float volume = 1.0f);
    static void pauseAll();
    static void resumeAll();
    static void stopAll();
    static void end();

    // Takes ownership; nullptr removes the backend.
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend* getBackend();
};

}  // namespace engine
