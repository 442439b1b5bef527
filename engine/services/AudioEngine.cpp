/*
 * Passes sound calls to the one installed backend and answers in its place when there is none.
 */
#include "engine/services/AudioEngine.h"

namespace engine {

namespace {

// A function-local static is built on first use, so a backend can be set even while other static
// objects are starting up.
std::unique_ptr<AudioBackend>& currentBackend() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}

}  // namespace

void AudioEngine::preload(const std::string& path, std::function<void(bool)> done) {
    // Calling an empty std::function throws, so a callback that does nothing takes its place.
    if (!done) {
        done = [](bool) {};
    }
    if (AudioBackend* backend = getBackend()) {
        backend->preload(path, std::move(done));
    } else {
        // Here the callback runs before preload returns.
        done(false);
    }
}

int AudioEngine::play2d(const std::string& path, bool loop, float volume) {
    AudioBackend* backend = getBackend();
    return backend ? backend->play2d(path, loop, volume) : INVALID_AUDIO_ID;
}

void AudioEngine::pauseAll() {
    if (AudioBackend* backend = getBackend()) {
        backend->pauseAll();
    }
}

void AudioEngine::resumeAll() {
    if (AudioBackend* backend = getBackend()) {
        backend->resumeAll();
    }
}

void AudioEngine::stopAll() {
    if (AudioBackend* backend = getBackend()) {
        backend->stopAll();
    }
}

void AudioEngine::end() {
    if (AudioBackend* backend = getBackend()) {
        backend->end();
    }
}

// Destroys the previous backend, so pointers got from getBackend() must not be kept across this
// call.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    currentBackend() = std::move(backend);
}

AudioBackend* AudioEngine::getBackend() {
    return currentBackend().get();
}

}  // namespace engine
