#include "engine/script/TouchGesture.h"

#include <algorithm>

#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"

namespace engine {

namespace {

// One finger at a time, like the mouse of the desktop backend.
constexpr int kTouchId = 0;
// Frame times are floats: 30 steps of 1/60 s may add up to a hair under 0.5 s.
constexpr double kTimeSlackSec = 1e-4;

EventDispatcher& dispatcher() {
    return *Director::getInstance()->getEventDispatcher();
}

}  // namespace

TouchGesture TouchGesture::tap(Vec2 at) {
    return {at, at, 0};
}

TouchGesture TouchGesture::drag(Vec2 from, Vec2 to, float seconds) {
    return {from, to, std::max(seconds, 0.0f)};
}

bool TouchGesture::step(float frameSec) {
    if (finished_) {
        return true;
    }
    if (!touch_) {
        touch_ = Touch::create(kTouchId, from_);
        dispatcher().dispatchTouchBegan(touch_.get());
        return false;
    }
    elapsed_ += frameSec;
    if (elapsed_ + kTimeSlackSec < seconds_) {
        const auto progress = static_cast<float>(elapsed_ / seconds_);
        moveTo(from_ + (to_ - from_) * progress);
        return false;
    }
    moveTo(to_);
    dispatcher().dispatchTouchEnded(touch_.get());
    finished_ = true;
    return true;
}

void TouchGesture::moveTo(Vec2 location) {
    if (location == touch_->getLocation()) {
        return;
    }
    touch_->moveTo(location);
    dispatcher().dispatchTouchMoved(touch_.get());
}

void pressBackKey() {
    dispatcher().dispatchKey(KeyCode::Back, true);
    dispatcher().dispatchKey(KeyCode::Back, false);
}

}  // namespace engine
