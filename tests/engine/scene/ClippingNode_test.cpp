/*
 * Draws small trees of clipping nodes into a render queue and checks the list of steps that comes
 * out, then runs a stencil's action inside a live scene. The stencil belongs to the clipping node
 * without being its child, so visiting and running state must reach it by a separate route. The
 * fixture's queue keeps the last tree's steps, so a test can look closer at them after the types
 * are compared.
 */
#include "engine/scene/ClippingNode.h"

#include <gtest/gtest.h>

#include <vector>

#include "../HeadlessDirectorTest.h"
#include "engine/actions/ScaleActions.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

using Step = RenderStep::Type;

class ClippingNodeTest : public HeadlessDirectorTest {
  protected:
    std::vector<Step> stepsOf(Node* root) {
        queue.clear();
        root->visit(queue, AffineTransform::identity(), true);
        queue.finish();
        std::vector<Step> types;
        for (const RenderStep& step : queue.getSteps()) {
            types.push_back(step.type);
        }
        return types;
    }

    RenderQueue queue;
};

TEST_F(ClippingNodeTest, StencilThenContentInsideOneGroup) {
    auto texture = makeTexture(8, 8);
    auto stencil = Sprite::createWithTexture(texture);
    auto clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(0);
    clip->addChild(Sprite::createWithTexture(texture));
    clip->addChild(Sprite::createWithTexture(texture));

    // The two content sprites share a texture and merge into one Draw with two quads, while the
    // stencil's quad stays in its own Draw.
    EXPECT_EQ(stepsOf(clip), (std::vector<Step>{Step::BeginStencil, Step::Draw, Step::BeginContent,
                                                Step::Draw, Step::EndClip}));
    EXPECT_EQ(queue.getSteps()[0].clip.alphaThreshold, 0);
    EXPECT_EQ(queue.getSteps()[0].depth, 1u);
    EXPECT_EQ(queue.getSteps()[3].quadCount, 2u);
    // EndClip points back by index to the BeginStencil that opened its group.
    EXPECT_EQ(queue.getSteps()[4].matchingStep, 0u);
    EXPECT_EQ(stencil->getParent(), nullptr);
}

TEST_F(ClippingNodeTest, NestedGroupsCountTheirDepth) {
    auto texture = makeTexture(8, 8);
    auto outer = ClippingNode::create(Sprite::createWithTexture(texture));
    auto inner = ClippingNode::create(Sprite::createWithTexture(texture));
    inner->setInverted(true);
    outer->addChild(inner);
    inner->addChild(Sprite::createWithTexture(texture));
    stepsOf(outer);
    const auto& steps = queue.getSteps();
    // The outer group takes steps 0 to 2 and 8; the inner one runs from BeginStencil at 3 to
    // EndClip at 7, with its content drawn at 6.
    ASSERT_EQ(steps.size(), 9u);
    EXPECT_EQ(steps[3].type, Step::BeginStencil);
    EXPECT_EQ(steps[3].depth, 2u);
    EXPECT_TRUE(steps[3].clip.inverted);
    EXPECT_EQ(steps[7].type, Step::EndClip);
    EXPECT_EQ(steps[7].depth, 2u);
    EXPECT_EQ(steps[8].depth, 1u);
}

TEST_F(ClippingNodeTest, WithoutStencilNothingShowsUnlessInverted) {
    auto texture = makeTexture(8, 8);
    auto clip = ClippingNode::create();
    clip->addChild(Sprite::createWithTexture(texture));
    EXPECT_TRUE(stepsOf(clip).empty());
    clip->setInverted(true);
    // Inverted clipping with no stencil hides nothing, so the content is drawn without any clip
    // steps around it.
    EXPECT_EQ(stepsOf(clip), std::vector<Step>{Step::Draw});
}

TEST_F(ClippingNodeTest, StencilRunsItsActionsWithTheClippingNode) {
    Scene* scene = startScene();
    auto stencil = Node::create();
    stencil->setScale(0);
    stencil->runAction(ScaleTo::create(0.5f, 0.9f));
    auto clip = ClippingNode::create(stencil);
    scene->addChild(clip);
    EXPECT_TRUE(stencil->isRunning());
    // Thirty frames of 1/60 s cover the action's 0.5 s.
    runFrames(30);
    EXPECT_FLOAT_EQ(stencil->getScale(), 0.9f);
    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
}

}  // namespace
}  // namespace engine
