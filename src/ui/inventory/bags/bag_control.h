#pragma once

#include "core/singleton.h"
#include "items/storage/equipment_bag.h"
#include "ui/inventory/bags/bag_screen.h"

// The screen of `EquipmentBag`, the button that opens it, and the gold and diamond counters.
class BagControl : public Singleton<BagControl>, public BagScreen {
public:
    static constexpr int kTab = 1;

    BagControl() : BagScreen(250, 250) {}

    // What fits slot `type` of a hero, the best first. `desc` receives the slot's name, if there is such a slot.
    static EquipmentBag::Equipments GetEquipmentBySlotIndex(int type, int charIndex, std::string& desc);
    // Which weapons that hero can wield, as a sentence.
    static std::string GetWeaponRequire(int charIndex);
    // -1 when it is not in the bag.
    static int GetEquipmentPos(const ItemBase& equip) { return EquipmentBag::Instance()->PosOf(equip); }
    void RefreshEquipment(int pos) { RefreshCell(pos); }
    void RefreshEquipment(const ItemBase& equip) { RefreshCell(GetEquipmentPos(equip)); }

    // The keys that the bag is sorted by, highest first.
    static int GetItemValue(const ItemBase* i);
    static int GetItemValueByType(const ItemBase* i);
    static void DoSort(bool by_quality_or_type);
    // Dismantles a piece, locked or not, and drops its yield at the hero's feet. False when it is not in the bag.
    static bool SellEquipment(std::shared_ptr<Equipment> equipment);
    // Every unlocked piece of just that quality, for base materials only.
    static void SellByQuality(int quality);
    static void DoBatUnlock(int quality);

    void OnClickSortBag();
    void OnCancelSortEquip() { _sort_type_dlg->SetActive(false); }
    void OnClickSortByQuality() { SortAndClose(true); }
    void OnClickSortByType() { SortAndClose(false); }
    void OnClickOpenSellBat();
    void OnClickCloseSellBat() { _sell_bat_dlg->SetActive(false); }
    void OnClickSellAllQuality0() { SellUpToAndClose(0); }
    void OnClickSellAllQuality1() { SellUpToAndClose(1); }
    void OnClickSellAllQuality2() { SellUpToAndClose(2); }
    void OnClickSellAllQuality3() { SellUpToAndClose(3); }
    void OnClickOpenUnlockBat();
    void OnCancelUnlockBat() { _unlock_bat_dlg->SetActive(false); }
    void OnClickUnlockAllEquip4() { UnlockAndClose(4); }
    void OnClickUnlockAllEquip5() { UnlockAndClose(5); }

    void SetGold(double gold);
    void SetDiamond(int diamond);

    // This bag has no tabs of its own, and gems and other stacks lie in the material bag.
    static void SetBagTabIndex(int /*tab_index*/) {}
    static EquipmentBag::Items GetBagGems() { return {}; }
    static bool ConsumeGem(ConsumeItemType /*gemtype*/) { return false; }
    static void RefreshCosumeItemCount(const ItemBase& /*consumeItem*/) {}

    std::vector<Ref<Label>> _golds, _diamonds;
    Ref<Object> _sort_type_dlg, _sell_bat_dlg, _unlock_bat_dlg;

private:
    void OnCreate() override;
    Object* MakeTile(int pos) override;
    View Counters();
    View BatchButtons();
    void BuildBatchDialogs();
    void SortAndClose(bool by_quality);
    void SellUpToAndClose(int highest_quality);
    void UnlockAndClose(int quality);
};
