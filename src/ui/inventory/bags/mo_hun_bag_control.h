#pragma once

#include "items/storage/soul_bag.h"
#include "ui/inventory/bags/bag_screen.h"

// The screen of `SoulBag`.
class MoHunBagControl : public Singleton<MoHunBagControl>, public BagScreen {
public:
    static constexpr int kTab = 3;

    MoHunBagControl() : BagScreen(250, 260) {}

    static void OnClickSortBag();
    // Stores and redraws a soul that has been fed or given a gem.
    static void RefreshMoHunState(const MoHun& mohun) { SoulBag::Instance()->RefreshItem(mohun); }

private:
    void OnCreate() override;
    Object* MakeTile(int pos) override;
};
