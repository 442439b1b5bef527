// A sprite sheet's property list as SpriteFrameCache reads it, with a small
// real image beside it, and every frame it registers drawn as a sprite.
#include "engine/render/Image.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/PlistReader.h"
#include "tests/fuzz/FuzzEnvironment.h"

namespace {

constexpr int kMaxFramesDrawn = 64;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    engine::Image image;
    image.initWithColor(64, 32, engine::Color4B(200, 100, 50, 255));
    // The picture is the same for every input, so it is saved once here; later runs rewrite only
    // the property list in the same scratch directory.
    image.saveToPNG(FuzzEnvironment::get().scratch() + "/sheet.png");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = FuzzEnvironment::text(data, size);
    const std::string plist = FuzzEnvironment::get().write("sheet.plist", text);
    // Frames left by the previous input would make a result depend on the order of inputs. The
    // pointer is fetched after the destroy, since an earlier one would dangle.
    engine::SpriteFrameCache::destroyInstance();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    if (!frames->addSpriteFramesWithFile(plist)) {
        return 0;
    }
    // Parsed a second time to get the frame names to ask the cache for.
    const engine::Value sheet = engine::parsePlist(text);
    const auto found = sheet.asValueMap().find("frames");
    if (found == sheet.asValueMap().end()) {
        return 0;
    }
    engine::RenderQueue queue;
    int drawn = 0;
    for (const auto& [name, frame] : found->second.asValueMap()) {
        // Names count whether or not a sprite comes of them: the 64th is still tried, the 65th
        // ends the loop.
        if (++drawn > kMaxFramesDrawn) {
            break;
        }
        if (auto sprite = engine::Sprite::createWithSpriteFrameName(name)) {
            sprite->setPosition(100, 100);
            sprite->visit(queue, engine::AffineTransform::identity(), true);
        }
    }
    queue.finish();
    return 0;
}
