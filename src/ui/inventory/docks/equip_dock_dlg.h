#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/singleton.h"
#include "items/storage/dock_section.h"
#include "ui/inventory/docks/dock_board.h"

class DockLockPart;
class Equipment;
class Label;

// The storehouse: one section of the dock, beside what the bag holds for it. A refused move changes nothing.
class EquipDockDlg : public Singleton<EquipDockDlg> {
public:
    void ShowUp(eEquipDockType show_type);
    void OnClickClose() { _dlg->SetActive(false); }
    bool IsShowingDock() const { return _dlg->active_in_scene(); }
    eEquipDockType GetCurrentDockType() const { return _show_type; }

    // By value, since the tile that held the item does not outlive the move.
    void AddToDock(std::shared_ptr<Equipment> equip);
    void GetFromDock(std::shared_ptr<Equipment> equip);
    void AddMoHunToDock(std::shared_ptr<MoHun> mohun);
    void GetMoHunFromDock(std::shared_ptr<MoHun> mohun);

    // The cell of this very object on either side, or -1.
    int GetDockEquipmentPos(const ItemBase& equip) const { return _dock_side.PosOf(&equip); }
    int GetBagEquipmentPos(const ItemBase& equip) const { return _bag_side.PosOf(&equip); }
    void RefreshDockEquipment(int pos) { _dock_side.Refresh(pos); }
    void RefreshBagEquipment(const ItemBase& equip) { _bag_side.Refresh(GetBagEquipmentPos(equip)); }
    // Stores and redraws an item of the shown section that has changed. False when it is not there.
    bool RefreshDocked(const ItemBase& equip);
    bool RefreshDocked(const MoHun& mohun);

    // Read from the store, whatever is shown.
    static std::vector<std::shared_ptr<Equipment>> GetAllEquipment();
    static std::vector<std::shared_ptr<MoHun>> GetAllMoHun();
    static int GetDockWidth() { return kDockWidth; }
    static int GetDockHeight() { return kDockHeight; }

    // Whether a tap moves an item without showing it first.
    bool IsDirectGet() const { return _is_direct_get; }
    bool IsDirectPut() const { return _is_direct_put; }
    void OnChangeDirectGet();
    void OnChangeDirectPut();

    void OnClickLock();
    void OnClickConfirmUnlock();
    void OnClickCancelUnlock() { _confirm_unlock_dlg->SetActive(false); }

    // An item has changed sides, so its pop-up should close.
    Signal<> _equipment_moved, _soul_moved;

    Ref<Object> _dlg, _confirm_unlock_dlg;
    int _capacity = 0;
    int _unlocked_lv = 0;

private:
    void OnCreate() override;
    void OnStart() override;
    void BuildUnlockDialog();
    void ShowSwitches();

    void LoadSection();
    void RefreshLocks();
    void LoadDock();
    void LoadBagSide();
    void RefreshCountInfo();
    int DockedCount() const;
    int UnlockPrice() const;
    void FinishMove(const Signal<>& moved);

    eEquipDockType _show_type = eEquipDockType::Weapon;
    // Only the shown section is loaded.
    std::optional<DockSection<ItemBase>> _dock_items;
    std::optional<DockSection<MoHun>> _dock_mohuns;
    DockBoard _dock_side{kDockWidth}, _bag_side{6};
    std::vector<Ref<DockLockPart>> _lock_parts;

    bool _is_direct_get = false, _is_direct_put = false;
    Ref<Object> _direct_get_inside, _direct_put_inside;
    Ref<Label> _dock_title, _bag_info, _dock_info, _unlock_cost;
};
