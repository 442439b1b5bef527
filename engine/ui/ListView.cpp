/*
 * Stacks item widgets in a scroll view's inner container and reports which one a touch picked.
 * Each item is held twice, in items_ for its order and in the container as a child, so insertion
 * and removal change both and then restack. doLayout sizes the container from the items and places
 * them. Touches arrive through interceptTouchEvent, which lets ScrollView handle them first and
 * then looks up the item concerned.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

namespace engine {

RefPtr<ListView> ListView::create() {
    auto list = RefPtr<ListView>::adopt(new ListView());
    return list->init() ? list : nullptr;
}

bool ListView::init() {
    if (!ScrollView::init()) {
        return false;
    }
    // Needs the inner container that ScrollView::init makes, because setDirection ends in
    // doLayout.
    setDirection(Direction::Vertical);
    return true;
}

void ListView::setDirection(Direction direction) {
    ScrollView::setDirection(direction == Direction::Horizontal ? Direction::Horizontal
                                                                : Direction::Vertical);
    doLayout();
}

// --- items ---------------------------------------------------------------------------

void ListView::pushBackDefaultItem() {
    insertDefaultItem(int(items_.size()));
}

void ListView::insertDefaultItem(int index) {
    if (itemModel_) {
        insertCustomItem(itemModel_->clone(), index);
    }
}

void ListView::pushBackCustomItem(Widget* item) {
    insertCustomItem(item, int(items_.size()));
}

void ListView::insertCustomItem(Widget* item, int index) {
    if (item == nullptr) {
        return;
    }
    // With three items, index 9 becomes 3 and appends, and -2 becomes 0.
    const auto at = std::clamp(index, 0, int(items_.size()));
    items_.insert(items_.begin() + at, RefPtr<Widget>(item));
    addChild(item);
    doLayout();
}

void ListView::removeItem(int index) {
    if (index < 0 || index >= int(items_.size())) {
        return;
    }
    // This reference keeps the item alive after the erase, until removeChild is done with it.
    const RefPtr<Widget> item = items_[size_t(index)];
    items_.erase(items_.begin() + index);
    removeChild(item);
    if (curSelectedIndex_ == index) {
        curSelectedIndex_ = -1;
    } else if (curSelectedIndex_ > index) {
        // Items behind the removed one move up a place: with 4 selected, removing 2 leaves 3
        // selected.
        --curSelectedIndex_;
    }
    doLayout();
}

void ListView::removeAllItems() {
    while (!items_.empty()) {
        removeItem(int(items_.size()) - 1);
    }
}

Widget* ListView::getItem(int index) const {
    return index >= 0 && index < int(items_.size()) ? items_[size_t(index)].get() : nullptr;
}

int ListView::getIndex(const Widget* item) const {
    const auto it = std::find_if(items_.begin(), items_.end(),
                                 [item](const RefPtr<Widget>& i) { return i.get() == item; });
    return it == items_.end() ? -1 : int(it - items_.begin());
}

void ListView::setItemsMargin(float margin) {
    itemsMargin_ = margin;
    doLayout();
}

// --- stacking -------------------------------------------------------------------------

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    doLayout();
}

Size ListView::itemSize(const Widget& item) {
    const Size size = item.getContentSize();
    // A negative scale mirrors the item but takes up the same room: width 100 at scale -0.5 counts
    // as 50.
    return {size.width * std::abs(item.getScaleX()), size.height * std::abs(item.getScaleY())};
}

void ListView::doLayout() {
    const bool vertical = getDirection() == Direction::Vertical;
    float length = 0;
    for (const auto& item : items_) {
        const Size size = itemSize(*item);
        length += vertical ? size.height : size.width;
    }
    // An empty list must skip this, as size() - 1 would wrap round to a huge unsigned number.
    if (!items_.empty()) {
        length += itemsMargin_ * float(items_.size() - 1);
    }
    setInnerContainerSize(vertical ? Size(contentSize_.width, length)
                                   : Size(length, contentSize_.height));

    // Read back rather than reusing length, since the container is never smaller than the view.
    // Three items 40 high with margin 10 need 140; in a view 200 high the container is 200, and
    // the items' lower edges land at 160, 110 and 60.
    const Size inner = getInnerContainerSize();
    float cursor = vertical ? inner.height : 0;
    for (const auto& item : items_) {
        const Size size = itemSize(*item);
        Vec2 lowerLeft;
        if (vertical) {
            cursor -= size.height;
            lowerLeft = {(inner.width - size.width) * 0.5f, cursor};
            cursor -= itemsMargin_;
        } else {
            lowerLeft = {cursor, (inner.height - size.height) * 0.5f};
            cursor += size.width + itemsMargin_;
        }
        // setPosition places the anchor point, so the corner is shifted by the anchor's share of
        // the item's size, unless the item ignores its anchor.
        const Vec2 anchor =
            item->isIgnoreAnchorPointForPosition() ? Vec2() : item->getAnchorPoint();
        item->setPosition(lowerLeft + Vec2(anchor.x * size.width, anchor.y * size.height));
    }
}

// --- selection ------------------------------------------------------------------------

Widget* ListView::itemHolding(Widget* widget) const {
    const Node* container = getInnerContainer();
    Node* node = widget;
    while (node != nullptr && node->getParent() != container) {
        node = node->getParent();
    }
    // A sender outside the container, such as the list itself, has climbed to null by now. A child
    // of the container that is not in items_ also gives null.
    auto* item = dynamic_cast<Widget*>(node);
    return getIndex(item) >= 0 ? item : nullptr;
}

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // The callback may drop the last outside reference to the list.
    const RefPtr<ListView> self(this);
    ScrollView::interceptTouchEvent(type, sender, touch);
    if (type == TouchEventType::Moved) {
        return;
    }
    Widget* item = itemHolding(sender);
    if (item == nullptr) {
        return;
    }
    curSelectedIndex_ = getIndex(item);
    // An item that scrolled or lost the finger is no longer highlighted.
    if (sender->isHighlighted() && selectionCallback_) {
        selectionCallback_(this, type == TouchEventType::Began ? EventType::ON_SELECTED_ITEM_START
                                                               : EventType::ON_SELECTED_ITEM_END);
    }
}

// --- copies -----------------------------------------------------------------------------

RefPtr<Widget> ListView::createCloneInstance() const {
    return ListView::create();
}

void ListView::copySpecialProperties(const Widget& model) {
    ScrollView::copySpecialProperties(model);
    if (const auto* list = dynamic_cast<const ListView*>(&model)) {
        // The item model is shared with the copy, not cloned.
        itemModel_ = list->itemModel_;
        itemsMargin_ = list->itemsMargin_;
        selectionCallback_ = list->selectionCallback_;
    }
}

void ListView::copyClonedWidgetChildren(const Widget& model) {
    if (const auto* list = dynamic_cast<const ListView*>(&model)) {
        for (const auto& item : list->items_) {
            // Goes through the list's own insertion so that items_ is filled too; ScrollView's
            // version would only add children to the container.
            pushBackCustomItem(item->clone());
        }
    }
}

}  // namespace engine
