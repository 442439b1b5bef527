#include "engine/scene/Layer.h"

#include "engine/app/Director.h"

namespace engine {

RefPtr<Layer> Layer::create() {
    auto layer = RefPtr<Layer>::adopt(new Layer());
    return layer->init() ? layer : nullptr;
}

bool Layer::init() {
    if (!Node::init()) {
        return false;
    }
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace engine
