/*
 * Supplies Tian Xin's part of the offering dialog: star-5 gems are listed as tiles, and the units
 * placed from them go through AddMat towards three slots.
 */
#include "crafting/offering/add_tian_xin_dlg.h"

#include "crafting/offering/offer_slot.h"
#include "crafting/offering/tian_xin_gem_mat.h"
#include "items/storage/material_bag.h"
#include "story/talk_manager.h"

namespace {

constexpr int kTianXin = 12, kSlots = 3;

}  // namespace

AddTianXinDlg::AddTianXinDlg()
    : Singleton({.name = "tianxin",
                 .title = "ui_tianxin_title",
                 .help = "ui_tianxin_help",
                 .empty = "ui_tianxin_empty",
                 .slots = kSlots,
                 .missing_tip = "tip_notenough_gem",
                 .hero = kTianXin}) {}

std::vector<std::shared_ptr<EquipMatItem>> AddTianXinDlg::Stacks() const {
    // Both tests are needed: a star-4 gem fails the second, and a star-5 material of another sort
    // fails the first.
    return MaterialBag::Instance()->Select(
        [](const EquipMatItem& item) { return IsGem(item._type) && item._star == kGemStar; });
}

View AddTianXinDlg::Slot() const {
    return View::Of<TianXinGemSlot>();
}

std::function<int()> AddTianXinDlg::MakeTile(Object& parent, std::shared_ptr<EquipMatItem> copy) {
    Ref<TianXinGemMat> tile = &parent.Add<TianXinGemMat>();
    // AddMat's answer goes back to the tile. The handler holds this dialog's address, so the
    // dialog has to outlive its tiles.
    tile->_offer_taken = [this](const std::shared_ptr<EquipMatItem>& stack) { return AddMat(stack); };
    tile->Setup(std::move(copy));
    return [tile] { return tile ? tile->GetUseMatCount() : 0; };
}

void AddTianXinDlg::Recruit() {
    TalkManager::Instance()->RealAddTianXin();
}
