/*
 * Plays sound effects through SDL_mixer, keeping each decoded file in chunks_ under its path. With
 * a poster_, a loader thread opens the device and decodes; its results wait in Loader::loaded
 * until takeLoaded() moves them into the main thread's own fields and calls the answers owed.
 * Without one, load() does all of that on the spot. open_ and deviceFailed_ are the main thread's
 * copy of the device's state, so methods that depend on them call takeLoaded() first. Shutting
 * down joins the loader before any effect is freed.
 */
#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "engine/services/FileUtils.h"

namespace engine {

namespace {

constexpr int kSampleRate = 44100;
constexpr int kChannelsAtStart = 16;
// Sample frames per mixing buffer: 1024 / 44100 is about 23 ms of sound.
constexpr int kBufferFrames = 1024;

// Opens the device; false with the reason in `error` when it cannot.
bool openMixer(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        error = Mix_GetError();
        // Undoes the steps above in reverse, so a later attempt starts from nothing.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannelsAtStart);
    return true;
}

// A whole file decoded for the open device; null with the reason in `error`.
Mix_Chunk* decodeChunk(const std::vector<uint8_t>& bytes, const std::string& path,
                       std::string& error) {
    // A file that cannot be opened arrives here as no bytes, just as an empty one does.
    if (bytes.empty()) {
        error = "no such file: " + path;
        return nullptr;
    }
    // The final 1 has the mixer close the stream. The chunk holds its own decoded samples, so
    // `bytes` may go once this returns.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (chunk == nullptr) {
        error = Mix_GetError();
    }
    return chunk;
}

}  // namespace

// The loader thread and what it shares with the main thread (all of it
// guarded by the mutex). It opens the device with its first job, unless the
// device is open already.
struct SdlAudio::Loader {
    struct Job {
        std::string path;
        std::string fullPath;  // resolved on the main thread: FileUtils is main-thread only
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> jobs;
    // True while a job is off the queue but not yet in `loaded`; an empty queue alone does not
    // mean the work is done.
    bool busy = false;
    std::vector<Loaded> loaded;
    DeviceState device = DeviceState::Unknown;
    std::string deviceError;
    bool stopping = false;
    std::thread thread;

    // Runs jobs one at a time until told to stop, holding the mutex except while opening, decoding
    // and posting, so the main thread can queue more meanwhile.
    void run(const Poster& poster, const std::function<void()>& deliver) {
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            // Looked at before the queue, so jobs not yet begun are dropped on stopping.
            if (stopping) {
                return;
            }
            const Job job = std::move(jobs.front());
            jobs.pop_front();
            busy = true;
            const DeviceState before = device;
            lock.unlock();
            Loaded result{job.path, nullptr, {}};
            std::string error;
            DeviceState opened = before;
            if (before == DeviceState::Unknown) {
                opened = openMixer(error) ? DeviceState::Open : DeviceState::Failed;
            }
            // With a failed device the job still yields a result, with a null chunk, so that its
            // answers are called.
            if (opened == DeviceState::Open) {
                std::ifstream in(job.fullPath, std::ios::binary);
                const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                                 std::istreambuf_iterator<char>()};
                result.chunk = decodeChunk(bytes, job.path, result.error);
            }
            lock.lock();
            if (before == DeviceState::Unknown) {
                device = opened;
                deviceError = error;
            }
            if (device == DeviceState::Failed) {
                result.error = deviceError;
            }
            // Stored under the same lock that clears `busy`, so a waiter woken by `idle` finds the
            // result already there.
            loaded.push_back(std::move(result));
            busy = false;
            idle.notify_all();
            // takeLoaded() locks this mutex, so posting while holding it could deadlock if the
            // poster ran `deliver` at once.
            lock.unlock();
            poster(deliver);
            lock.lock();
        }
    }
};

SdlAudio::~SdlAudio() {
    end();
}

bool SdlAudio::openDevice() {
    // A failure sticks: no further attempt is made until end() clears it.
    if (open_ || deviceFailed_) {
        return open_;
    }
    deviceFailed_ = !openMixer(lastError_);
    open_ = !deviceFailed_;
    paused_ = false;
    return open_;
}

void SdlAudio::startLoading(const std::string& path) {
    if (!loader_) {
        loader_ = std::make_shared<Loader>();
        // Tells the loader about a device that is already open, which it would otherwise open a
        // second time.
        loader_->device = open_ ? DeviceState::Open : DeviceState::Unknown;
        // A posted delivery can outlive the loader. Once stopLoader() has dropped it the weak
        // pointer is empty, and `this`, perhaps destroyed by then, is not touched.
        auto deliver = [this, alive = std::weak_ptr<Loader>(loader_)] {
            if (alive.lock()) {
                takeLoaded(false);
            }
        };
        loader_->thread = std::thread([loader = loader_.get(), poster = poster_, deliver] {
            loader->run(poster, deliver);
            // SDL keeps per-thread data (its error text) that only its own threads free.
            SDL_TLSCleanup();
        });
    }
    {
        const std::lock_guard lock(loader_->mutex);
        loader_->jobs.push_back({path, FileUtils::getInstance()->fullPathForFilename(path)});
    }
    loader_->wake.notify_one();
}

// Takes over what the loader finished: the device's state, the effects and
// the answers owed. With `wait`, first waits until it has nothing left to do.
void SdlAudio::takeLoaded(bool wait) {
    if (!loader_) {
        return;
    }
    std::vector<Loaded> loaded;
    {
        std::unique_lock lock(loader_->mutex);
        if (wait) {
            loader_->idle.wait(lock, [this] { return loader_->jobs.empty() && !loader_->busy; });
        }
        // Taken out in one swap, so the answers below run without the mutex and may call back into
        // this class.
        loaded.swap(loader_->loaded);
        if (!open_ && !deviceFailed_ && loader_->device != DeviceState::Unknown) {
            open_ = loader_->device == DeviceState::Open;
            deviceFailed_ = !open_;
            paused_ = false;
        }
    }
    for (Loaded& effect : loaded) {
        if (effect.chunk != nullptr) {
            // The chunk already stored stays, since channels may be playing it; the newcomer is
            // freed.
            if (!chunks_.emplace(effect.path, effect.chunk).second) {
                Mix_FreeChunk(effect.chunk);
            }
        } else {
            lastError_ = effect.error;
        }
        const auto waiting = answers_.find(effect.path);
        if (waiting == answers_.end()) {
            continue;
        }
        // Moved out and erased before the calls, because an answer may preload again and change
        // answers_.
        const std::vector<std::function<void(bool)>> answers = std::move(waiting->second);
        answers_.erase(waiting);
        for (const auto& answer : answers) {
            answer(chunks_.contains(effect.path));
        }
    }
}

// The returned chunk still belongs to chunks_ and lasts until freeEffects(). Null means failure.
Mix_Chunk* SdlAudio::load(const std::string& path) {
    takeLoaded(false);
    if (const auto found = chunks_.find(path); found != chunks_.end()) {
        return found->second;
    }
    if (deviceFailed_) {
        return nullptr;
    }
    if (poster_) {
        // An entry in answers_ means a job for this path is already under way, so a second decode
        // is not queued.
        if (!answers_.contains(path)) {
            startLoading(path);
        }
        // Blocks until the loader's whole queue is done, not just this file.
        takeLoaded(true);
        const auto found = chunks_.find(path);
        return found == chunks_.end() ? nullptr : found->second;
    }
    if (!openDevice()) {
        return nullptr;
    }
    const std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
    Mix_Chunk* chunk = decodeChunk(bytes, path, lastError_);
    if (chunk != nullptr) {
        chunks_.emplace(path, chunk);
    }
    return chunk;
}

void SdlAudio::preload(const std::string& path, std::function<void(bool)> done) {
    if (!poster_) {
        const bool loaded = load(path) != nullptr;
        if (done) {
            done(loaded);
        }
        return;
    }
    takeLoaded(false);
    if (chunks_.contains(path) || deviceFailed_) {
        if (done) {
            // Posted rather than called, so the answer takes the poster's route here as it does
            // after a real load.
            poster_([done, loaded = chunks_.contains(path)] { done(loaded); });
        }
        return;
    }
    const bool asked = answers_.contains(path);
    // The entry also marks the path as being loaded, so it is made even without a `done`. Two
    // preloads of one path give one job and two answers.
    answers_[path].push_back(done ? std::move(done) : [](bool) {});
    if (!asked) {
        startLoading(path);
    }
}

// A free channel, adding channels when every one is busy.
int SdlAudio::freeChannel() {
    // -1 only asks for the number of channels and changes nothing.
    const int channels = Mix_AllocateChannels(-1);
    for (int channel = 0; channel < channels; ++channel) {
        if (Mix_Playing(channel) == 0) {
            return channel;
        }
    }
    // With channels 0 to 15 busy this makes 32, and the first new one is 16, the old count.
    Mix_AllocateChannels(channels * 2);
    return channels;
}

// Returns an id from a running counter, not the channel, which later plays reuse; -1 on failure.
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
    // A NaN volume becomes 0, since fmax returns its other argument. A volume of 0.5 gives 64 of
    // the mixer's 128.
    const float clamped = std::fmin(std::fmax(volume, 0.0f), 1.0f);
    Mix_Volume(channel, int(std::lround(clamped * MIX_MAX_VOLUME)));
    // A play started while everything is paused waits with the others.
    if (paused_) {
        Mix_Pause(channel);
    }
    return nextPlayId_++;
}

void SdlAudio::pauseAll() {
    // The loader may have opened the device since the last call; this brings open_ up to date.
    takeLoaded(false);
    if (open_) {
        Mix_Pause(-1);
        paused_ = true;
    }
}

void SdlAudio::resumeAll() {
    takeLoaded(false);
    if (open_) {
        Mix_Resume(-1);
        paused_ = false;
    }
}

// paused_ is left as it was, so after pauseAll() new plays still start paused until resumeAll().
void SdlAudio::stopAll() {
    takeLoaded(false);
    if (open_) {
        Mix_HaltChannel(-1);
    }
}

// The loader finishes the file in hand and goes; answers still owed are dropped.
void SdlAudio::stopLoader() {
    if (!loader_) {
        return;
    }
    {
        const std::lock_guard lock(loader_->mutex);
        loader_->stopping = true;
    }
    loader_->wake.notify_all();
    // Joined with the mutex released, as the loader needs it to finish its job.
    loader_->thread.join();
    // Cleared first, so taking the last results calls no answers. They are still taken, so that
    // their chunks get freed and a device the loader opened is known to be open.
    answers_.clear();
    takeLoaded(false);
    loader_.reset();
}

void SdlAudio::end() {
    stopLoader();
    // After endAtExit() the device is left alone, also when the destructor comes here.
    if (leftToExit_) {
        return;
    }
    deviceFailed_ = false;
    if (!open_) {
        return;
    }
    freeEffects();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
    paused_ = false;
}

// Frees the effects but leaves the device open. Marking it as failed makes later loads return null
// instead of opening it again.
void SdlAudio::endAtExit() {
    stopLoader();
    if (open_) {
        freeEffects();
    }
    open_ = false;
    paused_ = false;
    deviceFailed_ = true;
    leftToExit_ = true;
}

// The mixer lets go of an effect when it is halted, so freeing comes after.
void SdlAudio::freeEffects() {
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_) {
        Mix_FreeChunk(chunk);
    }
    chunks_.clear();
}

int SdlAudio::playingCount() const {
    // The mixer counts paused channels as playing: 5 playing with 2 of them paused gives 3.
    return open_ ? Mix_Playing(-1) - Mix_Paused(-1) : 0;
}

int SdlAudio::pausedCount() const {
    return open_ ? Mix_Paused(-1) : 0;
}

}  // namespace engine
