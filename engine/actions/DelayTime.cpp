#include "engine/actions/DelayTime.h"

namespace engine {

RefPtr<DelayTime> DelayTime::create(float duration) {
    return RefPtr<DelayTime>::adopt(new DelayTime(duration));
}

RefPtr<Action> DelayTime::clone() const {
    return create(duration_);
}

RefPtr<Action> DelayTime::reverse() const {
    return create(duration_);
}

}  // namespace engine
