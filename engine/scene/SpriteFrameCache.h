#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Ref.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/services/Value.h"

namespace engine {

// Sprite frames by name, read from sheet property lists (format 2: "frame",
// "offset", "rotated", "sourceColorRect", "sourceSize" per frame, and the
// sheet's image in metadata "textureFileName", next to the plist). Holds the
// frames, which hold their textures. One per process; destroyInstance() (also
// done by Director::resetInstance) empties it. Main thread only.
class SpriteFrameCache {
  public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Loads every frame of the sheet; the texture comes from the TextureCache
    // (read now if not there yet). A sheet already loaded is not read again, and
    // a name already known keeps its frame. False when the plist or its image
    // cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when missing.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // The name the frame is known by ("" when it is not in the cache; the
    // first in alphabetical order when it has several). Scans every frame: for
    // scene dumps, not for every frame drawn.
    std::string getSpriteFrameName(const SpriteFrame* frame) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return frames_.size(); }

  private:
    SpriteFrameCache() = default;
    void addFramesFromDictionary(const ValueMap& frames, Texture2D* texture);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_set<std::string> loadedSheets_;
};

}  // namespace engine
