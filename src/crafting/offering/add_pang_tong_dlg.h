#pragma once

#include "crafting/offering/offering_dlg.h"

// Pang Tong, the master of soul refining, joins for soul gems (HunZhu) of the third star.
class AddPangTongDlg : public Singleton<AddPangTongDlg, OfferingDlg> {
public:
    static constexpr int kGemStar = 3;

    AddPangTongDlg();

private:
    std::vector<std::shared_ptr<EquipMatItem>> Stacks() const override;
    View Slot() const override;
    std::function<int()> MakeTile(Object& parent, std::shared_ptr<EquipMatItem> copy) override;
    void Recruit() override;
};
