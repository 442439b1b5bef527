#include "engine/render/TextureCache.h"

#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/render/HalfSizeImage.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/services/FileUtils.h"

namespace engine {

namespace {

// Plain file reading: FileUtils is main-thread only, so workers get full paths.
std::vector<uint8_t> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where the pixels have ink and are opaque and, when asked for, the half-size
// copy with its own ink; a picture named for a half size is one drawn whole,
// whose ink's reach is worth working out texel by texel.
void measure(TextureCache::Decoded& decoded, bool half) {
    const InkGrid::Reach reach = half ? InkGrid::Reach::Texels : InkGrid::Reach::Cells;
    decoded.ink = InkGrid::measure(decoded.image, reach);
    decoded.opaque = OpaqueGrid::measure(decoded.image);
    if (half) {
        decoded.half = halfSizeImage(decoded.image);
        if (decoded.half) {
            decoded.halfInk = InkGrid::measure(*decoded.half, reach);
        }
    }
}

// Nothing may escape a worker thread: that would end the game. A file that
// cannot be read, decoded or held in memory is just not an image.
std::optional<TextureCache::Decoded> decodeFile(const std::string& path, bool half) noexcept {
    try {
        const std::vector<uint8_t> bytes = readWholeFile(path);
        TextureCache::Decoded decoded;
        if (bytes.empty() || !decoded.image.initWithData(bytes.data(), bytes.size())) {
            return std::nullopt;
        }
        measure(decoded, half);
        return decoded;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

// What the main thread and the workers share; the mutex guards all of it.
struct TextureCache::Shared {
    struct Job {
        uint64_t id;
        std::string path;
        bool half;
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> jobs;
    size_t decoding = 0;
    std::unordered_map<uint64_t, std::optional<TextureCache::Decoded>> results;
    bool stopping = false;
};

TextureCache::TextureCache(Scheduler& scheduler)
    : scheduler_(scheduler), shared_(std::make_shared<Shared>()) {}

size_t TextureCache::availableCores() {
#ifdef __linux__
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
        return std::max(1, CPU_COUNT(&cores));
    }
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

// One more thread per decode waiting, up to the cores there are.
void TextureCache::startWorkers(size_t wanted) {
    const size_t target = std::min(wanted, availableCores());
    while (workers_.size() < target) {
        workers_.emplace_back([shared = shared_, this] {
            std::unique_lock lock(shared->mutex);
            while (true) {
                shared->wake.wait(lock, [&] { return shared->stopping || !shared->jobs.empty(); });
                if (shared->stopping) {
                    return;
                }
                const Shared::Job job = std::move(shared->jobs.front());
                shared->jobs.pop_front();
                ++shared->decoding;
                lock.unlock();
                std::optional<Decoded> decoded = decodeFile(job.path, job.half);
                lock.lock();
                shared->results.emplace(job.id, std::move(decoded));
                lock.unlock();
                scheduleDelivery();
                lock.lock();
                // Counted done only once its delivery is queued for the next frame.
                --shared->decoding;
                shared->idle.notify_all();
            }
        });
    }
}

TextureCache::~TextureCache() {
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
    }
    shared_->wake.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

std::string TextureCache::keyFor(const std::string& filename) const {
    return FileUtils::getInstance()->fullPathForFilename(filename);
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    const std::string key = keyFor(filename);
    if (key.empty()) {
        return nullptr;
    }
    if (Texture2D* texture = getTextureForKey(key)) {
        return texture;
    }
    // On its way already: waiting for it is quicker than decoding it again.
    if (const auto found = decoding_.find(key); found != decoding_.end()) {
        const uint64_t id = found->second;
        std::optional<Decoded> decoded;
        {
            std::unique_lock lock(shared_->mutex);
            shared_->idle.wait(lock, [&] { return shared_->results.contains(id); });
            decoded = std::move(shared_->results[id]);
            shared_->results.erase(id);
        }
        const auto decode = decodes_.find(id);
        finishDecode(id, decode->second, std::move(decoded));
        Texture2D* texture = decode->second.texture.get();
        if (decode->second.waiting == 0) {
            decodes_.erase(decode);
        }
        return texture;
    }
    Decoded decoded;
    if (!decoded.image.initWithFile(key)) {
        return nullptr;
    }
    measure(decoded, halved_.contains(key));
    return addDecoded(std::move(decoded), key);
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    Decoded decoded;
    decoded.image = image;
    measure(decoded, halved_.contains(key) || halved_.contains(keyFor(key)));
    return addDecoded(std::move(decoded), key);
}

Texture2D* TextureCache::addDecoded(Decoded decoded, const std::string& key) {
    RefPtr<Texture2D> texture = Texture2D::createWithImage(decoded.image);
    if (!texture) {
        return nullptr;
    }
    texture->setInkGrid(std::move(decoded.ink));
    texture->setOpaqueGrid(std::move(decoded.opaque));
    if (decoded.half) {
        if (RefPtr<Texture2D> half = Texture2D::createWithImage(*decoded.half)) {
            half->setInkGrid(std::move(decoded.halfInk));
            texture->setHalfSize(std::move(half));
        }
    }
    textures_[key] = texture;
    return texture.get();
}

void TextureCache::makeHalfSizeOf(const std::string& filename) {
    if (const std::string key = keyFor(filename); !key.empty()) {
        halved_.insert(key);
    }
}

void TextureCache::addImageAsync(const std::string& filename, Callback callback) {
    const std::string key = keyFor(filename);
    RefPtr<Texture2D> cached = key.empty() ? nullptr : getTextureForKey(key);
    uint64_t decode = 0;
    if (!key.empty() && !cached) {
        const auto found = decoding_.find(key);
        decode = found != decoding_.end() ? found->second : startDecode(key);
        ++decodes_[decode].waiting;
    }
    pending_.push_back({decode, std::move(callback), cached});
    // The answer comes on a later frame, in turn; a decode asked for ahead may be done already.
    scheduleDelivery();
}

void TextureCache::decodeAhead(const std::string& filename) {
    const std::string key = keyFor(filename);
    if (!key.empty() && getTextureForKey(key) == nullptr && !decoding_.contains(key)) {
        startDecode(key);
    }
}

uint64_t TextureCache::startDecode(const std::string& key) {
    const uint64_t id = nextRequestId_++;
    decodes_[id].key = key;
    decoding_[key] = id;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->jobs.push_back({id, key, halved_.contains(key)});
    }
    startWorkers(++decodesAsked_);
    shared_->wake.notify_one();
    return id;
}

// Uploads what a worker decoded (once), unless another texture of the file came first.
void TextureCache::finishDecode(uint64_t id, Decode& decode, std::optional<Decoded> decoded) {
    --decodesAsked_;
    decode.uploaded = true;
    decode.texture = getTextureForKey(decode.key);
    if (!decode.texture && decoded) {
        decode.texture = addDecoded(std::move(*decoded), decode.key);
    }
    if (const auto found = decoding_.find(decode.key);
        found != decoding_.end() && found->second == id) {
        decoding_.erase(found);
    }
}

void TextureCache::waitForDecodes() {
    std::unique_lock lock(shared_->mutex);
    shared_->idle.wait(lock, [&] { return shared_->jobs.empty() && shared_->decoding == 0; });
}

// Any thread. The cache may be gone by the time the main thread runs this.
void TextureCache::scheduleDelivery() {
    scheduler_.performFunctionInMainThread([this, alive = std::weak_ptr<Shared>(shared_)] {
        if (alive.lock()) {
            deliverDecoded();
        }
    });
}

// Hands out finished requests from the front; stops at the first one whose
// file is still being decoded, so callbacks run in request order.
void TextureCache::deliverDecoded() {
    while (!pending_.empty()) {
        Pending& front = pending_.front();
        RefPtr<Texture2D> texture = front.cached;
        if (front.decode != 0) {
            const auto found = decodes_.find(front.decode);
            Decode& decode = found->second;
            if (!decode.uploaded) {
                std::optional<Decoded> decoded;
                {
                    const std::lock_guard lock(shared_->mutex);
                    const auto it = shared_->results.find(front.decode);
                    if (it == shared_->results.end()) {
                        return;
                    }
                    decoded = std::move(it->second);
                    shared_->results.erase(it);
                }
                finishDecode(front.decode, decode, std::move(decoded));
            }
            texture = decode.texture;
            if (--decode.waiting == 0) {
                decodes_.erase(found);
            }
        }
        const Callback callback = std::move(front.callback);
        pending_.pop_front();
        if (callback) {
            callback(texture.get());
        }
    }
}

Texture2D* TextureCache::getTextureForKey(const std::string& filename) const {
    auto it = textures_.find(filename);
    if (it == textures_.end()) {
        it = textures_.find(keyFor(filename));
    }
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& filename) {
    if (textures_.erase(filename) == 0) {
        textures_.erase(keyFor(filename));
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

}  // namespace engine
