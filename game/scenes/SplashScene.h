#pragma once

#include <string>
#include <vector>

#include "engine/events/Event.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace engine {
class Texture2D;
}

// The first screen: the studio logo and a brain with two turning gears while
// the shared services start, the session is counted, the sounds are preloaded
// and the sprite sheets load in the background. Once every texture has arrived
// and the sheets are registered it hands over to the consent or home screen;
// art that could not be loaded is named in an error box first. The back key
// ends the application.
class SplashScene : public engine::LayerColor {
  public:
    static engine::RefPtr<engine::Scene> createScene();
    // Decoding needs no window: a platform may start the images of the splash
    // (and the home screen's bee) while it makes one; the screens then take the
    // decodes over.
    static void decodeArtAhead();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    const char* getTypeName() const override { return "SplashScene"; }

    void onKeyReleased(engine::KeyCode key, engine::Event* event);
    void textureLoadedCallBack(engine::Texture2D* texture);
    void sheduleCallback(float dt);

    int getLoadedCount() const { return loadedCount_; }
    static constexpr int kSheetCount = 7;
    static constexpr int kTotalToLoad = kSheetCount + 1;

  private:
    SplashScene() = default;
    // The images the splash waits for: the sheets, then the star burst.
    static std::vector<std::string> startUpImages();
    void addBrainAndGears(float logoTop);
    void reportUnloadableArt() const;

    int loadedCount_ = 0;
    int totalToLoad_ = kTotalToLoad;
    std::vector<std::string> unloadable_;  // images and sheets that failed, in order
};
