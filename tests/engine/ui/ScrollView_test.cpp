/*
 * Checks the scroll view: where its inner container sits, how drags move it and when a touch
 * belongs to a child instead. The fixture places a button inside the container and logs its clicks
 * and cancellations, which shows who ended up with each touch. Most tests send touches through the
 * base fixture and then read the container's y, which runs from -400 at the top of the content to
 * 0 at its bottom. Time passes only when a test advances it, so gliding and springing back can be
 * observed in steps.
 */
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/render/RenderQueue.h"

namespace engine {
namespace {

// A vertical 400 × 600 view at the origin over a 400 × 1000 inner container,
// with a button 100 high across the view 50 points below the container's top.
class ScrollViewTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        view->setContentSize({400, 600});
        view->setInnerContainerSize({400, 1000});
        root->addChild(view);
        button->setAnchorPoint({0, 0});
        button->setContentSize({400, 100});
        // The button's top edge is at 850 + 100 = 950, which is 50 below the container's top at
        // 1000.
        button->setPosition(0, 850);
        button->setTouchEnabled(true);
        button->addTouchEventListener([this](Widget*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::Cancelled) {
                log.push_back("cancelled");
            }
        });
        button->addClickEventListener([this](Widget*) { log.push_back("click"); });
        view->addChild(button);
    }

    float scrollY() const { return view->getInnerContainerPosition().y; }

    // The scroll bars the view draws now, as rectangles in world space.
    std::vector<Rect> scrollBars() {
        // Bars are told apart from other quads only by their colour, so a change to the default
        // bar colour has to be repeated here.
        RenderQueue queue;
        view->visit(queue, AffineTransform::identity(), true);
        queue.finish();
        std::vector<Rect> bars;
        for (const Quad& quad : queue.getQuads()) {
            if (quad.bottomLeft.color == Color4B(52, 65, 87, 100)) {
                bars.push_back({quad.bottomLeft.position,
                                Size(quad.topRight.position.x - quad.bottomLeft.position.x,
                                     quad.topRight.position.y - quad.bottomLeft.position.y)});
            }
        }
        return bars;
    }

    RefPtr<ScrollView> view = ScrollView::create();
    RefPtr<Widget> button = Widget::create();
    std::vector<std::string> log;
};

TEST_F(ScrollViewTest, InnerContainerStartsTopAlignedAndHoldsTheChildren) {
    // Top-aligned means the view's height minus the container's: 600 - 1000 = -400.
    EXPECT_EQ(scrollY(), -400);
    EXPECT_EQ(button->getParent(), view->getInnerContainer());
    // Child lookups go to the inner container, so the button is counted and the container itself
    // is not.
    EXPECT_EQ(view->getChildrenCount(), 1u);
    button->setTag(4);
    EXPECT_EQ(view->getChildByTag(4), button.get());
    // The button is 50 below the view's top edge.
    EXPECT_EQ(button->convertToWorldSpace({0, 100}), Vec2(0, 550));
}

TEST_F(ScrollViewTest, InnerContainerIsNeverSmallerThanTheView) {
    view->setInnerContainerSize({100, 300});
    // Each axis is raised to the view's size separately: 100 becomes 400 and 300 becomes 600.
    // Nothing is left to scroll, so the offset is 0.
    EXPECT_EQ(view->getInnerContainerSize(), Size(400, 600));
    EXPECT_EQ(scrollY(), 0);
}

TEST_F(ScrollViewTest, JumpsGoToTheEnds) {
    view->jumpToBottom();
    EXPECT_EQ(scrollY(), 0);
    view->jumpToTop();
    EXPECT_EQ(scrollY(), -400);
}

TEST_F(ScrollViewTest, TapThatDidNotMoveReachesTheChild) {
    press({200, 500});
    // A movement this small does not count as a drag: the content stays put and the button still
    // gets its click.
    moveTo({203, 505});
    lift();

    EXPECT_EQ(log, std::vector<std::string>{"click"});
    EXPECT_EQ(scrollY(), -400);
}

TEST_F(ScrollViewTest, DragOnAChildScrollsAndTakesTheTouchFromIt) {
    drag({200, 470}, {200, 530});  // the button moves along, still under the finger

    EXPECT_EQ(log, std::vector<std::string>{"cancelled"});
    // The content follows the finger by 60, from -400 to -340. The button receives a cancellation
    // and no click, even though the finger lifts above it.
    EXPECT_EQ(scrollY(), -340);
    EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollViewTest, DragOnTheViewItselfScrolls) {
    drag({200, 100}, {200, 300});
    EXPECT_EQ(scrollY(), -200);
    EXPECT_TRUE(log.empty());
}

TEST_F(ScrollViewTest, WithoutBounceTheContentStopsAtItsEnds) {
    // Moving 800 from -400 would reach 400, but the offset stops at 0. The drag back by 450
    // likewise stops at -400.
    drag({200, 100}, {200, 900});
    EXPECT_EQ(scrollY(), 0);
    drag({200, 500}, {200, 50});
    EXPECT_EQ(scrollY(), -400);
}

TEST_F(ScrollViewTest, WithBounceTheContentIsPulledPastTheEndAndSpringsBack) {
    view->setBounceEnabled(true);

    press({200, 300});
    moveTo({200, 100});
    EXPECT_EQ(scrollY(), -500);  // 200 past the end at half speed
    lift();
    EXPECT_TRUE(view->isScrolling());

    // Lifting the finger starts the return, which needs time to pass; one second is enough to
    // finish it.
    advance(1.0f);
    EXPECT_EQ(scrollY(), -400);
    EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollViewTest, FlickKeepsTheContentGliding) {
    drag({200, 100}, {200, 160}, 3, kFrame);
    const float released = scrollY();
    // The drag itself accounts for exactly 60. Whatever is added after this point comes from the
    // glide.
    EXPECT_FLOAT_EQ(released, -340);
    EXPECT_TRUE(view->isScrolling());

    advance(1.0f);
    EXPECT_GT(scrollY(), released + 50);
    // Bounce is off, so the glide may reach the content's end at 0 but not pass it.
    EXPECT_LE(scrollY(), 0);
    EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollViewTest, ChildScrolledOutOfTheViewCannotBeTouched) {
    view->jumpToBottom();  // the button now lies 250 above the view's top edge

    // The button covers y from 850 to 950 now, so the tap does hit its rectangle. It must be
    // refused because it lies outside the view, which ends at 600.
    tap({200, 900});

    EXPECT_TRUE(log.empty());
}

TEST_F(ScrollViewTest, TouchWhoseEndNeverCameDoesNotBlockTheNextDrag) {
    press({200, 500});
    button->removeFromParent();  // its listener goes, so the end of this touch is lost

    drag({200, 100}, {200, 300});

    // The second touch scrolls its full 200, from -400 to -200, as if the first had ended
    // normally.
    EXPECT_EQ(scrollY(), -200);
}

TEST_F(ScrollViewTest, HorizontalViewIgnoresVerticalMovement) {
    view->setDirection(ScrollView::Direction::Horizontal);
    view->setInnerContainerSize({1000, 600});

    // The finger moves 200 to the left and 300 up, and only the horizontal part is used.
    drag({300, 100}, {100, 400});

    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-200, 0));
}

TEST_F(ScrollViewTest, ScrollBarShowsTheVisiblePartWhileScrolling) {
    EXPECT_TRUE(scrollBars().empty());

    press({200, 100});
    moveTo({200, 300});
    // 600 of 1000 in view, starting 200 above the content's bottom: 360 long, from 120.
    EXPECT_EQ(scrollBars(), std::vector<Rect>{Rect(394, 120, 4, 360)});
    // The bar goes away with the touch when no glide follows.
    lift();
    EXPECT_TRUE(scrollBars().empty());

    // With bars disabled, none may appear even in the middle of a drag, which is when one was
    // visible above.
    view->setScrollBarEnabled(false);
    press({200, 300});
    moveTo({200, 100});
    EXPECT_TRUE(scrollBars().empty());
}

TEST_F(ScrollViewTest, CloneCopiesTheScrollSettingsAndChildren) {
    view->setBounceEnabled(true);
    view->setScrollBarEnabled(false);
    button->setName("button");

    RefPtr<Widget> copy = view->clone();
    auto* copied = dynamic_cast<ScrollView*>(copy.get());

    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->isBounceEnabled());
    EXPECT_FALSE(copied->isScrollBarEnabled());
    EXPECT_EQ(copied->getInnerContainerSize(), Size(400, 1000));
    // The name finds the copied button, and the check below makes sure that it is a new object and
    // not the original shared by both views.
    ASSERT_NE(copied->getChildByName("button"), nullptr);
    EXPECT_NE(copied->getChildByName("button"), button.get());
}

}  // namespace
}  // namespace engine
