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

    void SetGold(double gold);
    void SetDiamond(int diamond);

    // This bag has no tabs of its own, and gems and other stacks lie in the material bag.
    static void SetBagTabIndex(int /*tab_index*/) {}
    static EquipmentBag::Items GetBagGems() { return {}; }
    static bool ConsumeGem(ConsumeItemType /*gemtype*/) { return false; }
    static void RefreshCosumeItemCount(const ItemBase& /*consumeItem*/) {}

    std::vector<Ref<Label>> _golds, _diamonds;

private:
    void OnCreate() override;
    Object* MakeTile(int pos) override;
    View Counters();
};
