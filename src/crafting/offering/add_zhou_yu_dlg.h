#pragma once

#include "crafting/offering/offering_dlg.h"

// Zhou Yu, once the fire god is out, joins for yin-yang stones (YinYangShenShi) of any suit.
class AddZhouYuDlg : public Singleton<AddZhouYuDlg, OfferingDlg> {
public:
    AddZhouYuDlg();

private:
    std::vector<std::shared_ptr<EquipMatItem>> Stacks() const override;
    View Slot() const override;
    std::function<int()> MakeTile(Object& parent, std::shared_ptr<EquipMatItem> copy) override;
    void Recruit() override;
};
