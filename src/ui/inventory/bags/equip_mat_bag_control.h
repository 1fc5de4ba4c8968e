#pragma once

#include "items/storage/material_bag.h"
#include "ui/inventory/bags/bag_screen.h"

// The screen of `MaterialBag`.
class EquipMatBagControl : public Singleton<EquipMatBagControl>, public BagScreen {
public:
    static constexpr int kTab = 2;

    EquipMatBagControl() : BagScreen(250, 250) {}

    static void OnClickSortBag();
    // -1 when it is not in the bag.
    static int GetEquipmentPos(const EquipMatItem& item) { return MaterialBag::Instance()->PosOf(item); }
    void RefreshEquipment(int pos) { RefreshCell(pos); }

private:
    void OnCreate() override;
    Object* MakeTile(int pos) override;
};
