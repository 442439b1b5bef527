/*
 * Checks what a layout panel draws: its optional background and the stencil that clips its
 * children. The fixture keeps one panel, 200 × 100 at (10, 20), and one render queue that is
 * refilled on every draw, so tests look either at the quads or at the order of the render steps.
 */
#include "engine/ui/Layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "UiTest.h"
#include "engine/render/RenderQueue.h"

namespace engine {
namespace {

class LayoutTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        layout->setContentSize({200, 100});
        layout->setPosition(10, 20);
    }

    // Clearing first lets a test draw several times. The returned reference is to the shared
    // queue, so its contents change with the next draw or steps call.
    const RenderQueue& draw() {
        queue.clear();
        layout->visit(queue, AffineTransform::identity(), true);
        queue.finish();
        return queue;
    }

    std::vector<RenderStep::Type> steps() {
        std::vector<RenderStep::Type> types;
        for (const RenderStep& step : draw().getSteps()) {
            types.push_back(step.type);
        }
        return types;
    }

    RefPtr<Layout> layout = Layout::create();
    RenderQueue queue;
};

TEST_F(LayoutTest, DrawsNothingOfItsOwnWithoutABackground) {
    EXPECT_EQ(draw().getStats().quads, 0u);
}

TEST_F(LayoutTest, SolidBackgroundFillsItsRectangleFadedByBothOpacities) {
    layout->setBackGroundColorType(Layout::BackGroundColorType::Solid);
    layout->setBackGroundColor({10, 20, 30});
    layout->setBackGroundColorOpacity(128);
    layout->setOpacity(128);

    const Quad& quad = draw().getQuads().at(0);

    EXPECT_EQ(quad.bottomLeft.position, Vec2(10, 20));
    EXPECT_EQ(quad.topRight.position, Vec2(210, 120));
    // The two opacities multiply: 128 × 128 / 255 is about 64.
    EXPECT_EQ(quad.topRight.color, Color4B(10, 20, 30, 64));
}

TEST_F(LayoutTest, ClippingPutsItsContentInsideAStencilOfItsRectangle) {
    auto child = Layout::create();
    child->setContentSize({500, 500});
    // The panel has no background here, so the child's is what produces the content's Draw step.
    child->setBackGroundColorType(Layout::BackGroundColorType::Solid);
    layout->addChild(child);

    EXPECT_EQ(steps(), std::vector<RenderStep::Type>{RenderStep::Type::Draw});

    layout->setClippingEnabled(true);
    EXPECT_EQ(steps(),
              (std::vector<RenderStep::Type>{RenderStep::Type::BeginStencil, RenderStep::Type::Draw,
                                             RenderStep::Type::BeginContent, RenderStep::Type::Draw,
                                             RenderStep::Type::EndClip}));
    // Step 1 is the Draw between BeginStencil and BeginContent. Its quad covers the panel's 200 ×
    // 100, not the child's 500 × 500.
    const Quad& stencil = queue.getQuads().at(queue.getSteps()[1].firstQuad);
    EXPECT_EQ(stencil.bottomLeft.position, Vec2(10, 20));
    EXPECT_EQ(stencil.topRight.position, Vec2(210, 120));
}

TEST_F(LayoutTest, InvisibleClippingLayoutDrawsNothing) {
    layout->setClippingEnabled(true);
    layout->setVisible(false);

    EXPECT_TRUE(draw().getSteps().empty());
}

}  // namespace
}  // namespace engine
