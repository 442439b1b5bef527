#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class RenderQueue;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;
class View;

// Runs the game: owns the scene stack, the scheduler, the action manager, the
// event dispatcher, the texture cache, the renderer and the view. One per
// process, reached through getInstance(); tests call resetInstance() between
// cases to start from nothing. Main thread only.
//
// Scene changes (run, replace, push, pop, end) requested at any time take
// effect at the next safe point: the start of a frame, or right after the
// frame's scheduler step and before its drawing. A plain replace calls, in this
// order: old onExitTransitionDidStart, old onExit, old cleanup, new onEnter,
// new onEnterTransitionDidFinish. A replace through a transition scene leaves
// the old scene's exit to the transition (see TransitionFade).
class Director {
  public:
    static Director* getInstance();
    // Destroys the director and everything it owns (scenes, textures, sprite
    // frames, timers, actions, listeners); the next getInstance() starts clean.
    static void resetInstance();
    // True while a director exists; lets destructors skip work after a reset.
    static bool hasInstance();

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    TextureCache* getTextureCache() const { return textureCache_.get(); }
    // Null until a backend sets one; frames are then updated but not drawn.
    // Set it before the first texture is made: textures live on their renderer.
    Renderer* getRenderer() const { return renderer_.get(); }
    void setRenderer(std::unique_ptr<Renderer> renderer);

    // Without a view set, the director uses a windowless 720 × 1280 pixel view.
    View* getOpenGLView() const { return view_.get(); }
    void setOpenGLView(View* view);
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Pixels of art per design point (2 for the game's sheets).
    void setContentScaleFactor(float scale);
    float getContentScaleFactor() const { return contentScaleFactor_; }

    // --- scenes ------------------------------------------------------------------
    Scene* getRunningScene() const { return runningScene_.get(); }
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    // The running scene stays on the stack (it gets onExit but no cleanup).
    void pushScene(Scene* scene);
    // Back to the scene below; popping the last scene ends the director.
    void popScene();
    void end();
    bool isEnded() const { return ended_; }
    size_t getSceneStackSize() const { return sceneStack_.size(); }

    // --- frame loop --------------------------------------------------------------
    // Seconds between frames the backend aims for (1/60 by default).
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // A stopped frame loop neither updates nor draws (the game goes to the background).
    void stopAnimation() { animationStopped_ = true; }
    void startAnimation() { animationStopped_ = false; }
    bool isAnimationStopped() const { return animationStopped_; }
    // One frame of dt seconds: pending scene change, scheduler (main-thread queue,
    // updates, timers, actions), pending scene change, draw.
    void mainLoop(float dt);
    // Frames that ran (stopped frames do not count).
    uint64_t getTotalFrames() const { return totalFrames_; }
    // Frame time from now in which frames would change nothing: no scene
    // change or drawing pending, no timer due, no action changing its node,
    // no busy per-frame update, no function queued for the main thread.
    // Infinity when nothing is scheduled. A loop may sleep that long (and wake
    // for events); the frame after the sleep is given the time that passed.
    [[nodiscard]] double getQuietTime() const;

    // With this on, a frame in which nothing visible changed is not drawn.
    void setDrawOnlyWhenChanged(bool enabled) { drawOnlyWhenChanged_ = enabled; }
    uint64_t getDrawnFrames() const { return drawnFrames_; }
    uint64_t getSkippedFrames() const { return skippedFrames_; }
    // The statistics switch; the backends show frame time and draw calls when on.
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }
    // What the last drawn frame submitted (tests look at drawing order here).
    const RenderQueue& getRenderQueue() const { return *renderQueue_; }
    RenderQueue& getRenderQueue() { return *renderQueue_; }

  private:
    Director();
    ~Director();

    void applyPendingSceneChange();
    void purgeScenes();
    void drawFrame();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<TextureCache> textureCache_;
    std::unique_ptr<RenderQueue> renderQueue_;
    RefPtr<View> view_;

    std::vector<RefPtr<Scene>> sceneStack_;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    bool cleanupOutgoingScene_ = false;
    bool ended_ = false;
    bool purgePending_ = false;

    float contentScaleFactor_ = 1.0f;
    double animationInterval_ = 1.0 / 60.0;
    bool animationStopped_ = false;
    bool drawOnlyWhenChanged_ = false;
    bool displayStats_ = false;
    uint64_t totalFrames_ = 0;
    uint64_t drawnFrames_ = 0;
    uint64_t skippedFrames_ = 0;
};

}  // namespace engine
