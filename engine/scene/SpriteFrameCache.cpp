/*
 * Loads sheet property lists into a table of named frames and answers lookups from it.
 * addSpriteFramesWithFile checks the sheet's structure and gets its texture, then
 * addFramesFromDictionary parses the geometry strings into frames. Beside the table, a set of
 * loaded sheet paths turns a repeated load into an early success.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/app/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"

namespace engine {

namespace {

std::unique_ptr<SpriteFrameCache> instance;

// The numbers of a "{{x,y},{w,h}}" or "{x,y}" text, in order.
std::vector<float> numbersIn(const std::string& text) {
    std::vector<float> numbers;
    const char* p = text.c_str();
    while (*p != '\0') {
        char* end = nullptr;
        // strtof leaves end at p when no number starts there, so braces and commas are stepped
        // over one at a time: "{{2,3},{40,50}}" gives 2, 3, 40, 50.
        const float value = std::strtof(p, &end);
        if (end != p) {
            numbers.push_back(value);
            p = end;
        } else {
            ++p;
        }
    }
    return numbers;
}

// Needs exactly four numbers; otherwise rect is left untouched and the caller skips the frame.
bool readRect(const Value& value, Rect& rect) {
    const std::vector<float> n = numbersIn(value.asString());
    if (n.size() != 4) {
        return false;
    }
    rect = {n[0], n[1], n[2], n[3]};
    return true;
}

bool readPair(const Value& value, float& first, float& second) {
    const std::vector<float> n = numbersIn(value.asString());
    if (n.size() != 2) {
        return false;
    }
    first = n[0];
    second = n[1];
    return true;
}

// The result points into the map, so it must not outlive it.
const Value* member(const ValueMap& map, const char* key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// Keeps the trailing slash: "ui/a.plist" gives "ui/", and a bare file name gives an empty prefix.
std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!instance) {
        instance.reset(new SpriteFrameCache());
    }
    return instance.get();
}

void SpriteFrameCache::destroyInstance() {
    instance.reset();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (isSpriteFramesWithFileLoaded(plist)) {
        return true;
    }
    const ValueMap sheet = FileUtils::getInstance()->getValueMapFromFile(plist);
    const Value* frames = member(sheet, "frames");
    const Value* metadata = member(sheet, "metadata");
    if (!frames || frames->getType() != Value::Type::MAP || !metadata) {
        return false;
    }
    const Value* textureName = member(metadata->asValueMap(), "textureFileName");
    if (!textureName || textureName->asString().empty()) {
        return false;
    }
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(
        directoryOf(plist) + textureName->asString());
    if (!texture) {
        return false;
    }
    addFramesFromDictionary(frames->asValueMap(), texture);
    // Recorded only after the texture was obtained, so a failed load can be tried again.
    loadedSheets_.insert(plist);
    return true;
}

// Frames missing a member or with malformed geometry are skipped.
void SpriteFrameCache::addFramesFromDictionary(const ValueMap& frames, Texture2D* texture) {
    for (const auto& [name, value] : frames) {
        if (frames_.contains(name) || value.getType() != Value::Type::MAP) {
            continue;
        }
        const ValueMap& frame = value.asValueMap();
        const Value* rectValue = member(frame, "frame");
        const Value* offsetValue = member(frame, "offset");
        const Value* sizeValue = member(frame, "sourceSize");
        const Value* rotatedValue = member(frame, "rotated");
        Rect rect;
        Vec2 offset;
        Size sourceSize;
        if (!rectValue || !offsetValue || !sizeValue || !readRect(*rectValue, rect) ||
            !readPair(*offsetValue, offset.x, offset.y) ||
            !readPair(*sizeValue, sourceSize.width, sourceSize.height)) {
            continue;
        }
        // Unlike the other three members, "rotated" may be missing, which means not rotated.
        const bool rotated = rotatedValue && rotatedValue->asBool();
        frames_[name] = SpriteFrame::create(texture, rect, rotated, offset, sourceSize);
    }
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return loadedSheets_.contains(plist);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // Replaces a frame already known by this name, whereas loading a sheet keeps it.
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    const auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

std::string SpriteFrameCache::getSpriteFrameName(const SpriteFrame* frame) const {
    std::string found;
    for (const auto& [name, known] : frames_) {
        // The map has no defined order, so taking the smallest name keeps the answer stable when a
        // frame has several.
        if (known.get() == frame && (found.empty() || name < found)) {
            found = name;
        }
    }
    return found;
}

// The sheet stays marked as loaded, so adding it again does not bring this name back.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

// Both are cleared together; with the paths kept, a later load would report success without
// restoring any frames.
void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    loadedSheets_.clear();
}

}  // namespace engine
