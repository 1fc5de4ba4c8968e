#pragma once

#include "crafting/offering/offering_dlg.h"

// Tian Xin, who reads the stars, joins for gems of the fifth star (types 400 to 404).
class AddTianXinDlg : public Singleton<AddTianXinDlg, OfferingDlg> {
public:
    static constexpr int kGemStar = 5;

    AddTianXinDlg();

private:
    std::vector<std::shared_ptr<EquipMatItem>> Stacks() const override;
    View Slot() const override;
    std::function<int()> MakeTile(Object& parent, std::shared_ptr<EquipMatItem> copy) override;
    void Recruit() override;
};
