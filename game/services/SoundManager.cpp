/*
 * Plays sound effects through the audio engine, with one instance made on first use. The sound
 * switch lives in the settings store and not in the object, so destroyInstance() does not lose it.
 */
#include "game/services/SoundManager.h"

#include <memory>

#include "engine/services/AudioEngine.h"
#include "engine/services/SettingsStore.h"

namespace {

constexpr const char* kSoundEnabledKey = "sound_enabled";

std::unique_ptr<SoundManager>& instance() {
    static std::unique_ptr<SoundManager> manager;
    return manager;
}

}  // namespace

SoundManager* SoundManager::getInstance() {
    if (!instance()) {
        instance().reset(new SoundManager());
    }
    return instance().get();
}

void SoundManager::destroyInstance() {
    instance().reset();
}

void SoundManager::preloadSounds() {
    for (const char* name : kSoundNames) {
        // The result is ignored, so a file that fails to load does not keep the rest from being
        // tried.
        engine::AudioEngine::preload(soundPath(name), [](bool) {});
    }
}

int SoundManager::playSound(const std::string& name) {
    // The switch is tested only here, at the start of an effect; turning sound off does not stop
    // one already playing.
    if (!isSoundEnabled()) {
        return engine::AudioEngine::INVALID_AUDIO_ID;
    }
    return engine::AudioEngine::play2d(soundPath(name), false, 1.0f);
}

bool SoundManager::isSoundEnabled() const {
    return engine::SettingsStore::getInstance()->getBoolForKey(kSoundEnabledKey, true);
}

void SoundManager::setSoundEnabled(bool enabled) {
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    settings->setBoolForKey(kSoundEnabledKey, enabled);
    settings->flush();
}
