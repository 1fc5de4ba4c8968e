/*
 * Keeps the docks' items in the save, one section for each dock index, and passes each call on to
 * a StoreSlots built for that section. Save ids count within a section, so they mean nothing
 * without the index. Equipment and souls have separate methods, and the caller must choose the one
 * that fits the index, because only the separator is picked here.
 */
#include "core/data/dock_records.h"

#include "items/item_base.h"
#include "items/souls/mo_hun.h"
#include "items/storage/equip_dock_type.h"
#include "items/storage/store_slots.h"

namespace {

StoreSlots Section(int dock_index) {
    const char separator = dock_index == ToInt(eEquipDockType::MoHun) ? kSoulPageSeparator : '|';
    // Index 2 gives the prefix dock2_item, which keeps the docks' keys apart.
    return {"dock" + std::to_string(dock_index) + "_item", kDockWidth * kDockHeight, separator};
}

}  // namespace

std::vector<std::shared_ptr<ItemBase>> DockRecords::GetEquipDockItems(int dock_index) {
    return Section(dock_index).LoadEquipment();
}

std::vector<std::shared_ptr<MoHun>> DockRecords::GetMoHunDockItems(int dock_index) {
    return Section(dock_index).LoadSouls();
}

bool DockRecords::AddToDock(int dock_index, ItemBase& item) {
    return Section(dock_index).Add(item);
}

bool DockRecords::AddMoHunToDock(int dock_index, MoHun& mohun) {
    return Section(dock_index).Add(mohun);
}

void DockRecords::RemoveFromDock(int dock_index, int save_id) {
    Section(dock_index).Remove(save_id);
}

void DockRecords::RefreshDockEquipment(int dock_index, const ItemBase& equip) {
    Section(dock_index).Rewrite(equip);
}

void DockRecords::RefreshDockMoHun(int dock_index, const MoHun& mohun) {
    Section(dock_index).Rewrite(mohun);
}

void DockRecords::ClearDock() {
    // Going through the enum clears a newly added dock type too. The unlock level goes along with
    // the items, so a cleared dock does not keep its old one.
    for (const eEquipDockType type : EnumValues<eEquipDockType>()) {
        Section(ToInt(type)).Clear();
        DeleteKey(Key("dock_unlocklv_", ToInt(type)));
    }
}

std::string DockRecords::GetDockPageStr(int dock_index, int from, int count) {
    return Section(dock_index).Page(from, count);
}

void DockRecords::SetDockItem(int dock_index, int index, std::string_view data) {
    Section(dock_index).SetText(index, data);
}
