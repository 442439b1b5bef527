/*
 * Builds a scene as a node sized to the visible screen; create() yields null if Node::init fails.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/ScreenSized.h"

namespace engine {

RefPtr<Scene> Scene::create() {
    auto scene = RefPtr<Scene>::adopt(new Scene());
    return scene->init() ? scene : nullptr;
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    makeScreenSized(*this);
    return true;
}

}  // namespace engine
