/*
 * Drives the game frame by frame and switches between scenes. Scene requests only update the stack
 * and note a pending scene or a pending purge; the main loop carries them out before and after the
 * scheduler step, so a scene is not torn down in the middle of its own update. Drawing then walks
 * the running scene into the render queue and hands that to the renderer. A scene-wide dirty mark,
 * shared with the nodes, tells the loop whether a frame has anything new to show.
 */
#include "engine/app/Director.h"

#include <cassert>
#include <cmath>
#include <limits>

#include "engine/actions/ActionManager.h"
#include "engine/app/View.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

namespace {

Director* instance = nullptr;

constexpr float kDesignWidth = 800;
constexpr Size kDefaultFrameSize{720, 1280};
// Actions advance before any node's own update.
constexpr int kActionManagerPriority = std::numeric_limits<int>::min();

}  // namespace

Director* Director::getInstance() {
    if (!instance) {
        instance = new Director();
    }
    return instance;
}

// The scenes go first, while every service they use still exists; after
// that the instance is already unreachable, so nothing destroyed during the
// teardown calls back into a half-dead director.
void Director::resetInstance() {
    if (!instance) {
        return;
    }
    // Needs the instance still reachable, since a scene's exit calls may ask for the director, as
    // TransitionFade::onExit does.
    instance->purgeScenes();
    SpriteFrameCache::destroyInstance();
    Director* dying = instance;
    instance = nullptr;
    delete dying;
}

bool Director::hasInstance() {
    return instance != nullptr;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()),
      textureCache_(std::make_unique<TextureCache>(*scheduler_)),
      renderQueue_(std::make_unique<RenderQueue>()) {
    ActionManager* actions = actionManager_.get();
    // Actions have no timer of their own: this one update advances them all, and the last function
    // lets the scheduler's quiet time, which getQuietTime returns, account for them.
    scheduler_->scheduleUpdate([actions](float dt) { actions->update(dt); }, actions,
                               kActionManagerPriority, false,
                               [actions] { return actions->getQuietTime(); });
    view_ = View::create("Combwork", kDefaultFrameSize);
    // The height is only nominal, as FixedWidth works it out again: 800 × 1280 / 720 gives about
    // 1422 points.
    view_->setDesignResolutionSize(kDesignWidth, kDefaultFrameSize.height,
                                   ResolutionPolicy::FixedWidth);
}

// Textures and their cache go before the renderer that holds their pixels.
Director::~Director() {
    textureCache_.reset();
    renderQueue_.reset();
    renderer_.reset();
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    renderer_ = std::move(renderer);
    if (renderer_) {
        // The queue exists before any renderer does, so it learns the texture limit here.
        renderQueue_->setMaxStepTextures(renderer_->getMaxStepTextures());
    }
}

void Director::setOpenGLView(View* view) {
    assert(view);
    view_ = view;
    // A new view can change the mapping to pixels, so the next frame must be drawn even when only
    // changed frames are.
    Node::markSceneDirty();
}

Size Director::getWinSize() const {
    return view_->getDesignResolutionSize();
}

Size Director::getVisibleSize() const {
    return view_->getVisibleSize();
}

Vec2 Director::getVisibleOrigin() const {
    return view_->getVisibleOrigin();
}

void Director::setContentScaleFactor(float scale) {
    contentScaleFactor_ = scale;
    Node::markSceneDirty();
}

// --- scenes --------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    assert(scene && sceneStack_.empty());
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    assert(scene);
    if (sceneStack_.empty()) {
        runWithScene(scene);
        return;
    }
    // The stack drops the old scene at once, but runningScene_ keeps it alive until the change is
    // applied. Of several replaces before that point only the last scene is entered.
    sceneStack_.back() = scene;
    nextScene_ = scene;
    cleanupOutgoingScene_ = true;
}

void Director::pushScene(Scene* scene) {
    assert(scene);
    sceneStack_.emplace_back(scene);
    nextScene_ = scene;
    cleanupOutgoingScene_ = false;
}

void Director::popScene() {
    if (sceneStack_.empty()) {
        return;
    }
    sceneStack_.pop_back();
    if (sceneStack_.empty()) {
        // The last scene stays the running one until the purge, which gives it its exit calls and
        // cleanup.
        end();
        return;
    }
    nextScene_ = sceneStack_.back();
    cleanupOutgoingScene_ = true;
}

void Director::end() {
    // Only flags are set, so the caller, often code inside a scene, can finish first. The purge
    // clears purgePending_, while ended_ stays true.
    ended_ = true;
    purgePending_ = true;
}

// A transition scene takes over the exit of the scene it replaces; a finished
// transition only exits itself, its incoming scene is already running.
void Director::applyPendingSceneChange() {
    if (!nextScene_) {
        return;
    }
    // Taken out before any callback runs, so that a scene change requested from onExit or onEnter
    // is kept for the next safe point.
    const RefPtr<Scene> next = std::move(nextScene_);
    // This reference keeps the old scene alive through its exit calls and the assignment to
    // runningScene_ below.
    const RefPtr<Scene> outgoing = runningScene_;
    if (outgoing && outgoing != next) {
        if (outgoing->isTransition()) {
            outgoing->onExit();
            outgoing->cleanup();
        } else if (!next->isTransition()) {
            outgoing->onExitTransitionDidStart();
            outgoing->onExit();
            if (cleanupOutgoingScene_) {
                outgoing->cleanup();
            }
        }
    }
    runningScene_ = next;
    // A scene brought in by a transition was entered halfway through it, and one that is already
    // running must not be entered twice.
    if (!next->isRunning()) {
        next->onEnter();
    }
    if (!next->isTransition()) {
        next->onEnterTransitionDidFinish();
    }
    Node::markSceneDirty();
}

void Director::purgeScenes() {
    nextScene_ = nullptr;
    const RefPtr<Scene> last = std::move(runningScene_);
    if (last) {
        last->onExitTransitionDidStart();
        last->onExit();
        last->cleanup();
    }
    // Scenes pushed under the running one are not running; they only need cleanup.
    while (!sceneStack_.empty()) {
        const RefPtr<Scene> scene = std::move(sceneStack_.back());
        sceneStack_.pop_back();
        // The running scene is usually on the stack as well and has had its cleanup above.
        if (scene != last) {
            scene->cleanup();
        }
    }
    purgePending_ = false;
}

// --- frame loop ------------------------------------------------------------------------

void Director::mainLoop(float dt) {
    // Tested before the stopped state, so a game that ends while in the background is still torn
    // down.
    if (purgePending_) {
        purgeScenes();
        return;
    }
    if (animationStopped_) {
        return;
    }
    applyPendingSceneChange();
    scheduler_->update(dt);
    applyPendingSceneChange();
    // An update in this step may have ended the game; its scenes then go without being drawn
    // again.
    if (purgePending_) {
        purgeScenes();
        return;
    }
    drawFrame();
    ++totalFrames_;
}

double Director::getQuietTime() const {
    // Work is waiting for the next frame, so the loop must not sleep.
    if (ended_ || purgePending_ || nextScene_ || Node::isSceneDirty()) {
        return 0;
    }
    return scheduler_->getQuietTime();
}

void Director::drawFrame() {
    // Consumed before the scene is visited, so a change made during the visit still marks the
    // following frame.
    const bool changed = Node::consumeSceneDirty();
    if (!renderer_ || !runningScene_ || (drawOnlyWhenChanged_ && !changed)) {
        ++skippedFrames_;
        return;
    }
    renderQueue_->clear();
    if (view_) {
        // Nothing outside the design area can show, nor what covers no pixel
        // of the frame (whose pixels the renderers map the design area onto).
        const Size design = view_->getDesignResolutionSize();
        const Size frame = view_->getFrameSize();
        // The second argument is pixels per point on each axis. A 720 × 1280 frame over 800 ×
        // 1422.2 points gives 0.9 for both.
        renderQueue_->setCullRect({{0, 0}, design},
                                  {float(std::lround(frame.width)) / design.width,
                                   float(std::lround(frame.height)) / design.height});
    }
    runningScene_->visit(*renderQueue_, AffineTransform::identity(), false);
    renderQueue_->finish();
    renderer_->render(*renderQueue_);
    ++drawnFrames_;
}

}  // namespace engine
