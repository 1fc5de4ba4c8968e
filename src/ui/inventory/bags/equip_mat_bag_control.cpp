/*
 * Shows the material bag as a page of the main dialog, with a sort button at its foot. The base
 * screen handles paging and redrawing, and asks MakeTile for the tile of each position it draws.
 */
#include "ui/inventory/bags/equip_mat_bag_control.h"

#include "core/dlg_all.h"
#include "core/sound_manager.h"
#include "ui/inventory/tiles/bag_item_control.h"
#include "ui/theme/theme.h"

void EquipMatBagControl::OnCreate() {
    Build(DlgAll::Instance()->AddPage(kTab, "material_bag", "ui_bag_materials", Picture("Bags/Materials")),
          *MaterialBag::Instance(), theme::Button("sort_materials", "ui_bag_sort", OnClickSortBag));
}

Object* EquipMatBagControl::MakeTile(int pos) {
    return BagItemControl::Make(*_item_parent, MaterialBag::Instance()->At(pos), EquipmentItemBottomBtnType::Sell);
}

void EquipMatBagControl::OnClickSortBag() {
    MaterialBag::Instance()->Sort();
    SoundManager::Instance()->PlaySound("BagSort");
}
