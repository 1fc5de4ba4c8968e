/*
 * Runs the gem socket of the soul in the pop-up: a gem is picked from the material bag and put in,
 * or taken out for gold. The choice waits in a pending field, and where a gem would be lost or
 * paid for, a dialog shows the price and its buttons carry on from that field. Changes to the
 * socket all go through SetCurrentHunZhu, which updates the card and stores the soul. The checks
 * for a gem and for room in the bag come before the payment.
 */
#include <algorithm>

#include "core/data_control.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "items/souls/hun_zhu.h"
#include "items/storage/material_bag.h"
#include "ui/inventory/souls/choose_hun_zhu_control.h"
#include "ui/inventory/souls/mo_hun_attr.h"
#include "ui/inventory/souls/single_mo_hun_show.h"
#include "ui/inventory/souls/socket_gems.h"
#include "ui/inventory/tiles/mo_hun_item_control.h"
#include "ui/theme/theme.h"

namespace {

View RemovalCost(Ref<Label>& amount) {
    return theme::Buttons(theme::Body("ui_soul_gem_cost"),
                          theme::Price(theme::GoldIcon(), theme::Value().Bind(amount)));
}

// The colour is only a hint: gold equal to the cost still counts as enough, and anything less
// turns the figure red. PayRemoval decides when the player confirms.
void ShowRemovalCost(Label& label, int star) {
    const int cost = HunZhu::GetDropHunZhuCost(star);
    label.SetText(Utils::GetNumberStr(cost));
    label.SetColor(DataControl::Instance()->GetGold() >= cost ? Color::Bytes(255, 186, 52) : Color{1, 0, 0});
}

// Charges by the star of the gem that comes out, not of the one that goes in. Callers take false
// as unpaid and leave the socket alone.
bool PayRemoval(const EquipMatItem& gem) {
    return DataControl::Instance()->AddGold(-HunZhu::GetDropHunZhuCost(gem._star));
}

}  // namespace

View SingleMoHunShow::GemPanel() {
    _choose_hunzhu_obj = View::Of<ChooseHunZhuControl>();
    const View note = theme::Message("ui_soul_no_gems").Tint(theme::kFaint).Cover().Bind(_choose_hunzhu_empty_tip);
    return theme::Lines(View::Of<ChooseHunZhuControl>().Name("socketed_gem").Bind(_plug_cur_hunzhu),
                        theme::Heading("ui_soul_gems"),
                        theme::List(Column().Gap(theme::kSmallGap).Bind(_choose_hunzhu_p), {}).Add(note))
        .Name("soul_gems")
        .Size(1080, theme::kPageSize.y)
        .Hidden()
        .Bind(_plug_hunzhu_panel);
}

void SingleMoHunShow::BuildGemConfirmations() {
    Object& layer = Canvas::Layer(CanvasLayer::Popups);
    theme::Dialog(
        "soul_gem_drop", "ui_soul_gem_drop", [this] { OnClickCloseConfirmDropDlg(); },
        theme::Message("ui_soul_gem_drop_ask"), RemovalCost(_lb_drop_cost),
        theme::Button("soul_gem_drop_yes", "ui_equipment_drop", [this] { OnClickConfirmDrop(); }))
        .Bind(_confirm_drop_dlg)
        .Build(layer);
    // Both answers put the new gem in. They differ in the old one, which is lost for free or goes
    // back to the bag for the price shown.
    theme::Dialog(
        "soul_gem_replace", "ui_soul_gem_replace", [this] { OnClickCloseConfirmReplaceDlg(); },
        theme::Message("ui_soul_gem_replace_ask"), RemovalCost(_lb_drop_replace_cost),
        theme::Buttons(
            theme::QuietButton("soul_gem_destroy", "ui_soul_gem_destroy", [this] { OnClickConfirmReplaceDirect(); }),
            theme::Button("soul_gem_keep", "ui_soul_gem_keep", [this] { OnClickConfirmDropAndReplace(); })))
        .Bind(_confirm_replace_dlg)
        .Build(layer);
}

void SingleMoHunShow::ShowPlugHunZhu() {
    // Null when the card shows no socket row, so there is nothing to plug into.
    if (!_mohun->_hunzhu_attr) return;
    _plug_hunzhu_panel->SetActive(true);
    _mohun->_hunzhu_attr->SetShowingPlugGem(true);
    const auto held = socket_gems::GemOf(_mohun->_hunzhu_attr->GetHunZhu());
    _plug_cur_hunzhu->Setup(held, held ? 1 : 0, true);

    auto stacks = MaterialBag::Instance()->GetAllHunZhu(0);
    // Dearest first; stacks of equal value keep the order in which the bag gave them.
    std::ranges::stable_sort(stacks, std::greater(),
                             [](const auto& stack) { return ItemBase::GetItemValue(stack.get()); });
    // The old rows must be gone at once, because a row takes its number from the count of
    // children: the first is gem_0, the next gem_1.
    Utils::ClearChildrenImmediate(*_choose_hunzhu_p);
    _choose_hunzhu_empty_tip->SetActive(stacks.empty());
    for (const auto& stack : stacks) {
        const View row = View(_choose_hunzhu_obj).Name("gem_" + std::to_string(_choose_hunzhu_p->children().size()));
        row.Build(*_choose_hunzhu_p).Get<ChooseHunZhuControl>()->Setup(stack, stack->_count, false);
    }
    Utils::RefreshUIGrid(*_choose_hunzhu_p);
}

void SingleMoHunShow::HidePlugHunZhu() {
    _plug_hunzhu_panel->SetActive(false);
    // Writing the socket rebuilds the card's rows, so this may be a newer row than the one marked
    // at opening, or none.
    if (_mohun->_hunzhu_attr) _mohun->_hunzhu_attr->SetShowingPlugGem(false);
}

// A code of 0 or below means no socket, and nothing becomes pending. An empty socket is filled at
// once; a filled one asks first, priced by the star of the gem already inside.
void SingleMoHunShow::PlugHunZhu(std::shared_ptr<EquipMatItem> stack) {
    if (!soul() || soul()->_hunzhu_info <= 0) return;
    _cur_plug_hunzhu = std::move(stack);
    if (HunZhu::HoldsGem(soul()->_hunzhu_info)) {
        ShowRemovalCost(*_lb_drop_replace_cost, HunZhu::GetHunZhuStar(soul()->_hunzhu_info));
        Utils::PopupDialog(*_confirm_replace_dlg);
    } else {
        DoPlugHunZhu();
    }
}

// Emptying the pending field makes a second confirmation do nothing. The unit leaves the bag
// before the socket is written, so a stack that cannot be removed leaves the soul as it was. The
// local pointer keeps the stack readable after RemoveItem.
bool SingleMoHunShow::DoPlugHunZhu() {
    const auto stack = std::exchange(_cur_plug_hunzhu, nullptr);
    const bool plugged = stack && MaterialBag::Instance()->RemoveItem(*stack, 1) &&
                         SetCurrentHunZhu(HunZhu::GetHunZhuInfo(stack->_type, stack->_star));
    HidePlugHunZhu();
    return plugged;
}

void SingleMoHunShow::OnClickConfirmReplaceDirect() {
    DoPlugHunZhu();
    OnClickCloseConfirmReplaceDlg();
}

void SingleMoHunShow::OnClickConfirmDropAndReplace() {
    // Built from the code now, since DoPlugHunZhu overwrites it.
    const auto old_gem = soul() ? socket_gems::GemOf(soul()->_hunzhu_info) : nullptr;
    // Payment stands last, so that a missing gem or a full bag is found before any gold is taken.
    if (!old_gem || !_cur_plug_hunzhu || !socket_gems::CheckRoom() || !PayRemoval(*old_gem)) return;
    if (DoPlugHunZhu()) MaterialBag::Instance()->AddItem(old_gem);
    OnClickCloseConfirmReplaceDlg();
}

void SingleMoHunShow::OnClickCloseConfirmReplaceDlg() {
    _confirm_replace_dlg->SetActive(false);
}

void SingleMoHunShow::DropHunZhu(std::shared_ptr<EquipMatItem> gem) {
    if (!gem || !socket_gems::CheckRoom()) return;
    _cur_drop_hunzhu = std::move(gem);
    ShowRemovalCost(*_lb_drop_cost, _cur_drop_hunzhu->_star);
    Utils::PopupDialog(*_confirm_drop_dlg);
}

void SingleMoHunShow::OnClickConfirmDrop() {
    // Nothing is paid for a socket that holds no gem to take out.
    const bool held = soul() && socket_gems::GemOf(soul()->_hunzhu_info);
    if (!_cur_drop_hunzhu || !held || !PayRemoval(*_cur_drop_hunzhu)) return;
    DoDrop();
    OnClickCloseConfirmDropDlg();
}

void SingleMoHunShow::DoDrop() {
    // The socket is emptied first; if that is refused, no gem reaches the bag.
    if (!SetCurrentHunZhu(HunZhu::kEmptySocket)) return;
    MaterialBag::Instance()->AddItem(std::exchange(_cur_drop_hunzhu, nullptr));
    HidePlugHunZhu();
    SoundManager::Instance()->PlaySound("EquipFenJie");
}

void SingleMoHunShow::OnClickCloseConfirmDropDlg() {
    _confirm_drop_dlg->SetActive(false);
}

bool SingleMoHunShow::SetCurrentHunZhu(int code) {
    if (!soul() || soul()->_hunzhu_info <= 0) return false;
    // Emptying an empty socket counts as a failure, which keeps DoDrop from handing out a gem that
    // was not there.
    if (code == HunZhu::kEmptySocket && soul()->_hunzhu_info == HunZhu::kEmptySocket) return false;
    // The card writes the code into the soul, so StoreSoul has to come after it.
    _mohun->SetHunZhu(code);
    StoreSoul();
    SoundManager::Instance()->PlaySound("Forge");
    return true;
}
