#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/ui/view.h"

class Label;

// A bag's page of the main dialog. The bag itself (items/storage/) holds the items; this only draws them, and has
// tiles for none but the page in view.
class BagScreen {
public:
    // `x` is the row, counted through all pages, and `y` the column.
    Vec3 GetItemPosition(int x, int y) const;
    void SetBagIndex(int index);
    void NextBag() { SetBagIndex(_cur_bag_index + 1); }
    void PreBag() { SetBagIndex(_cur_bag_index - 1); }
    // Draws a cell afresh, if it is in view.
    void RefreshCell(int pos);

    int _cur_bag_index = 0;
    std::map<int, Ref<Object>> _items;  // the tiles, by cell
    Ref<Object> _slot_parent, _item_parent;
    std::vector<Ref<Object>> _bag_page_indicators;
    Ref<Object> _previous_page, _next_page;

protected:
    BagScreen(int slot_width, int slot_height) : _slot_width(slot_width), _slot_height(slot_height) {}
    ~BagScreen() = default;

    // Fills `page` and follows the bag from then on. `tools` go at the left of its foot, and `extras` at the right.
    template <class Bag>
    void Build(Object& page, Bag& bag, const View& tools, const View& extras = {}) {
        _slot_width_count = bag.SlotWidth();
        _slot_height_count = bag.SlotHeight();
        _page_count = bag.GetBagCount();
        _item_count = [&bag] { return bag.GetBagItemCount(); };
        bag.changed.Connect(page, [this](int pos) { RefreshCell(pos); });
        BuildPage(page, tools, extras);
    }

    // Null for an empty cell.
    virtual Object* MakeTile(int pos) = 0;

private:
    void BuildPage(Object& page, const View& tools, const View& extras);
    View Board();
    void LoadSlot();
    void ShowArrows();
    int page_size() const { return _slot_width_count * _slot_height_count; }

    int _slot_width, _slot_height;
    int _slot_width_count = 0, _slot_height_count = 0, _page_count = 0;
    std::function<int()> _item_count;
    Ref<Label> _fullness;
    Ref<Object> _empty_note;
};
