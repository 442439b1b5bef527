/*
 * Plays a fade as a scene of its own that holds both the outgoing and the incoming scene. Its
 * update adds up frame time, swaps the two at half the duration and finally asks the director to
 * replace it with the incoming one. The scene being shown is drawn first and a full-screen curtain
 * of changing opacity over it.
 */
#include "engine/app/TransitionFade.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"

namespace engine {

namespace {

// Frame times summed in float drift by far less than this.
constexpr float kTimeToleranceSec = 1e-4f;

}  // namespace

RefPtr<TransitionFade> TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto transition = RefPtr<TransitionFade>::adopt(new TransitionFade());
    return transition->initWithDuration(duration, scene, color) ? transition : nullptr;
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!scene || !Scene::init()) {
        return false;
    }
    duration_ = std::max(0.0f, duration);
    inScene_ = scene;
    // The outgoing scene is the one running now, at creation, not the one running when the fade is
    // entered.
    outScene_ = Director::getInstance()->getRunningScene();
    curtain_ = LayerColor::create(Color4B(color, 0));
    addChild(curtain_);
    return true;
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    if (outScene_) {
        outScene_->onExitTransitionDidStart();
    }
    scheduleUpdate();
}

void TransitionFade::onExit() {
    Scene::onExit();
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
}

void TransitionFade::update(float dt) {
    if (finished_) {
        return;
    }
    elapsed_ += dt;
    const float half = duration_ / 2;
    // A single long frame may pass both marks; testing this one first ensures the incoming scene
    // is entered before the fade finishes.
    if (!switched_ && elapsed_ + kTimeToleranceSec >= half) {
        switchScenes();
    }
    if (elapsed_ + kTimeToleranceSec >= duration_) {
        finish();
        // Leaving here also keeps a zero duration from reaching the divisions by half below.
        return;
    }
    // Rises from 0 to 1, then falls back. For a 1 s fade, 0.25 s and 0.75 s both give 0.5, which
    // is opacity 128.
    const float covered = switched_ ? 1.0f - (elapsed_ - half) / half : elapsed_ / half;
    curtain_->setOpacity(uint8_t(std::lround(255.0f * std::clamp(covered, 0.0f, 1.0f))));
}

void TransitionFade::switchScenes() {
    switched_ = true;
    if (outScene_) {
        outScene_->onExit();
        outScene_->cleanup();
        outScene_ = nullptr;
    }
    inScene_->onEnter();
}

// The director makes the incoming scene the running one at the end of this
// frame's scheduler step; it then calls its onEnterTransitionDidFinish.
void TransitionFade::finish() {
    finished_ = true;
    curtain_->setOpacity(0);
    Director::getInstance()->replaceScene(inScene_.get());
}

void TransitionFade::visit(RenderQueue& queue, const AffineTransform& parentTransform,
                           bool parentDirty) {
    Scene* shown = switched_ ? inScene_.get() : outScene_.get();
    if (shown) {
        shown->visit(queue, parentTransform, parentDirty);
    }
    Scene::visit(queue, parentTransform, parentDirty);
}

}  // namespace engine
