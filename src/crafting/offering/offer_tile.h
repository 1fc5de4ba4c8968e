#pragma once

#include <functional>
#include <memory>

#include "items/materials/equip_mat_item.h"
#include "platform/ui/view.h"

class Label;
class Sprite;

// The suit of a yin-yang stone, written across the top of its tile or slot; hidden until there is a stone.
View SuitBadge(Ref<Label>& bind);

// A tile of one stack that a crafting or offering dialog lists. It shows a copy of the bag's stack: units are placed
// from it, and leave the bag only when the dialog's craft or hire is confirmed.
class OfferTile : public Component {
public:
    // Shows a copy of the stack, all of it still to place. Anything but a stack shows nothing.
    void Setup(std::shared_ptr<ItemBase> item);
    // The units placed: of a stack, its count less what is left; of a piece of equipment, 1 once it is placed.
    int GetUseMatCount() const;
    // The stack shown, or null.
    std::shared_ptr<EquipMatItem> GetMat() const;
    int left_count() const { return _left_count; }

    // The listing dialog's answer to a unit placed from the tile: false when it has no room for it.
    std::function<bool(const std::shared_ptr<EquipMatItem>&)> _offer_taken = [](const auto&) { return false; };

    Ref<Sprite> _icon_mat, _mat_bg;
    Ref<Label> _mat_count, _name;

protected:
    void OnCreate() override;
    // Marks `count` more units as placed, and shows what is left and what went.
    void Place(int count);
    // A tap on the tile.
    virtual void OnClicked() = 0;
    // For a tile that shows more of its stack.
    virtual View Extra() { return {}; }
    virtual void ShowExtra(const EquipMatItem&) {}

    std::shared_ptr<ItemBase> _item;
    int _left_count = 0;
};

// "x" and the count, and what has been placed in red: "x200[ff0000](-100)[ffffff]".
std::string PlacedCountText(int left, int placed);
