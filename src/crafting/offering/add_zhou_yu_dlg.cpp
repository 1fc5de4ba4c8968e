/*
 * Supplies Zhou Yu's part of the offering dialog, listing yin-yang stones as tiles and handing the
 * units placed from them to AddMat.
 */
#include "crafting/offering/add_zhou_yu_dlg.h"

#include "crafting/offering/offer_slot.h"
#include "crafting/yinyang/yin_yang_mat.h"
#include "items/storage/material_bag.h"
#include "story/talk_manager.h"

namespace {

constexpr int kZhouYu = 13, kSlots = 3;

}  // namespace

AddZhouYuDlg::AddZhouYuDlg()
    : Singleton({.name = "zhouyu",
                 .title = "ui_zhouyu_title",
                 .help = "ui_zhouyu_help",
                 .empty = "ui_zhouyu_empty",
                 .slots = kSlots,
                 .missing_tip = "tip_notenough_mat",
                 .hero = kZhouYu}) {}

std::vector<std::shared_ptr<EquipMatItem>> AddZhouYuDlg::Stacks() const {
    // No star is asked for, because a stone's _star holds its suit, as YinYangSlot reads it; a
    // filter on it would shut out suits.
    return MaterialBag::Instance()->GetAllYinYang();
}

View AddZhouYuDlg::Slot() const {
    return View::Of<YinYangSlot>();
}

std::function<int()> AddZhouYuDlg::MakeTile(Object& parent, std::shared_ptr<EquipMatItem> copy) {
    Ref<YinYangMat> tile = &parent.Add<YinYangMat>(YinYangMat::Use::Offering);
    tile->_offer_taken = [this](const std::shared_ptr<EquipMatItem>& stack) { return AddMat(stack); };
    tile->Setup(std::move(copy));
    return [tile] { return tile ? tile->GetUseMatCount() : 0; };
}

void AddZhouYuDlg::Recruit() {
    // Takes no units from the bag here; it only passes the hiring on to TalkManager.
    TalkManager::Instance()->RealAddZhouYu();
}
