#pragma once

#include <memory>
#include <vector>

#include "core/singleton.h"
#include "items/equipment/equipment.h"
#include "items/item_base.h"
#include "items/souls/mo_hun.h"
#include "platform/ui/view.h"

class EquipmentItemControl;
class MoHunItemControl;
class RewardItemControl;

// Shows goods that have just been given, and drops them at the main hero, who picks them up as he would loot.
class GlobalGetRewardDlg : public Singleton<GlobalGetRewardDlg> {
public:
    static constexpr int kEquipmentCards = 3;

    // A list of items, each dropped at once.
    void ShowRewards(const std::vector<std::shared_ptr<ItemBase>>& items);
    // Up to one piece a card, each dropped a second later; any more are neither shown nor given.
    void ShowGetEquipments(const std::vector<std::shared_ptr<Equipment>>& items);
    void ShowShine();
    void OnClickClose();

    Ref<Object> _dlg, _item_p, _cards, _shine;
    std::vector<Ref<EquipmentItemControl>> _equipments;
    std::vector<Ref<RewardItemControl>> _cells;

private:
    void Build();
    void Open(bool cards);
};

// The same for souls: a card each, dropped a second later.
class GlobalGetMoHunDlg : public Singleton<GlobalGetMoHunDlg> {
public:
    static constexpr int kSoulCards = 3;

    void ShowGetMoHuns(const std::vector<std::shared_ptr<MoHun>>& items);
    void ShowShine();
    void OnClickClose();

    Ref<Object> _dlg, _shine;
    std::vector<Ref<MoHunItemControl>> _mohuns;
    std::vector<Ref<Object>> _holders;

private:
    void Build();
};
