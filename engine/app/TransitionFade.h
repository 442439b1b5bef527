#pragma once

#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace engine {

// Replaces the running scene through a colour: over the first half of the
// duration the outgoing scene fades to the colour, over the second half the
// incoming scene appears from it. Use it with Director::replaceScene. Touches
// are off while it runs.
//
// Order of the life-cycle calls:
//   start:    old onExitTransitionDidStart
//   halfway:  old onExit, old cleanup, new onEnter
//   end:      new onEnterTransitionDidFinish
// The end comes when the frames since the start add up to the duration; the
// incoming scene is then the running scene before that frame is drawn, so a
// 0.25 s fade under 1/60 s frames takes exactly 15 frames.
class TransitionFade : public Scene {
  public:
    static RefPtr<TransitionFade> create(float duration, Scene* scene,
                                         const Color3B& color = Color3B::BLACK);
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    const char* getTypeName() const override { return "TransitionFade"; }
    bool isTransition() const override { return true; }

    Scene* getInScene() const { return inScene_.get(); }
    Scene* getOutScene() const { return outScene_.get(); }
    float getDuration() const { return duration_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(RenderQueue& queue, const AffineTransform& parentTransform,
               bool parentDirty) override;

  protected:
    TransitionFade() = default;

  private:
    void switchScenes();
    void finish();

    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    RefPtr<LayerColor> curtain_;
    float duration_ = 0;
    float elapsed_ = 0;
    bool switched_ = false;
    bool finished_ = false;
};

}  // namespace engine
