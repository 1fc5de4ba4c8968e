#pragma once

#include <memory>

#include "core/data/player_store.h"

class ItemBase;
class MoHun;

// What waits in the four sections of the storage dock; `dock_index` is an `eEquipDockType`. Defined in items/storage/.
class DockRecords : protected PlayerStore {
public:
    static std::vector<std::shared_ptr<ItemBase>> GetEquipDockItems(int dock_index);
    static std::vector<std::shared_ptr<MoHun>> GetMoHunDockItems(int dock_index);
    // These give the item the section's lowest free slot, and are false when there is none.
    static bool AddToDock(int dock_index, ItemBase& item);
    static bool AddMoHunToDock(int dock_index, MoHun& mohun);
    static void RemoveFromDock(int dock_index, int save_id);
    static void RefreshDockEquipment(int dock_index, const ItemBase& equip);
    static void RefreshDockMoHun(int dock_index, const MoHun& mohun);
    // Empties every section and locks it again.
    static void ClearDock();

    static int GetDockUnlockLv(int dock_index) { return ReadInt(Key("dock_unlocklv_", dock_index)); }
    static void SetDockUnlockLv(int dock_index, int lv) { WriteInt(Key("dock_unlocklv_", dock_index), lv); }

    // Whether one tap moves an item out of the dock, and into it.
    static bool GetDockDirectGet() { return ReadFlag("dock_direct_get"); }
    static void SetDockDirectGet(bool is_direct) { WriteFlag("dock_direct_get", is_direct); }
    static bool GetDockDirectPut() { return ReadFlag("dock_direct_put"); }
    static void SetDockDirectPut(bool is_direct) { WriteFlag("dock_direct_put", is_direct); }

    // For the cloud. The empty text frees a slot.
    static std::string GetDockPageStr(int dock_index, int from, int count);
    static void SetDockItem(int dock_index, int index, std::string_view data);
};
