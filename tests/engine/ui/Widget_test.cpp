/*
 * Drives widgets with a simulated finger and checks what they report. The fixture places a
 * touch-enabled widget of known size under a parent and has it write each touch phase and click as
 * "name:phase" to one shared log, so a whole gesture is checked, order included, by comparing
 * lists. Gestures pass through the event dispatcher by way of the base fixture's press, moveTo and
 * lift. A table of finger paths covers when a click fires; the other tests cover visibility,
 * clipping, transforms, swallowing, removal, propagation and cloning.
 */
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/ui/Layout.h"

namespace engine {
namespace {

using Phases = std::vector<std::string>;

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new phase. The last return is for values outside the four.
const char* phaseName(Widget::TouchEventType type) {
    switch (type) {
        case Widget::TouchEventType::Began:
            return "began";
        case Widget::TouchEventType::Moved:
            return "moved";
        case Widget::TouchEventType::Ended:
            return "ended";
        case Widget::TouchEventType::Cancelled:
            return "cancelled";
    }
    return "";
}

class WidgetTest : public UiTest {
  protected:
    // A touch-enabled 100 × 50 widget whose lower-left corner is at (100, 100).
    Widget* addButton(Node* parent, const std::string& name = "button") {
        auto widget = Widget::create();
        // Makes the position the lower-left corner. With the default anchor of (0.5, 0.5) the box
        // would run from (50, 75) to (150, 125) and the points used in the tests would no longer
        // fit.
        widget->setAnchorPoint({0, 0});
        widget->setPosition(100, 100);
        widget->setContentSize({100, 50});
        widget->setTouchEnabled(true);
        watch(widget, name);
        parent->addChild(widget);
        // The parent now holds the widget, so the pointer is good only while the widget stays in
        // the tree, unless the caller takes a reference of its own.
        return widget;
    }

    // The name is captured by value because the listeners outlive the argument. Both listeners
    // write to the same log, which shows that a click comes after "ended".
    void watch(Widget* widget, const std::string& name) {
        widget->addTouchEventListener([this, name](Widget*, Widget::TouchEventType type) {
            log.push_back(name + ":" + phaseName(type));
        });
        widget->addClickEventListener([this, name](Widget*) { log.push_back(name + ":click"); });
    }

    Phases log;
};

struct PathCase {
    const char* name;
    std::vector<Vec2> path;  // press at the first point, move through the rest, lift
    Phases expected;
};

// The box spans x 100 to 200 and y 100 to 150, edges included, so (100, 100) and (200, 150) both
// count as inside. Moves outside are still reported as "moved"; only the place of the lift decides
// between "ended" with a click and "cancelled". A press at x = 99 misses by one unit, and sliding
// in afterwards does not make up for it.
const PathCase kPathCases[] = {
    {"LiftInsideClicks",
     {{150, 120}, {160, 125}},
     {"button:began", "button:moved", "button:ended", "button:click"}},
    {"LiftOnTheEdgeClicks",
     {{100, 100}, {200, 150}},
     {"button:began", "button:moved", "button:ended", "button:click"}},
    {"LiftOutsideCancels",
     {{150, 120}, {250, 120}},
     {"button:began", "button:moved", "button:cancelled"}},
    {"ComingBackInsideClicks",
     {{150, 120}, {150, 300}, {150, 130}},
     {"button:began", "button:moved", "button:moved", "button:ended", "button:click"}},
    {"PressOutsideIsNotTaken", {{99, 120}, {150, 120}}, {}},
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class WidgetPathTest : public WidgetTest, public testing::WithParamInterface<PathCase> {};

TEST_P(WidgetPathTest, ClickFiresOnlyWhenTheTouchEndsInside) {
    addButton(root);
    const auto& path = GetParam().path;

    // A path needs at least one point, as front() is read unchecked.
    press(path.front());
    for (size_t i = 1; i < path.size(); ++i) {
        moveTo(path[i]);
    }
    // Carries no point of its own: the touch ends where the last move left it.
    lift();

    EXPECT_EQ(log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, WidgetPathTest, testing::ValuesIn(kPathCases),
                         [](const testing::TestParamInfo<PathCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and wants them unique, which binds the names in the table.
                             return std::string(param.param.name);
                         });

TEST_F(WidgetTest, CancelledTouchReportsCancelledAndNoClick) {
    addButton(root);

    press({150, 120});
    // The finger is still inside the widget, so "cancelled" comes from the event and not from
    // where the touch ends.
    dispatcher().dispatchTouchCancelled(finger);

    EXPECT_EQ(log, (Phases{"button:began", "button:cancelled"}));
}

TEST_F(WidgetTest, TouchDisabledWidgetHearsNothing) {
    Widget* button = addButton(root);

    button->setTouchEnabled(false);
    tap({150, 120});
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(button->isTouchEnabled());

    button->setTouchEnabled(true);
    tap({150, 120});
    // No "moved" here, since a tap is a press and a lift without a move between.
    EXPECT_EQ(log, (Phases{"button:began", "button:ended", "button:click"}));
}

TEST_F(WidgetTest, HighlightFollowsTheFinger) {
    Widget* button = addButton(root);

    press({150, 120});
    EXPECT_TRUE(button->isHighlighted());
    // x = 300 is past the right edge at 200. The widget keeps the touch while unlit, so coming
    // back lights it again.
    moveTo({300, 120});
    EXPECT_FALSE(button->isHighlighted());
    moveTo({150, 120});
    EXPECT_TRUE(button->isHighlighted());
    lift();
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(WidgetTest, FrontWidgetSwallowsTheTouchUnlessToldNotTo) {
    addButton(root, "back");
    // Same place and size as the first; the sibling added later lies in front and hears the touch
    // first.
    Widget* front = addButton(root, "front");

    tap({150, 120});
    EXPECT_EQ(log, (Phases{"front:began", "front:ended", "front:click"}));

    log.clear();
    front->setSwallowTouches(false);
    tap({150, 120});
    // The touch goes through both widgets phase by phase: both hear "began" before either hears
    // "ended", and the front one's click comes before the back one's "ended".
    EXPECT_EQ(log, (Phases{"front:began", "back:began", "front:ended", "front:click", "back:ended",
                           "back:click"}));
}

TEST_F(WidgetTest, InvisibleWidgetOrAncestorTakesNoTouch) {
    auto parent = Node::create();
    root->addChild(parent);
    Widget* button = addButton(parent);

    button->setVisible(false);
    tap({150, 120});
    // Visible again itself, so the second tap tests the hidden parent alone.
    button->setVisible(true);
    parent->setVisible(false);
    tap({150, 120});

    EXPECT_TRUE(log.empty());
}

TEST_F(WidgetTest, HitTestIsInTheWidgetsOwnSpace) {
    auto parent = Node::create();
    parent->setPosition(50, 0);
    parent->setScale(2);
    root->addChild(parent);
    Widget* button = addButton(parent);
    // Lower-left now at (250, 200), size 200 × 100 in world space.
    EXPECT_TRUE(button->hitTest({260, 210}));
    EXPECT_TRUE(button->hitTest({440, 290}));
    // Inside the box as it would be without the parent's offset and scale, so a test that ignored
    // the parent would wrongly hit.
    EXPECT_FALSE(button->hitTest({150, 120}));

    // The 200 long side now points down and the 100 long side to the right, so the box covers x
    // 250 to 350 and y 0 to 200. That takes in (260, 190) and leaves out (260, 210), which was
    // inside before.
    button->setRotation(90);  // clockwise about its lower-left corner
    EXPECT_TRUE(button->hitTest({260, 190}));
    EXPECT_FALSE(button->hitTest({260, 210}));
}

TEST_F(WidgetTest, ClippingAncestorHidesWhatLiesOutsideIt) {
    auto clip = Layout::create();
    // Cuts the button, which spans x 100 to 200, at x = 150: 175 is on the button but clipped
    // away, 125 is on the part that shows.
    clip->setContentSize({150, 300});
    clip->setClippingEnabled(true);
    root->addChild(clip);
    Widget* button = addButton(clip);

    tap({175, 120});
    EXPECT_TRUE(log.empty());
    tap({125, 120});
    EXPECT_EQ(log, (Phases{"button:began", "button:ended", "button:click"}));

    log.clear();
    clip->setClippingEnabled(false);
    EXPECT_TRUE(button->isClippingParentContainsPoint({175, 120}));
}

TEST_F(WidgetTest, WidgetHearsTouchesAgainWhenAddedBackAfterRemoval) {
    // Holds a reference of its own, because removal drops the parent's and the widget is needed
    // again below.
    const RefPtr<Widget> button = addButton(root);

    button->removeFromParent();
    tap({150, 120});
    EXPECT_TRUE(log.empty());

    root->addChild(button);
    tap({150, 120});
    EXPECT_EQ(log, (Phases{"button:began", "button:ended", "button:click"}));
}

TEST_F(WidgetTest, ClickCallbackMayRemoveTheWidget) {
    Widget* button = addButton(root);
    // Takes the place of the click listener set by watch, which is why "button:click" is missing
    // from the expected log.
    button->addClickEventListener([&](Widget* sender) {
        sender->removeFromParent();
        log.push_back("removed");
    });

    tap({150, 120});
    // The widget is gone by now, so this tap must add nothing.
    tap({150, 120});

    EXPECT_EQ(log, (Phases{"button:began", "button:ended", "removed"}));
}

TEST_F(WidgetTest, PhasesGoUpToTheNearestWidgetAncestor) {
    struct Recorder : Widget {
        Phases* out = nullptr;
        void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* /*touch*/) override {
            out->push_back(sender->getName() + ">" + phaseName(type));
        }
    };
    // Widget's create() would give a plain Widget, so the recorder is built and initialised by
    // hand.
    auto recorder = RefPtr<Recorder>::adopt(new Recorder());
    recorder->init();
    // Must be set before the first touch, as the override writes through it.
    recorder->out = &log;
    root->addChild(recorder);
    // A node that is no widget stands between the two, so the phases have to pass over it.
    auto plain = Node::create();
    recorder->addChild(plain);
    Widget* button = addButton(plain);
    // The name given to addButton only labels log entries; the recorder reads the widget's own
    // name.
    button->setName("button");
    // Null takes off the listeners set by watch, leaving the recorder as the one writer to the
    // log.
    button->addTouchEventListener(nullptr);
    button->addClickEventListener(nullptr);

    press({150, 120});
    moveTo({151, 120});
    lift();
    // With propagation off, the second tap must leave no trace in the log.
    button->setPropagateTouchEvents(false);
    tap({150, 120});

    EXPECT_EQ(log, (Phases{"button>began", "button>moved", "button>ended"}));
}

TEST_F(WidgetTest, ImageFreeWidgetKeepsTheSizeItIsGiven) {
    auto widget = Widget::create();
    widget->setContentSize({30, 40});
    EXPECT_EQ(widget->getContentSize(), Size(30, 40));
    // A plain widget is anchored at its centre, a Layout at its lower-left corner; the clipping
    // and clone tests count on the latter.
    EXPECT_EQ(widget->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(Layout::create()->getAnchorPoint(), Vec2(0, 0));
}

TEST_F(WidgetTest, CloneCopiesSettingsCallbacksAndWidgetChildren) {
    auto model = Layout::create();
    model->setContentSize({800, 276});
    model->setName("row");
    model->setTag(7);
    model->setOpacity(100);
    model->setTouchEnabled(true);
    model->setSwallowTouches(false);
    model->setBackGroundColorType(Layout::BackGroundColorType::Solid);
    model->setBackGroundColor({1, 2, 3});
    watch(model, "copy");
    auto childWidget = Widget::create();
    childWidget->setName("inner");
    model->addChild(childWidget);
    // A plain node, not a widget: the copy is expected to have one child, so this one is left out.
    model->addChild(Node::create());

    RefPtr<Widget> copy = model->clone();
    auto* layout = dynamic_cast<Layout*>(copy.get());
    ASSERT_NE(layout, nullptr);
    EXPECT_NE(copy.get(), model.get());
    EXPECT_EQ(copy->getContentSize(), Size(800, 276));
    EXPECT_EQ(copy->getName(), "row");
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_EQ(copy->getOpacity(), 100);
    EXPECT_TRUE(copy->isTouchEnabled());
    EXPECT_FALSE(copy->isSwallowTouches());
    EXPECT_EQ(layout->getBackGroundColorType(), Layout::BackGroundColorType::Solid);
    EXPECT_EQ(layout->getBackGroundColor(), Color3B(1, 2, 3));
    ASSERT_EQ(copy->getChildrenCount(), 1u);
    EXPECT_EQ(copy->getChildren()[0]->getName(), "inner");
    // The child must be a copy too, not shared with the model.
    EXPECT_NE(copy->getChildren()[0].get(), childWidget.get());

    copy->setPosition(100, 100);
    // The model never joins the tree, so the log entries below can come only from listeners
    // carried over to the copy. Its box starts at (100, 100) and is 800 × 276, so the tap lands
    // inside.
    root->addChild(copy);
    tap({150, 120});
    EXPECT_EQ(log, (Phases{"copy:began", "copy:ended", "copy:click"}));
}

}  // namespace
}  // namespace engine
