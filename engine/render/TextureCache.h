#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/InkGrid.h"
#include "engine/render/OpaqueGrid.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Scheduler;

// Textures by file, loaded once and shared. Keys are full paths, so two names
// of one file share a texture. Owned by the Director.
//
// addImageAsync decodes on worker threads, as many as there are cores this
// process may run on but no more than the decodes asked for at once (started
// as they are needed and kept until the cache goes); the upload and the
// callback happen on the main thread (through the scheduler's main-thread
// queue), in the order the requests were made. A file that cannot be read or
// decoded, or is too large to be a texture, gives a null texture to its
// callback; a worker never lets an error escape. A file is decoded once however
// many ask for it while it is on its way.
//
// decodeAhead starts a decode that nobody waits for yet (before there is a
// renderer, say): its pixels are kept until addImage or addImageAsync asks for
// the file, which then take them over instead of decoding the file again.
//
// A file named to makeHalfSizeOf also gets a half-size copy (HalfSizeImage)
// made where it is decoded, uploaded with it as the texture's half size; it
// is a picture drawn whole, so the reach of its ink (and its half's) is
// worked out texel by texel (InkGrid::Reach::Texels).
class TextureCache {
  public:
    using Callback = std::function<void(Texture2D*)>;

    explicit TextureCache(Scheduler& scheduler);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Null when the file is missing or not an image.
    Texture2D* addImage(const std::string& filename);
    // Adds (or replaces) a texture made from pixels already decoded (their ink
    // and opacity grids measured here).
    Texture2D* addImage(const Image& image, const std::string& key);
    void addImageAsync(const std::string& filename, Callback callback);
    // Nothing happens for a file that is missing, loaded or on its way already.
    void decodeAhead(const std::string& filename);
    // For files decoded from now on (one loaded or on its way already stays as it is).
    void makeHalfSizeOf(const std::string& filename);
    Texture2D* getTextureForKey(const std::string& filename) const;
    void removeTextureForKey(const std::string& filename);
    // Forgets every texture; those still in use elsewhere stay alive there.
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }
    // Async requests whose callback has not run yet.
    size_t getPendingCount() const { return pending_.size(); }
    // Decoding threads started so far.
    size_t getWorkerCount() const { return workers_.size(); }
    // Cores this process may run on (its CPU affinity), at least 1.
    static size_t availableCores();
    // Blocks until every file asked for so far is decoded; their callbacks then
    // run on the next frame. Lets headless runs load "in the background" and
    // still be the same every time.
    void waitForDecodes();

    // A file's pixels, where they have ink and where they are opaque, as a
    // worker decoded them.
    struct Decoded {
        Image image;
        InkGrid ink;
        OpaqueGrid opaque;
        std::optional<Image> half;  // when asked for and the image's sides are even
        InkGrid halfInk;
    };

  private:
    struct Shared;
    struct Pending {
        uint64_t decode;  // the decode it waits for, 0 for none
        Callback callback;
        RefPtr<Texture2D> cached;  // when the texture was there already
    };
    // One file's decode, from asking until the last request waiting for it is answered.
    struct Decode {
        std::string key;
        size_t waiting = 0;  // requests in pending_
        bool uploaded = false;
        RefPtr<Texture2D> texture;  // once uploaded; null when the file did not decode
    };

    std::string keyFor(const std::string& filename) const;
    uint64_t startDecode(const std::string& key);
    void finishDecode(uint64_t id, Decode& decode, std::optional<Decoded> decoded);
    Texture2D* addDecoded(Decoded decoded, const std::string& key);
    void startWorkers(size_t wanted);
    void scheduleDelivery();
    void deliverDecoded();

    Scheduler& scheduler_;
    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    std::deque<Pending> pending_;
    std::unordered_map<uint64_t, Decode> decodes_;
    // Files whose decode is asked for and not uploaded yet, to their decode.
    std::unordered_map<std::string, uint64_t> decoding_;
    std::unordered_set<std::string> halved_;  // keys that get a half size
    uint64_t nextRequestId_ = 1;
    size_t decodesAsked_ = 0;  // decodes queued or running (main thread's count)
    std::shared_ptr<Shared> shared_;
    std::vector<std::thread> workers_;
};

}  // namespace engine
