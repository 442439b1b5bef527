/*
 * Turns each audio call into an Event on one list, which keeps the order across different kinds of
 * call. Everything passes through record(), which also tells the observer. Pausing only sets a
 * flag; plays asked for meanwhile still get an id.
 */
#include "engine/backend/headless/HeadlessAudio.h"

#include "engine/services/FileUtils.h"

namespace engine {

void HeadlessAudio::preload(const std::string& path, std::function<void(bool)> done) {
    record(Call::Preload, path);
    done(FileUtils::getInstance()->isFileExist(path));
}

int HeadlessAudio::play2d(const std::string& path, bool loop, float volume) {
    // A missing file uses up no id: from a fresh start, found, missing, found gives 1, -1, 2.
    const int playId = FileUtils::getInstance()->isFileExist(path) ? nextPlayId_++ : -1;
    record(Call::Play, path, loop, volume, playId);
    return playId;
}

void HeadlessAudio::pauseAll() {
    paused_ = true;
    record(Call::PauseAll);
}

void HeadlessAudio::resumeAll() {
    paused_ = false;
    record(Call::ResumeAll);
}

void HeadlessAudio::stopAll() {
    record(Call::StopAll);
}

void HeadlessAudio::end() {
    paused_ = false;
    record(Call::End);
}

void HeadlessAudio::record(Call call, const std::string& path, bool loop, float volume,
                           int playId) {
    events_.push_back({call, path, loop, volume, playId});
    if (observer_) {
        // The reference points into events_, so it goes stale once the list grows or is cleared.
        observer_(events_.back());
    }
}

std::vector<std::string> HeadlessAudio::playedPaths() const {
    std::vector<std::string> paths;
    for (const Event& event : events_) {
        if (event.call == Call::Play && event.playId >= 0) {
            paths.push_back(event.path);
        }
    }
    return paths;
}

}  // namespace engine
