#include "engine/scene/Scene.h"

#include "engine/app/Director.h"

namespace engine {

RefPtr<Scene> Scene::create() {
    auto scene = RefPtr<Scene>::adopt(new Scene());
    return scene->init() ? scene : nullptr;
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace engine
