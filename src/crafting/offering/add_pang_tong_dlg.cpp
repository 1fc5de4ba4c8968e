/*
 * Supplies Pang Tong's part of the offering dialog: which stacks are listed, how a slot and a tile
 * look, and who is recruited. Tiles pass placed units to AddMat.
 */
#include "crafting/offering/add_pang_tong_dlg.h"

#include "crafting/offering/offer_slot.h"
#include "crafting/tiles/lianjin_mat.h"
#include "items/storage/material_bag.h"
#include "story/talk_manager.h"

namespace {

constexpr int kPangTong = 15, kSlots = 3;

}  // namespace

AddPangTongDlg::AddPangTongDlg()
    : Singleton({.name = "pangtong",
                 .title = "ui_pangtong_title",
                 .help = "ui_pangtong_help",
                 .empty = "ui_pangtong_empty",
                 .slots = kSlots,
                 .missing_tip = "tip_notenough_mat",
                 .hero = kPangTong}) {}

std::vector<std::shared_ptr<EquipMatItem>> AddPangTongDlg::Stacks() const {
    // HunZhuSlot draws its picture and three stars from fixed numbers, so a change of kGemStar has
    // to be made there too.
    return MaterialBag::Instance()->GetAllHunZhu(kGemStar);
}

View AddPangTongDlg::Slot() const {
    return View::Of<HunZhuSlot>();
}

std::function<int()> AddPangTongDlg::MakeTile(Object& parent, std::shared_ptr<EquipMatItem> copy) {
    Ref<LianJinMat> tile = &parent.Add<LianJinMat>(LianJinMat::Form::Offering);
    tile->_offer_taken = [this](const std::shared_ptr<EquipMatItem>& stack) { return AddMat(stack); };
    tile->Setup(std::move(copy));
    // The tile is tested at each call, so one that is gone counts as 0 units.
    return [tile] { return tile ? tile->GetUseMatCount() : 0; };
}

void AddPangTongDlg::Recruit() {
    TalkManager::Instance()->RealAddPangTong();
}
