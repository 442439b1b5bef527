#include "game/scenes/HandOver.h"

#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace {

engine::RefPtr<engine::Scene> standIn(const char* name) {
    auto scene = engine::Scene::create();
    auto layer = engine::LayerColor::create(engine::Color4B(249, 201, 14, 255));
    layer->setName(name);
    scene->addChild(layer);
    return scene;
}

}  // namespace

engine::RefPtr<engine::Scene> createHomeScreen() { return standIn("home_stand_in"); }

engine::RefPtr<engine::Scene> createConsentScreen(bool /*fromSettings*/) { return standIn("consent_stand_in"); }
