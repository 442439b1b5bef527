#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/services/AudioBackend.h"

namespace engine {

// Audio that makes no sound but writes down everything asked of it, so tests
// can check which effects played. A file counts as playable when FileUtils
// finds it. Preloads answer at once.
class HeadlessAudio : public AudioBackend {
  public:
    enum class Call { Preload, Play, PauseAll, ResumeAll, StopAll, End };

    struct Event {
        Call call;
        std::string path;  // Preload and Play only
        bool loop = false;
        float volume = 0.0f;
        int playId = -1;  // Play only: the id handed back, -1 when the file is missing
    };

    void preload(const std::string& path, std::function<void(bool)> done) override;
    int play2d(const std::string& path, bool loop, float volume) override;
    void pauseAll() override;
    void resumeAll() override;
    void stopAll() override;
    void end() override;

    const std::vector<Event>& events() const { return events_; }
    // Paths of the plays that started, in order.
    std::vector<std::string> playedPaths() const;
    bool isPaused() const { return paused_; }
    void clear() { events_.clear(); }
    // Told of each event as it is recorded (a test looking at the moment of a call).
    void setObserver(std::function<void(const Event&)> observer) {
        observer_ = std::move(observer);
    }

  private:
    void record(Call call, const std::string& path = {}, bool loop = false, float volume = 0.0f,
                int playId = -1);

    std::vector<Event> events_;
    std::function<void(const Event&)> observer_;
    int nextPlayId_ = 1;
    bool paused_ = false;
};

}  // namespace engine
