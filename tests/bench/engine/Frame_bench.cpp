// One frame of a busy screen in the headless backend: 2,000 nodes (groups of
// sprites from one sheet, some tinted, some behind a clipping node, a few with
// a global z-order) with 500 actions running. The frame is what the game pays
// for each 1/60 s: scheduler, actions, visit, sort and batching, submission.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/actions/FadeActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/backend/headless/HeadlessRenderer.h"
#include "engine/render/Image.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

// Counts the scene, the group nodes and their sprites; the stencils of clipped groups come on top.
constexpr int kNodeCount = 2000;
constexpr int kActionCount = 500;
constexpr int kGroupSize = 20;  // a group node and its 19 sprites
constexpr float kFrameSec = 1.0f / 60.0f;

// Cycles through four kinds, so index 6 gives 6 % 4 = 2, the scaling pair. Each loop ends where it
// began (30 out and back, a full turn, scale 1.0, opacity 255), so the screen does not drift
// however many frames the benchmark runs.
RefPtr<Action> makeLoopingAction(int index) {
    switch (index % 4) {
        case 0:
            return RepeatForever::create(
                Sequence::create(MoveBy::create(0.5f, {30, 0}), MoveBy::create(0.5f, {-30, 0})));
        case 1:
            return RepeatForever::create(RotateBy::create(2.0f, 360));
        case 2:
            return RepeatForever::create(
                Sequence::create(ScaleTo::create(0.4f, 1.2f), ScaleTo::create(0.4f, 1.0f)));
        default:
            return RepeatForever::create(
                Sequence::create(FadeTo::create(0.3f, 100), FadeTo::create(0.3f, 255)));
    }
}

// Builds the screen and runs it for a second so every action is mid-flight.
class BusyScreen {
  public:
    // Both benchmarks share the one director, so it is reset before the screen is built. The sheet
    // must exist before the groups, because clippedGroup and the sprites cut their frames from it.
    BusyScreen(bool withActions) {
        Director::resetInstance();
        Director* director = Director::getInstance();
        auto headless = std::make_unique<HeadlessRenderer>();
        // Taken before the move empties headless; the director then owns the renderer and this
        // pointer is only borrowed.
        renderer_ = headless.get();
        director->setRenderer(std::move(headless));
        director->setContentScaleFactor(2);
        Image image;
        image.initWithColor(512, 512, {255, 255, 255, 255});
        sheet_ = Texture2D::createWithImage(image);

        auto scene = Scene::create();
        int nodes = 1;  // the scene
        int actions = 0;
        // A full group adds 20 nodes to the scene's 1, so group 99 starts at 1981 and is cut short
        // at 18 sprites, which makes 100 groups and exactly 2,000 nodes.
        for (int group = 0; nodes < kNodeCount; ++group) {
            RefPtr<Node> holder = group % 10 == 9 ? RefPtr<Node>(clippedGroup()) : Node::create();
            // Ten groups to a row: group 37 stands at (560, 360).
            holder->setPosition(float(group % 10) * 80, float(group / 10) * 120);
            holder->setCascadeOpacityEnabled(true);
            scene->addChild(holder);
            ++nodes;
            for (int i = 1; i < kGroupSize && nodes < kNodeCount; ++i, ++nodes) {
                // Frames lie on a grid of 64-pixel cells, eight to a row: sprite 19 takes column 3
                // of row 2, at (192, 128).
                auto sprite = Sprite::createWithSpriteFrame(
                    SpriteFrame::create(sheet_, {float(i % 8) * 64, float(i / 8) * 64, 60, 60},
                                        i % 5 == 0, {0, 0}, {60, 60}));
                sprite->setPosition(float(i % 5) * 16, float(i / 5) * 16);
                if (i % 3 == 0) {
                    sprite->setColor({200, 180, 255});
                }
                // Groups 0, 4, 8 up to 96 have one such sprite each, 25 in all.
                if (i == 7 && group % 4 == 0) {
                    sprite->setGlobalZOrder(1);
                }
                // The order cycles through 1, 2 and 0, so sprites are not added in the order they
                // are sorted into.
                holder->addChild(sprite, i % 3);
                // Sprites 1, 5, 9, 13 and 17 qualify, five in each of the 100 groups, which comes
                // to exactly 500 actions. Changing the group size or node count can leave the
                // total short of kActionCount.
                if (withActions && actions < kActionCount && i % 4 == 1) {
                    sprite->runAction(makeLoopingAction(actions));
                    ++actions;
                }
            }
        }
        nodes_ = nodes;
        actions_ = actions;
        director->runWithScene(scene);
        // The still screen runs these frames too, so work done once at the start stays out of the
        // timed loop.
        for (int frame = 0; frame < 60; ++frame) {
            director->mainLoop(kFrameSec);
        }
    }
    ~BusyScreen() { Director::resetInstance(); }
    BusyScreen(const BusyScreen&) = delete;
    BusyScreen& operator=(const BusyScreen&) = delete;

    int nodes() const { return nodes_; }
    int actions() const { return actions_; }
    const HeadlessRenderer& renderer() const { return *renderer_; }

  private:
    RefPtr<Node> clippedGroup() {
        auto stencil = Sprite::createWithSpriteFrame(
            SpriteFrame::create(sheet_, {0, 0, 200, 200}, false, {0, 0}, {200, 200}));
        auto clip = ClippingNode::create(stencil);
        clip->setAlphaThreshold(0);
        return clip;
    }

    HeadlessRenderer* renderer_ = nullptr;
    RefPtr<Texture2D> sheet_;
    int nodes_ = 0;
    int actions_ = 0;
};

// The draw figures are those of the last frame run, not an average over the timed ones.
void reportFrame(benchmark::State& state, const BusyScreen& screen) {
    const FrameStats& frame = screen.renderer().getLastFrameStats();
    state.counters["nodes"] = screen.nodes();
    state.counters["actions"] = screen.actions();
    state.counters["drawCalls"] = frame.drawCalls;
    state.counters["quads"] = frame.quads;
}

void BM_FrameWith2000NodesAnd500Actions(benchmark::State& state) {
    // Built outside the timed loop, so neither construction nor the warm-up second is measured.
    BusyScreen screen(true);
    Director* director = Director::getInstance();
    for (auto _ : state) {
        director->mainLoop(kFrameSec);
    }
    reportFrame(state, screen);
}
BENCHMARK(BM_FrameWith2000NodesAnd500Actions)->Unit(benchmark::kMicrosecond);

// The same screen standing still: the cost of visiting and submitting alone.
void BM_StillFrameWith2000Nodes(benchmark::State& state) {
    // The layout is identical to the other benchmark's, so the gap between the two results is
    // roughly what the running actions cost.
    BusyScreen screen(false);
    Director* director = Director::getInstance();
    for (auto _ : state) {
        director->mainLoop(kFrameSec);
    }
    reportFrame(state, screen);
}
BENCHMARK(BM_StillFrameWith2000Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
