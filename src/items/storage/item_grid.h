#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/signal.h"

// The cells of a bag or a dock section, numbered row by row through all pages. An item's `_bag_pos` is its cell, which
// has nothing to do with the store key that `_save_id` names.
template <class Item>
class ItemGrid {
public:
    using ItemPtr = std::shared_ptr<Item>;
    using Items = std::vector<ItemPtr>;

    // The cell whose item came, went or changed.
    Signal<int> changed;

    int GetBagCount() const { return _pages; }
    int SlotWidth() const { return _columns; }
    int SlotHeight() const { return _rows; }
    int page_size() const { return _columns * _rows; }
    int cell_count() const { return static_cast<int>(_cells.size()); }
    int GetBagItemCount() const { return _count; }

    // Null for an empty cell, and for one outside the grid.
    ItemPtr At(int pos) const { return Contains(pos) ? _cells[pos] : nullptr; }
    // The cell of this very object, or -1.
    int PosOf(const Item& item) const {
        const auto found = std::ranges::find(_cells, &item, &ItemPtr::get);
        return found == _cells.end() ? -1 : static_cast<int>(found - _cells.begin());
    }

    // Every list and search goes in the order of the cells.
    Items GetItems() const {
        return Select([](const Item&) { return true; });
    }
    Items Select(const auto& wanted) const {
        Items items;
        for (const ItemPtr& item : _cells) {
            if (item && wanted(*item)) items.push_back(item);
        }
        return items;
    }
    ItemPtr Find(const auto& wanted) const {
        const auto found = std::ranges::find_if(_cells, [&](const ItemPtr& item) { return item && wanted(*item); });
        return found == _cells.end() ? nullptr : *found;
    }

    // Stores and announces a change made to one of the items. False, and nothing is written, for an item not in here.
    bool RefreshItem(const Item& item) {
        const int pos = PosOf(item);
        if (pos < 0) return false;
        Rewrite(item);
        changed.Emit(pos);
        return true;
    }

    // Packs the items into the first cells, in the order that `before` gives. Only those that move are rewritten.
    void Arrange(const auto& before) {
        Items sorted = GetItems();
        std::ranges::stable_sort(sorted, [&](const ItemPtr& a, const ItemPtr& b) { return before(*a, *b); });
        sorted.resize(_cells.size());
        const Items old = std::exchange(_cells, sorted);
        for (int pos = 0; pos < _count; ++pos) {
            if (std::exchange(_cells[pos]->_bag_pos, pos) != pos) Rewrite(*_cells[pos]);
        }
        for (int pos = 0; pos < cell_count(); ++pos) {
            if (_cells[pos] != old[pos]) changed.Emit(pos);
        }
    }

protected:
    ItemGrid(int pages, int columns, int rows)
        : _pages(pages), _columns(columns), _rows(rows), _cells(pages * columns * rows) {}
    virtual ~ItemGrid() = default;

    // Writes the item's text under the key that it already has.
    virtual void Rewrite(const Item& item) = 0;

    bool Contains(int pos) const { return pos >= 0 && pos < cell_count(); }

    // Gives the item the first free cell and has `store` write it; it is placed only if that succeeds.
    bool PlaceInFreeCell(const ItemPtr& item, const auto& store) {
        const auto free = std::ranges::find(_cells, nullptr);
        if (free == _cells.end()) return false;
        item->_bag_pos = static_cast<int>(free - _cells.begin());
        if (!store()) return false;
        Place(item);
        return true;
    }

    // Puts stored items back in their cells. Those whose cell is taken (`on_taken` hears of them) or outside the grid
    // move to free cells, but last, so that one damaged text displaces nobody else.
    void PlaceStored(const Items& stored, const auto& on_taken) {
        for (int pos = 0; pos < cell_count(); ++pos) {
            if (_cells[pos]) Vacate(pos);
        }
        Items homeless;
        for (const ItemPtr& item : stored) {
            if (Contains(item->_bag_pos) && !_cells[item->_bag_pos]) {
                Place(item);
            } else {
                homeless.push_back(item);
            }
        }
        for (const ItemPtr& item : homeless) {
            if (Contains(item->_bag_pos)) on_taken(*item);
            PlaceInFreeCell(item, [&] {
                Rewrite(*item);
                return true;
            });
        }
    }

    // Takes this very object out, after `erase` has deleted its key.
    bool Remove(const Item& item, const auto& erase) {
        const int pos = PosOf(item);
        if (pos < 0) return false;
        erase();
        Vacate(pos);
        return true;
    }

private:
    void Place(const ItemPtr& item) {
        _cells[item->_bag_pos] = item;
        ++_count;
        changed.Emit(item->_bag_pos);
    }

    void Vacate(int pos) {
        _cells[pos] = nullptr;
        --_count;
        changed.Emit(pos);
    }

    int _pages;
    int _columns;
    int _rows;
    Items _cells;
    int _count = 0;
};
