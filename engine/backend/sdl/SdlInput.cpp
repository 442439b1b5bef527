/*
 * Each SDL event enters through handleEvent, which turns pointer positions into pixels of the
 * game's area and passes them to begin, move or end, while window changes go to handleWindowEvent.
 * The touch methods share one slot, touch_, tagged with the source and finger that filled it; owns
 * checks later events against that tag. Only then does the view convert the pixels to design
 * points, and the result goes to the Director's dispatcher. A background flag keeps the
 * application's two lifecycle calls strictly alternating.
 */
#include "engine/backend/sdl/SdlInput.h"

#include <SDL.h>

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/events/EventDispatcher.h"

namespace engine {

namespace {

// One touch at a time, so the engine always sees the same id.
constexpr int kTouchId = 0;

EventDispatcher& dispatcher() {
    return *Director::getInstance()->getEventDispatcher();
}

}  // namespace

void SdlInput::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                begin(Source::Mouse, 0, mousePixels(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                move(Source::Mouse, 0, mousePixels(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                end(Source::Mouse, 0, mousePixels(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID) {
                // A flipped wheel reports its amounts with the opposite sign, so a preciseY of
                // -1.5 goes out as 1.5 and scrolling means the same either way.
                const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                dispatcher().dispatchMouseScroll(view_.convertToDesignPoints(mousePixels(
                                                     event.wheel.mouseX, event.wheel.mouseY)),
                                                 flip * event.wheel.preciseY);
            }
            break;
        case SDL_FINGERDOWN:
            begin(Source::Finger, event.tfinger.fingerId,
                  fingerPixels(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            move(Source::Finger, event.tfinger.fingerId,
                 fingerPixels(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERUP:
            end(Source::Finger, event.tfinger.fingerId,
                fingerPixels(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Holding a key makes SDL send repeated key-downs; dropping them leaves one press and
            // one release.
            if (event.key.repeat == 0 &&
                (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
                dispatcher().dispatchKey(KeyCode::Back, event.type == SDL_KEYDOWN);
            }
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window.event);
            break;
        case SDL_QUIT:
            Director::getInstance()->end();
            break;
        default:
            break;
    }
}

void SdlInput::begin(Source source, int64_t fingerId, Vec2 windowPixels) {
    // The slot serves both sources, so a mouse press during a finger touch is dropped too, and its
    // moves and release then fail the owns check.
    if (touch_) {
        return;
    }
    touch_ = Touch::create(kTouchId, view_.convertToDesignPoints(windowPixels));
    source_ = source;
    fingerId_ = fingerId;
    dispatcher().dispatchTouchBegan(touch_.get());
}

void SdlInput::move(Source source, int64_t fingerId, Vec2 windowPixels) {
    if (!owns(source, fingerId)) {
        return;
    }
    touch_->moveTo(view_.convertToDesignPoints(windowPixels));
    dispatcher().dispatchTouchMoved(touch_.get());
}

void SdlInput::end(Source source, int64_t fingerId, Vec2 windowPixels) {
    if (!owns(source, fingerId)) {
        return;
    }
    // The slot is emptied before the dispatch, so listeners already find no touch in progress,
    // while the local reference keeps the touch alive until the dispatch returns.
    const RefPtr<Touch> touch = std::move(touch_);
    touch->moveTo(view_.convertToDesignPoints(windowPixels));
    dispatcher().dispatchTouchEnded(touch.get());
}

bool SdlInput::owns(Source source, int64_t fingerId) const {
    // Mouse events carry no finger id (handleEvent passes 0), so the source alone decides; a
    // finger must match the id as well.
    return touch_ && source_ == source && (source == Source::Mouse || fingerId_ == fingerId);
}

void SdlInput::setWindowArea(Size drawablePixels, const Rect& gameArea) {
    drawable_ = drawablePixels;
    // The area is measured upwards from the bottom but window positions run down from the top:
    // with a drawable 1000 high and the area's upper edge at 900, the corner lies at y 100.
    areaTopLeft_ = {gameArea.getMinX(), drawablePixels.height - gameArea.getMaxY()};
}

Vec2 SdlInput::mousePixels(int x, int y) const {
    // Scaling comes before the subtraction because the corner is in drawable pixels: at ratio 2
    // with the area starting at x 100, a pointer at 150 gives 200.
    return Vec2(float(x) * pixelRatio_, float(y) * pixelRatio_) - areaTopLeft_;
}

// Finger positions come normalised to the window (0..1). Until told of the
// window's area, the window is the view's frame.
Vec2 SdlInput::fingerPixels(float x, float y) const {
    const Size window = drawable_.width > 0 ? drawable_ : view_.getFrameSize();
    return Vec2(x * window.width, y * window.height) - areaTopLeft_;
}

void SdlInput::handleWindowEvent(uint8_t windowEvent) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_MINIMIZED:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (focusChangesLifecycle_) {
                enterBackground();
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
            enterForeground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (focusChangesLifecycle_) {
                enterForeground();
            }
            break;
        case SDL_WINDOWEVENT_CLOSE:
            Director::getInstance()->end();
            break;
        default:
            break;
    }
}

// A touch held when the game leaves is cancelled: its end will never come.
void SdlInput::enterBackground() {
    // Minimising can bring a focus loss as well; whichever comes second stops here.
    if (inBackground_) {
        return;
    }
    inBackground_ = true;
    if (touch_) {
        const RefPtr<Touch> touch = std::move(touch_);
        dispatcher().dispatchTouchCancelled(touch.get());
    }
    if (Application* app = Application::getInstance()) {
        app->applicationDidEnterBackground();
    }
}

void SdlInput::enterForeground() {
    // Focus gained without an earlier trip to the background, as when the window first opens,
    // tells the application nothing.
    if (!inBackground_) {
        return;
    }
    inBackground_ = false;
    if (Application* app = Application::getInstance()) {
        app->applicationWillEnterForeground();
    }
}

}  // namespace engine
