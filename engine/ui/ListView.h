#pragma once

#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine {

// A scroll view whose inner container holds a list of item widgets, stacked
// from the top (vertical) or from the left (horizontal) with an optional
// margin between them, each centred across the list. The inner container grows
// to fit the items; the list starts scrolled to its top.
//
// Selection: when a touch begins on an item (or on a widget inside one) the
// item becomes the selected one and ON_SELECTED_ITEM_START is sent; when that
// touch ends on it without having scrolled, ON_SELECTED_ITEM_END follows. Only
// touch-enabled items (or their touch-enabled widgets) can be selected.
class ListView : public ScrollView {
  public:
    enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
    using SelectionCallback = std::function<void(ListView* sender, EventType type)>;

    static RefPtr<ListView> create();
    bool init() override;
    const char* getTypeName() const override { return "ListView"; }

    // Vertical or Horizontal (anything else is taken as Vertical).
    void setDirection(Direction direction) override;

    // The widget that pushBackDefaultItem/insertDefaultItem copy.
    void setItemModel(Widget* model) { itemModel_ = model; }
    Widget* getItemModel() const { return itemModel_.get(); }
    // Add a clone of the item model (nothing when no model is set).
    void pushBackDefaultItem();
    void insertDefaultItem(int index);
    void pushBackCustomItem(Widget* item);
    // An index past the end appends.
    void insertCustomItem(Widget* item, int index);
    void removeItem(int index);
    void removeAllItems();

    // Null when out of range.
    Widget* getItem(int index) const;
    const std::vector<RefPtr<Widget>>& getItems() const { return items_; }
    // −1 when the widget is not an item of this list.
    int getIndex(const Widget* item) const;
    // −1 until a touch has selected an item.
    int getCurSelectedIndex() const { return curSelectedIndex_; }

    void setItemsMargin(float margin);
    float getItemsMargin() const { return itemsMargin_; }

    // One callback; setting it again replaces it.
    void addEventListener(SelectionCallback callback) { selectionCallback_ = std::move(callback); }

    // Stacks the items again, e.g. after an item changed size.
    void doLayout();

    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

  protected:
    ListView() = default;

    void onSizeChanged() override;

    RefPtr<Widget> createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;
    void copyClonedWidgetChildren(const Widget& model) override;

  private:
    // The item that holds `widget` (the widget itself or an ancestor), or null.
    Widget* itemHolding(Widget* widget) const;
    static Size itemSize(const Widget& item);

    std::vector<RefPtr<Widget>> items_;
    RefPtr<Widget> itemModel_;
    int curSelectedIndex_ = -1;
    float itemsMargin_ = 0;
    SelectionCallback selectionCallback_;
};

}  // namespace engine
