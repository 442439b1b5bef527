#pragma once

#include <string>
#include <unordered_map>

#include "engine/services/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

// Sound effects through SDL_mixer. Files (WAV, MP3, OGG ...) are decoded
// whole on preload or first play and kept until end(); each play takes a
// mixer channel, so plays of one effect overlap (channels are added when all
// are busy). The device opens on first use; if it cannot, nothing plays and
// every play gives -1 (no new attempt until end()). Play ids count up from 0 and are never reused.
// Main thread only.
class SdlAudio : public AudioBackend {
  public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void preload(const std::string& path, std::function<void(bool)> done) override;
    int play2d(const std::string& path, bool loop, float volume) override;
    void pauseAll() override;
    void resumeAll() override;
    void stopAll() override;
    void end() override;

    // For tests and the curious: channels playing now, and those paused.
    int playingCount() const;
    int pausedCount() const;
    // SDL_mixer's reason for the last failure ("" when none).
    const std::string& lastError() const { return lastError_; }

  private:
    bool openDevice();
    Mix_Chunk* load(const std::string& path);
    static int freeChannel();

    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    bool open_ = false;
    bool deviceFailed_ = false;  // tried once; end() allows another try
    bool paused_ = false;
    int nextPlayId_ = 0;
    std::string lastError_;
};

}  // namespace engine
