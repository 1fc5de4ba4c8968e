/*
 * Fills one dock section's grid from the store and keeps the two in step afterwards. `Records`
 * picks the load, rewrite and add calls by item type, so one template body serves souls and
 * equipment alike. The constructor fixes the number of cells from the unlock level it finds, then
 * places what is stored. Adding and removing go through the base grid, which calls the store first
 * and changes the cell after.
 */
#include "items/storage/dock_section.h"

#include "core/data_control.h"
#include "core/utils.h"
#include "items/storage/bag_tips.h"
#include "platform/text/text.h"

namespace {

constexpr int kRowsPerUnlock = 2;

template <class Item>
struct Records;

template <>
struct Records<ItemBase> {
    static constexpr auto Load = DataControl::GetEquipDockItems;
    static constexpr auto Rewrite = DataControl::RefreshDockEquipment;
    // The new mark is cleared before the store call, so `AddToDock` receives the item without it.
    static bool Add(int dock_index, ItemBase& item) {
        item._isnew = false;
        return DataControl::AddToDock(dock_index, item);
    }
};

template <>
struct Records<MoHun> {
    static constexpr auto Load = DataControl::GetMoHunDockItems;
    static constexpr auto Rewrite = DataControl::RefreshDockMoHun;
    static constexpr auto Add = DataControl::AddMoHunToDock;
};

// Each level adds two rows: level 0 opens 2, level 1 opens 4 and level 3 opens 8. The clamp makes
// a stored level of 5 count as 3, and a negative one as 0.
int OpenRows(eEquipDockType type) {
    const int unlock_lv = std::clamp(DataControl::GetDockUnlockLv(ToInt(type)), 0, DockSection<MoHun>::kMaxUnlockLv);
    return kRowsPerUnlock * (unlock_lv + 1);
}

}  // namespace

template <class Item>
DockSection<Item>::DockSection(eEquipDockType type) : ItemGrid<Item>(1, kDockWidth, OpenRows(type)), _type(type) {
    const auto stored = Records<Item>::Load(ToInt(type));
    // An item that has to move is written through the virtual `Rewrite`. That works inside this
    // constructor because the base and `_type` are already set up, so the call reaches this
    // class's override.
    this->PlaceStored(stored, [](const Item&) { Utils::ShowTip(text::Get("tip_equip_repeat")); });
    // What does not fit stays stored, and appears once there is room.
    if (std::ssize(stored) > this->cell_count()) Utils::ShowTip(text::Get("tip_max_equipdock"));
}

template <class Item>
bool DockSection<Item>::AddItem(const std::shared_ptr<Item>& item) {
    if (IsFull()) {
        Utils::ShowTip(text::Get("tip_max_equipdock"));
        return false;
    }
    // `PlaceInFreeCell` sets `_bag_pos` before it runs this lambda, so the item is stored with its
    // new cell.
    return this->PlaceInFreeCell(item, [&] { return bag_tips::CheckStored(Records<Item>::Add(ToInt(_type), *item)); });
}

template <class Item>
bool DockSection<Item>::RemoveItem(const Item& item) {
    return this->Remove(item, [&] { DataControl::RemoveFromDock(ToInt(_type), item._save_id); });
}

template <class Item>
void DockSection<Item>::Rewrite(const Item& item) {
    Records<Item>::Rewrite(ToInt(_type), item);
}

template class DockSection<ItemBase>;
template class DockSection<MoHun>;
