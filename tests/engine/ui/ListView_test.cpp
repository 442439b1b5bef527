/*
 * Checks how a list view stacks its items, copies its item model and reports which item was
 * touched. The fixture builds a list taller than its view and records every selection event as a
 * word and an index, so a test can compare the whole sequence at once. Item positions are in the
 * inner container, whose y grows upwards, while taps are in world space; middleOf converts between
 * the two.
 */
#include "engine/ui/ListView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"

namespace engine {
namespace {

RefPtr<Layout> makeRow(Size size, bool touchEnabled) {
    auto row = Layout::create();
    row->setContentSize(size);
    row->setTouchEnabled(touchEnabled);
    return row;
}

// A vertical 800 × 600 list at the origin: a 110 spacer (touch off), four
// rows of 276 copied from the model, a 90 spacer: 1304 tall in all.
class ListViewTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        list->setContentSize({800, 600});
        list->setScrollBarEnabled(false);
        list->addEventListener([this](ListView* sender, ListView::EventType type) {
            // The index is read during the event, so an entry such as "start2" also shows that the
            // selection is already updated when the listener runs.
            events.push_back(
                std::string(type == ListView::EventType::ON_SELECTED_ITEM_START ? "start" : "end") +
                std::to_string(sender->getCurSelectedIndex()));
        });
        root->addChild(list);
        // The model has to be set before pushBackDefaultItem, which adds copies of it.
        list->setItemModel(makeRow({800, 276}, true));
        list->insertCustomItem(makeRow({800, 110}, false), 0);
        for (int i = 0; i < 4; ++i) {
            list->pushBackDefaultItem();
        }
        // One spacer and four rows are in the list by now, so index 5 appends at the end.
        list->insertCustomItem(makeRow({800, 90}, false), 5);
    }

    // World y of the middle of item i.
    float middleOf(int i) const {
        const Widget* item = list->getItem(i);
        return item->convertToWorldSpace({0, item->getContentSize().height / 2}).y;
    }

    RefPtr<ListView> list = ListView::create();
    std::vector<std::string> events;
};

TEST_F(ListViewTest, ItemsAreStackedFromTheTop) {
    ASSERT_EQ(list->getItems().size(), 6u);
    EXPECT_EQ(list->getInnerContainerSize(), Size(800, 1304));
    // The list starts at its top: 600 - 1304 = -704.
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -704));
    // Each bottom is the one above it minus the item's own height: 1304 - 110 = 1194, then 1194 -
    // 276 = 918, down to the last spacer at 0.
    const float expectedBottoms[] = {1194, 918, 642, 366, 90, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(list->getItem(i)->getPosition(), Vec2(0, expectedBottoms[i])) << "item " << i;
    }
    // The first row sits right under the spacer at the top of the view.
    EXPECT_EQ(list->getItem(1)->convertToWorldSpace({0, 276}).y, 600 - 110);
}

TEST_F(ListViewTest, DefaultItemsAreSeparateCopiesOfTheModel) {
    Widget* first = list->getItem(1);
    Widget* second = list->getItem(2);
    EXPECT_NE(first, second);
    EXPECT_NE(first, list->getItemModel());
    EXPECT_EQ(second->getContentSize(), Size(800, 276));
    EXPECT_TRUE(second->isTouchEnabled());
    EXPECT_EQ(list->getIndex(second), 2);
    // The model is only a template and not an item, so it has no index.
    EXPECT_EQ(list->getIndex(list->getItemModel()), -1);
    EXPECT_EQ(list->getItem(6), nullptr);
    EXPECT_EQ(list->getItem(-1), nullptr);
}

TEST_F(ListViewTest, InsertingInTheMiddleMovesTheLaterItemsDown) {
    auto extra = makeRow({800, 50}, false);
    Widget* formerSecond = list->getItem(2);

    list->insertCustomItem(extra, 2);

    EXPECT_EQ(list->getIndex(extra), 2);
    EXPECT_EQ(list->getIndex(formerSecond), 3);
    EXPECT_EQ(list->getInnerContainerSize().height, 1354);
    // The container grows by 50 to 1354, and the new item lies under the first spacer and the
    // first row, at 918.
    EXPECT_EQ(extra->getPosition().y, 1354 - 110 - 276 - 50);
}

TEST_F(ListViewTest, NothingIsSelectedBeforeTheFirstTouch) {
    EXPECT_EQ(list->getCurSelectedIndex(), -1);
}

TEST_F(ListViewTest, TapOnARowSelectsItWithStartAndEnd) {
    tap({400, middleOf(2)});

    EXPECT_EQ(list->getCurSelectedIndex(), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"start2", "end2"}));
}

TEST_F(ListViewTest, TapOnAWidgetInsideARowSelectsTheRow) {
    auto badge = Widget::create();
    badge->setContentSize({50, 50});
    // The middle of a 276 high row, so a tap at the row's middle lands on the badge and not on the
    // row itself.
    badge->setPosition(400, 138);
    badge->setTouchEnabled(true);
    list->getItem(1)->addChild(badge);

    tap({400, middleOf(1)});

    EXPECT_EQ(events, (std::vector<std::string>{"start1", "end1"}));
}

TEST_F(ListViewTest, DragFromARowSelectsButDoesNotEndTheSelection) {
    const float y = middleOf(1);
    // The drag moves the container from -704 to -504. The row saw the touch begin, but the scroll
    // takes it over, so no "end" follows.
    drag({400, y}, {400, y + 200});

    EXPECT_EQ(list->getCurSelectedIndex(), 1);
    EXPECT_EQ(events, std::vector<std::string>{"start1"});
    EXPECT_EQ(list->getInnerContainerPosition().y, -504);
}

TEST_F(ListViewTest, TouchOnASpacerWithTouchOffSelectsNothing) {
    // The top spacer covers y from 490 to 600 in the view.
    tap({400, 560});

    EXPECT_EQ(list->getCurSelectedIndex(), -1);
    EXPECT_TRUE(events.empty());
}

TEST_F(ListViewTest, HorizontalListStacksFromTheLeftCentredAcross) {
    auto row = ListView::create();
    row->setDirection(ScrollView::Direction::Horizontal);
    row->setContentSize({300, 100});
    row->setItemsMargin(10);
    row->pushBackCustomItem(makeRow({200, 40}, false));
    row->pushBackCustomItem(makeRow({150, 60}, false));

    // The margin counts only between items: 200 + 10 + 150 = 360. Across the list, each item is
    // centred in the height of 100, at (100 - 40) / 2 = 30 and (100 - 60) / 2 = 20.
    EXPECT_EQ(row->getInnerContainerSize(), Size(360, 100));
    EXPECT_EQ(row->getItem(0)->getPosition(), Vec2(0, 30));
    EXPECT_EQ(row->getItem(1)->getPosition(), Vec2(210, 20));
    EXPECT_EQ(row->getInnerContainerPosition(), Vec2(0, 0));
}

TEST_F(ListViewTest, ItemsWithACentredAnchorArePlacedByTheirMiddle) {
    auto centred = Widget::create();
    centred->setContentSize({100, 40});
    list->removeAllItems();

    list->pushBackCustomItem(centred);

    // A lone item of 40 leaves the container at the view's 800 × 600. The item's middle is
    // therefore at 400 across and 600 - 20 = 580 up.
    EXPECT_EQ(centred->getPosition(), Vec2(400, 580));
}

TEST_F(ListViewTest, RemovingItemsRestacksTheRest) {
    Widget* last = list->getItem(5);
    list->removeItem(0);

    EXPECT_EQ(list->getItems().size(), 5u);
    EXPECT_EQ(list->getIndex(last), 4);
    // Without the 110 spacer the height is 1304 - 110 = 1194, and the first row moves up to the
    // top.
    EXPECT_EQ(list->getInnerContainerSize().height, 1194);
    EXPECT_EQ(list->getItem(0)->getPosition().y, 1194 - 276);
}

}  // namespace
}  // namespace engine
