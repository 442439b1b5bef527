/*
 * Sizes a node once, from the director's visible size at the time of the call.
 */
#include "engine/scene/ScreenSized.h"

#include "engine/app/Director.h"
#include "engine/scene/Node.h"

namespace engine {

void makeScreenSized(Node& node) {
    node.setIgnoreAnchorPointForPosition(true);
    node.setAnchorPoint({0.5f, 0.5f});
    node.setContentSize(Director::getInstance()->getVisibleSize());
}

}  // namespace engine
