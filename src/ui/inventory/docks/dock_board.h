#pragma once

#include <map>
#include <memory>

#include "items/souls/mo_hun_type.h"
#include "platform/ui/view.h"
#include "ui/inventory/tiles/tile_actions.h"

class ItemBase;

// One side of the storehouse: a scrolling grid of slots, and the tiles that lie on them.
class DockBoard {
public:
    static constexpr int kSlotWidth = 230, kSlotHeight = 240;

    explicit DockBoard(int columns) : _columns(columns) {}

    View List();
    // Leaves empty slots for at least `cells`, scrolled to the top.
    void Reset(int cells);
    Vec3 GetSlotPosition(int row, int column) const;
    // Where the tiles lie, for whatever is to cover them.
    Object& layer() const { return *_item_parent; }

    void Place(int pos, const std::shared_ptr<ItemBase>& equip, EquipmentItemBottomBtnType role);
    void Place(int pos, const std::shared_ptr<MoHun>& mohun, eMoHunDetailShowType role);
    // Its slot stays.
    void Remove(const void* item);
    void Refresh(int pos);
    // -1 when no tile holds that object.
    int PosOf(const void* item) const;
    // The first cell without a tile.
    int GetValidItemPosition() const;

private:
    struct Tile {
        const void* item;
        Ref<Object> object;
    };

    void Enter(int pos, const void* item, Object& tile);
    void ShowEmptyNote();

    int _columns;
    std::map<int, Tile> _tiles;
    Ref<Object> _content, _slot_parent, _item_parent, _empty_note;
};
