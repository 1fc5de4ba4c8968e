#pragma once

#include "items/item_base.h"
#include "items/souls/mo_hun.h"
#include "items/storage/equip_dock_type.h"
#include "items/storage/item_grid.h"

// The open cells of one section of the storage dock, read from the store when it is made: make it anew after an
// unlock. `Item` is `MoHun` for the souls' section and `ItemBase` for the others. Each change is stored at once.
template <class Item>
class DockSection : public ItemGrid<Item> {
public:
    static constexpr int kMaxUnlockLv = 3;

    explicit DockSection(eEquipDockType type);

    eEquipDockType type() const { return _type; }
    bool IsFull() const { return this->GetBagItemCount() >= this->cell_count(); }

    bool AddItem(const std::shared_ptr<Item>& item);
    bool RemoveItem(const Item& item);

private:
    void Rewrite(const Item& item) override;

    eEquipDockType _type;
};
