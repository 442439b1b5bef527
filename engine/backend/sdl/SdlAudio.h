#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/services/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

// Sound effects through SDL_mixer. Files (WAV, MP3, OGG ...) are decoded
// whole on preload or first play and kept until end(); each play takes a
// mixer channel, so plays of one effect overlap (channels are added when all
// are busy). The device opens on first use; if it cannot, nothing plays and
// every play gives -1 (no new attempt until end()). Play ids count up from 0
// and are never reused.
//
// Given a way to post work to the main thread (setMainThreadPoster), preloads
// open the device and decode on a loader thread of this class, and their
// `done` callbacks run on the main thread through the poster; a play of an
// effect still loading waits for it. Without a poster everything happens at
// once on the caller's thread. Every public call is for the main thread;
// end() (and the destructor) waits for the loader.
class SdlAudio : public AudioBackend {
  public:
    using Poster = std::function<void(std::function<void()>)>;

    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Any thread may call the poster; what it is given must run on the main thread.
    void setMainThreadPoster(Poster poster) { poster_ = std::move(poster); }

    void preload(const std::string& path, std::function<void(bool)> done) override;
    int play2d(const std::string& path, bool loop, float volume) override;
    void pauseAll() override;
    void resumeAll() override;
    void stopAll() override;
    void end() override;
    // For a process about to exit: silences and frees every effect like end(),
    // but leaves the device open for the exit to close. Closing it waits for
    // its last buffers to play out (SDL waits two), which nobody would hear.
    // Nothing plays after this; end() then has nothing left to do.
    void endAtExit();

    // For tests and the curious: channels playing now, and those paused.
    int playingCount() const;
    int pausedCount() const;
    // SDL_mixer's reason for the last failure ("" when none).
    const std::string& lastError() const { return lastError_; }

  private:
    enum class DeviceState : uint8_t { Unknown, Open, Failed };
    // An effect the loader decoded (null with the reason when it could not).
    struct Loaded {
        std::string path;
        Mix_Chunk* chunk = nullptr;
        std::string error;
    };
    struct Loader;

    bool openDevice();
    Mix_Chunk* load(const std::string& path);
    void startLoading(const std::string& path);
    void takeLoaded(bool wait);
    void stopLoader();
    void freeEffects();
    static int freeChannel();

    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    Poster poster_;
    std::shared_ptr<Loader> loader_;
    // Preloads not answered yet, by path.
    std::unordered_map<std::string, std::vector<std::function<void(bool)>>> answers_;
    bool open_ = false;
    bool deviceFailed_ = false;  // tried once; end() allows another try
    bool leftToExit_ = false;    // endAtExit: the device stays open, and unused
    bool paused_ = false;
    int nextPlayId_ = 0;
    std::string lastError_;
};

}  // namespace engine
