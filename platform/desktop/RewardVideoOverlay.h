#pragma once

#include <functional>

#include "engine/events/EventListener.h"
#include "engine/scene/Layer.h"

class CLabel;

// The desktop's reward video: a dark veil over the running screen with a
// panel in which the bee flies while a countdown runs. When it reaches zero
// the video counts as watched: the overlay goes and `onWatched` runs. "Skip"
// (or the back key) closes it without. While it is up it takes every touch
// and the back key, so the screen below cannot be used.
//
// Added to the running scene by the desktop's Java layer; it dies with that
// scene, and then nothing is paid.
class RewardVideoOverlay : public engine::Layer {
  public:
    static engine::RefPtr<RewardVideoOverlay> create(std::function<void()> onWatched);
    ~RewardVideoOverlay() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    const char* getTypeName() const override { return "RewardVideoOverlay"; }

    void skip();

    static constexpr int kCountdownSec = 5;
    static constexpr int kZOrder = 10000;

  private:
    explicit RewardVideoOverlay(std::function<void()> onWatched)
        : onWatched_(std::move(onWatched)) {}

    void tick();

    std::function<void()> onWatched_;
    int secondsLeft_ = kCountdownSec;
    CLabel* countdown_ = nullptr;
    engine::RefPtr<engine::EventListener> backKey_;
};
