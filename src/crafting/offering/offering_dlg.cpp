/*
 * Runs a recruit by offering: units from tiles fill a row of slots, and a hire trades them for a
 * hero. ShowUp lists clones of the qualifying stacks, so the bag itself changes only in
 * OnClickZhaoLan. That method asks the tiles how much of each stack is placed, checks the total
 * against the bag, removes it and then recruits. Derived classes supply the stacks, the slot view,
 * the tiles and the recruiting, while the joined banner is played from here.
 */
#include "crafting/offering/offering_dlg.h"

#include "core/data_control.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "crafting/offering/offer_slot.h"
#include "crafting/offering/placed_units.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"

namespace {

constexpr float kJoinedSeconds = 2.4f;

// std::ssize is signed, so a negative index compares correctly. An index outside the roster gives
// null, which the callers turn into a blank picture or name.
const CharControl* HeroOf(int index) {
    const auto& heroes = DataControl::Instance()->_heros;
    return index >= 0 && index < std::ssize(heroes) ? heroes[index] : nullptr;
}

}  // namespace

void OfferingDlg::OnCreate() {
    // The banner that greets the hero who joins, in a glow, below the tips.
    const CharControl* hero = HeroOf(_kind.hero);
    const View card = theme::Frame()
                          .Add(theme::Portrait(hero ? hero->_head_icon : Picture(), 220),
                               theme::Title().OneLine().Tint(theme::kGold).Bind(_joined_name),
                               theme::Body("ui_offer_joined").TextAlign(Align::Centre))
                          .AlignItems(Align::Centre);
    const View banner = Stack(Icon(Picture("Theme/Glow")).Cover().Scale(2).Tint(theme::kGold.WithAlpha(0.9f)), card)
                            .Name(_kind.name + "_joined")
                            .Anchor(kBottom)
                            .Offset(0, 110)
                            .Hidden();
    // Built apart from the dialog and on the popup layer, so the banner can still play after
    // OnClickClose has hidden the dialog.
    Stack(banner).Cover().Hidden().Bind(_joined).Build(Canvas::Layer(CanvasLayer::Popups));
}

View OfferingDlg::Reward() const {
    const CharControl* hero = HeroOf(_kind.hero);
    // The title names the hero already; a small portrait leaves the bag's list room for a whole row of names.
    return theme::Line(theme::Portrait(hero ? hero->_head_icon : Picture(), 120),
                       theme::Paragraph(_kind.help).MaxWidth(1150).Grow())
        .AlignItems(Align::Centre);
}

void OfferingDlg::Build() {
    std::vector<View> slots;
    for (int i = 0; i < _kind.slots; ++i) slots.push_back(Slot().Name("slot" + std::to_string(i)).Bind(_mat_slots));
    theme::Dialog(
        _kind.name, _kind.title, [this] { OnClickClose(); }, Reward(),
        theme::Lines(theme::Heading("ui_offer_slots"), Row().Add(slots).Gap(2 * theme::kGap).Justify(Align::Centre)),
        theme::Lines(theme::Heading("ui_offer_bag"),
                     theme::List(theme::TileGrid(6).Bind(_mat_p), _kind.empty).MinSize(0, 300).MaxHeight(460)),
        theme::Buttons(theme::Button(_kind.name + "_hire", "ui_offer_hire", [this] { OnClickZhaoLan(); })
                           .MinSize(320, 0)
                           .With<ButtonState>()
                           .Bind(_hire_btn)))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

void OfferingDlg::ShowUp() {
    // The dialog is built on the first opening and reused afterwards, so slots, button and tiles
    // all have to be reset below.
    if (!_dlg) Build();
    SoundManager::Instance()->PlaySound("PopWindow");
    Utils::PopupDialog(*_dlg);
    for (const Ref<OfferSlot>& slot : _mat_slots) slot->Setup(nullptr);
    _hire_btn->SetAvailable(false);
    Utils::ClearChildrenImmediate(*_mat_p);
    _mats.clear();
    for (const auto& stack : Stacks()) {
        if (!stack || stack->_count <= 0) continue;
        auto copy = stack->Clone();
        // Skipped stacks use up no number, so a tile's number equals its index in `_mats`: counts
        // of 5, 0 and 2 give tile0 and tile1.
        Object& tile = _mat_p->AddChild("tile" + std::to_string(_mats.size()));
        _mats.push_back({copy, MakeTile(tile, copy)});
    }
    Utils::RefreshUIGrid(*_mat_p);
}

bool OfferingDlg::AddMat(std::shared_ptr<EquipMatItem> item) {
    for (const Ref<OfferSlot>& slot : _mat_slots) {
        if (!slot->IsEmpty()) continue;
        slot->Setup(std::move(item));
        CheckSlotState();
        return true;
    }
    return false;
}

bool OfferingDlg::CheckSlotState() {
    // none_of is true for an empty row, so without the first test a dialog with no slots would
    // count as full.
    const bool full = !_mat_slots.empty() &&
                      std::ranges::none_of(_mat_slots, [](const Ref<OfferSlot>& slot) { return slot->IsEmpty(); });
    if (_hire_btn) _hire_btn->SetAvailable(full);
    return full;
}

std::vector<int> OfferingDlg::UsedCounts() const {
    std::vector<int> used;
    for (const Listed& listed : _mats) used.push_back(listed.used());
    return used;
}

void OfferingDlg::OnClickZhaoLan() {
    if (!_dlg || !CheckSlotState()) return Utils::ShowTip(text::Get(_kind.missing_tip));
    std::vector<PlacedUnits> placed;
    // The counts come from the tiles, not the slots, so units of one stack lying in several slots
    // arrive as a single entry.
    for (const Listed& listed : _mats) {
        if (const int used = listed.used(); used > 0) placed.push_back({listed.stack, used});
    }
    // What was placed may have left the bag since the dialog opened.
    MaterialBag& bag = *MaterialBag::Instance();
    if (!placed_units::BagHolds(bag, placed)) return Utils::ShowTip(text::Get(_kind.missing_tip));
    placed_units::Take(bag, placed);
    OnClickClose();
    Recruit();
    SoundManager::Instance()->PlaySound("HeroLvUp");
    Start(ShowJoinedAsyc());
}

Routine OfferingDlg::ShowJoinedAsyc() {
    const CharControl* hero = HeroOf(_kind.hero);
    _joined_name->SetText(hero ? hero->GetName() : "");
    // Relies on OnCreate having put the banner into the overlay as its first child.
    Object& banner = *_joined->children().front();
    _joined->SetActive(true);
    banner.SetActive(true);
    // An earlier showing ends with the banner faded to 0, so alpha and scale are set back before
    // the tween starts.
    banner.alpha = 1;
    banner.scale = Vec3(0.6f);
    tween::ScaleTo(banner, Vec3(1), 0.35f, Ease::OutBack);
    co_await Seconds(kJoinedSeconds);
    tween::FadeTo(banner, 0, 0.4f);
    // Slightly longer than the 0.4 s fade, so the overlay is switched off only after the banner
    // has faded out.
    co_await Seconds(0.45f);
    _joined->SetActive(false);
}

void OfferingDlg::OnClickClose() {
    // Only hides the dialog; the slots are emptied by the next ShowUp. `_dlg` is still null before
    // the first opening.
    if (_dlg) _dlg->SetActive(false);
}
