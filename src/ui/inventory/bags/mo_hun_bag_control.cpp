/*
 * Shows the soul bag as a page of the main dialog, with a sort button. The base screen does the
 * paging and calls MakeTile for each cell it draws.
 */
#include "ui/inventory/bags/mo_hun_bag_control.h"

#include "core/dlg_all.h"
#include "core/sound_manager.h"
#include "ui/inventory/tiles/mo_hun_item_control.h"
#include "ui/theme/theme.h"

void MoHunBagControl::OnCreate() {
    Build(DlgAll::Instance()->AddPage(kTab, "soul_bag", "ui_bag_souls", Picture("Bags/Souls")), *SoulBag::Instance(),
          theme::Button("sort_souls", "ui_bag_sort", OnClickSortBag));
}

Object* MoHunBagControl::MakeTile(int pos) {
    const auto soul = SoulBag::Instance()->At(pos);
    // Checked before a child is added, so an empty cell leaves no blank object behind.
    if (!soul) return nullptr;
    Object& tile = _item_parent->AddChild();
    tile.Add<MoHunItemControl>().Setup(soul);
    return &tile;
}

void MoHunBagControl::OnClickSortBag() {
    SoulBag::Instance()->Sort();
    SoundManager::Instance()->PlaySound("BagSort");
}
