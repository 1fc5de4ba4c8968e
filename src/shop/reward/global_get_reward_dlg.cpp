/*
 * Shows the player what was just won, in one dialog for items and equipment and another for souls.
 * Each is built on its first use and then reused with new contents. The show methods do more than
 * display: they also pass each shown reward to MapControl::DropItem, so showing the same list
 * twice drops it twice. A glow effect is started last, once the contents are in place.
 */
#include "shop/reward/global_get_reward_dlg.h"

#include "core/sound_manager.h"
#include "core/utils.h"
#include "shop/reward/reward_item_control.h"
#include "ui/inventory/equipment/equipment_item_control.h"
#include "ui/inventory/shine.h"
#include "ui/inventory/tiles/mo_hun_item_control.h"
#include "ui/theme/theme.h"
#include "world/map/map_control.h"

using Role = EquipmentItemBottomBtnType;

namespace {

constexpr float kCardScale = 0.8f, kSoulCardWidth = 600, kSoulCardHeight = 860;
constexpr float kDropDelay = 1;

View Glow() {
    return Icon(Picture("Theme/Glow")).Cover().Hidden();
}

}  // namespace

// Items and equipment

void GlobalGetRewardDlg::Build() {
    std::vector<View> cards;
    for (int i = 0; i < kEquipmentCards; ++i) {
        // The stack around a card takes the scaled size, 0.8 of kSize, to match the card drawn
        // inside it.
        const Vec2 size = EquipmentItemControl::kSize * kCardScale;
        cards.push_back(Stack(View::Of<EquipmentItemControl>().Scale(kCardScale).Bind(_equipments))
                            .Size(size.x, size.y)
                            .Name("reward_card" + std::to_string(i)));
    }
    const View body =
        Stack(theme::Lines(
                  theme::List(theme::TileGrid(6).Name("reward_items").Bind(_item_p)).MinSize(1200, 320).MaxHeight(700),
                  Row(cards).Gap(theme::kGap).Justify(Align::Centre).Bind(_cards)),
              Glow().Bind(_shine));
    theme::Dialog(
        "got_rewards", "ui_got_rewards", [this] { OnClickClose(); }, body,
        theme::Buttons(theme::Button("got_rewards_ok", "ui_confirm", [this] { OnClickClose(); }).MinSize(320, 0)))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

void GlobalGetRewardDlg::Open(bool cards) {
    if (!_dlg) Build();
    // Comes after Build, which binds _dlg and the parts that are switched below.
    Utils::PopupDialog(*_dlg, true, false, false);
    // Only the part in use shows: the list for items, the cards for equipment.
    _item_p->parent()->parent()->SetActive(!cards);
    _cards->SetActive(cards);
    SoundManager::Instance()->PlaySound("PopWindow");
}

void GlobalGetRewardDlg::ShowRewards(const std::vector<std::shared_ptr<ItemBase>>& items) {
    Open(false);
    Utils::ClearChildrenImmediate(*_item_p);
    // The entries refer to cells that the line above has just destroyed, so both must be cleared
    // together.
    _cells.clear();
    for (const auto& item : items) {
        if (!item) continue;
        // Numbered by the cells made so far, not by position in the list: with a null in the
        // middle of three items the names are still reward0 and reward1.
        auto& cell = _item_p->AddChild("reward" + std::to_string(_cells.size())).Add<RewardItemControl>();
        cell.Setup(item, true, true);
        _cells.emplace_back(&cell);
        MapControl::Instance()->DropItem(item, std::nullopt, 0, true);
    }
    // Waits until all the cells have been added, so the grid is laid out once for the full set.
    Utils::RefreshUIGrid(*_item_p);
    ShowShine();
}

void GlobalGetRewardDlg::ShowGetEquipments(const std::vector<std::shared_ptr<Equipment>>& items) {
    Open(true);
    // Runs over the cards, not the items. Spare cards are hidden, and an item beyond the last card
    // is neither shown nor dropped, so callers should pass at most kEquipmentCards.
    for (int i = 0; i < std::ssize(_equipments); ++i) {
        const bool shown = i < std::ssize(items) && items[i];
        // Switches the sized stack around the card, since hiding the card alone would leave that
        // stack active in the row.
        _equipments[i]->object().parent()->SetActive(shown);
        if (!shown) continue;
        MapControl::Instance()->DropItem(items[i], std::nullopt, kDropDelay, true);
        _equipments[i]->Setup(items[i], items[i]->_data._type, Role::None, EquipmentItemType::Bag, -1, -1);
    }
    ShowShine();
}

void GlobalGetRewardDlg::ShowShine() {
    if (_shine) Start(ShowShineAsyc(_shine));
}

void GlobalGetRewardDlg::OnClickClose() {
    // Closing before the first show is harmless, as _dlg is not bound until Build has run.
    if (_dlg) _dlg->SetActive(false);
}

// Souls

void GlobalGetMoHunDlg::Build() {
    std::vector<View> cards;
    for (int i = 0; i < kSoulCards; ++i) {
        // These cards have a fixed size and no stack around them, which is why ShowGetMoHuns
        // switches the card's own object and not its parent.
        cards.push_back(View::Of<MoHunItemControl>(MoHunItemControl::Form::Card)
                            .Background(Picture("Theme/Card"))
                            .Padding(28)
                            .Size(kSoulCardWidth, kSoulCardHeight)
                            .Name("reward_soul" + std::to_string(i))
                            .Bind(_mohuns));
    }
    const View body = Stack(Row(cards).Gap(theme::kGap).Justify(Align::Centre), Glow().Bind(_shine));
    theme::Dialog(
        "got_souls", "ui_got_souls", [this] { OnClickClose(); }, body,
        theme::Buttons(theme::Button("got_souls_ok", "ui_confirm", [this] { OnClickClose(); }).MinSize(320, 0)))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

void GlobalGetMoHunDlg::ShowGetMoHuns(const std::vector<std::shared_ptr<MoHun>>& items) {
    if (!_dlg) Build();
    Utils::PopupDialog(*_dlg, true, false, false);
    SoundManager::Instance()->PlaySound("PopWindow");
    for (int i = 0; i < std::ssize(_mohuns); ++i) {
        // The index is tested before the item is read, so a short list never reads past its end; a
        // null entry hides its card too.
        const bool shown = i < std::ssize(items) && items[i];
        _mohuns[i]->object().SetActive(shown);
        if (!shown) continue;
        MapControl::Instance()->DropItem(items[i], std::nullopt, kDropDelay);
        _mohuns[i]->Setup(items[i]);
        _mohuns[i]->SetAsType(eMoHunDetailShowType::OnlyShow);
    }
    ShowShine();
}

void GlobalGetMoHunDlg::ShowShine() {
    if (_shine) Start(ShowShineAsyc(_shine));
}

void GlobalGetMoHunDlg::OnClickClose() {
    if (_dlg) _dlg->SetActive(false);
}
