#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/services/FileUtils.h"

namespace engine {

namespace {

constexpr int kSampleRate = 44100;
constexpr int kChannelsAtStart = 16;
constexpr int kBufferFrames = 1024;

}  // namespace

SdlAudio::~SdlAudio() {
    end();
}

bool SdlAudio::openDevice() {
    if (open_ || deviceFailed_) {
        return open_;
    }
    deviceFailed_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        lastError_ = SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        lastError_ = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannelsAtStart);
    deviceFailed_ = false;
    open_ = true;
    paused_ = false;
    return true;
}

Mix_Chunk* SdlAudio::load(const std::string& path) {
    if (const auto found = chunks_.find(path); found != chunks_.end()) {
        return found->second;
    }
    if (!openDevice()) {
        return nullptr;
    }
    const std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.empty()) {
        lastError_ = "no such file: " + path;
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (chunk == nullptr) {
        lastError_ = Mix_GetError();
        return nullptr;
    }
    chunks_.emplace(path, chunk);
    return chunk;
}

void SdlAudio::preload(const std::string& path, std::function<void(bool)> done) {
    const bool loaded = load(path) != nullptr;
    if (done) {
        done(loaded);
    }
}

// A free channel, adding channels when every one is busy.
int SdlAudio::freeChannel() {
    const int channels = Mix_AllocateChannels(-1);
    for (int channel = 0; channel < channels; ++channel) {
        if (Mix_Playing(channel) == 0) {
            return channel;
        }
    }
    Mix_AllocateChannels(channels * 2);
    return channels;
}

int SdlAudio::play2d(const std::string& path, bool loop, float volume) {
    Mix_Chunk* chunk = load(path);
    if (chunk == nullptr) {
        return -1;
    }
    const int channel = Mix_PlayChannel(freeChannel(), chunk, loop ? -1 : 0);
    if (channel < 0) {
        lastError_ = Mix_GetError();
        return -1;
    }
    const float clamped = std::fmin(std::fmax(volume, 0.0f), 1.0f);
    Mix_Volume(channel, int(std::lround(clamped * MIX_MAX_VOLUME)));
    // A play started while everything is paused waits with the others.
    if (paused_) {
        Mix_Pause(channel);
    }
    return nextPlayId_++;
}

void SdlAudio::pauseAll() {
    if (open_) {
        Mix_Pause(-1);
        paused_ = true;
    }
}

void SdlAudio::resumeAll() {
    if (open_) {
        Mix_Resume(-1);
        paused_ = false;
    }
}

void SdlAudio::stopAll() {
    if (open_) {
        Mix_HaltChannel(-1);
    }
}

void SdlAudio::end() {
    deviceFailed_ = false;
    if (!open_) {
        return;
    }
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_) {
        Mix_FreeChunk(chunk);
    }
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
    paused_ = false;
}

int SdlAudio::playingCount() const {
    return open_ ? Mix_Playing(-1) - Mix_Paused(-1) : 0;
}

int SdlAudio::pausedCount() const {
    return open_ ? Mix_Paused(-1) : 0;
}

}  // namespace engine
