#include "engine/actions/DelayTime.h"

#include <algorithm>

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

// Nothing happens until the end, which is when whatever follows begins.
double DelayTime::quietTimeAt(double elapsed) const {
    return std::max(0.0, double(duration_) - elapsed);
}

}  // namespace engine
