/*
 * Builds a node and, once the base init succeeds, gives it its screen-sized setup; a failed init
 * yields null.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/ScreenSized.h"

namespace engine {

RefPtr<Layer> Layer::create() {
    auto layer = RefPtr<Layer>::adopt(new Layer());
    return layer->init() ? layer : nullptr;
}

bool Layer::init() {
    if (!Node::init()) {
        return false;
    }
    makeScreenSized(*this);
    return true;
}

}  // namespace engine
