/*
 * Runs the choice of a piece for one slot of the current hero. ShowSelectEquipmentDlg gathers and
 * sorts the fitting pieces, MakeChips offers filter chips for the kinds that suit the hero and
 * have a match, and choosing a chip leads to OnChooseEquipSP, which lays out one place per
 * candidate. OnFrame then has MakeCards fill places with cards as the list scrolls. A choice ends
 * in OnSelectEquipment and a removal in DropCurrentEquipment; both move pieces between bag and
 * hero, then call OnClickCloseDlg, which empties the shared lists. OnCreate must have bound the
 * widgets before any of this.
 */
#include "ui/inventory/chooser/choose_equipment_dlg.h"

#include "core/sound_manager.h"
#include "core/utils.h"
#include "items/storage/equipment_bag.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/scroll_view.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/inventory/bags/bag_control.h"
#include "ui/inventory/chooser/choice_chips.h"
#include "ui/inventory/equipment/equipment_item_control.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"

namespace {

using Role = EquipmentItemBottomBtnType;
using enum eEquipmentChooseSP;

constexpr eEquipmentChooseSP kChipOrder[] = {All,
                                             CritRate,
                                             CritValue,
                                             AtkSpeed,
                                             AddPhysicDamage,
                                             AddFireDamage,
                                             AddColdDamage,
                                             AddDarkDamage,
                                             AddThunderDamage,
                                             AddDebuff,
                                             Anger,
                                             XiXue,
                                             eEquipmentChooseSP::Suit,
                                             ExtraReward,
                                             YuanGuTaiGu,
                                             MaxDamage,
                                             MainAttr,
                                             Vit,
                                             Defense,
                                             Dodge};

// An element is offered only to the heroes who deal it.
bool Suits(eEquipmentChooseSP equip_sp, const CharControl& hero) {
    // The numbers are values of _char_index: hero 8 is offered fire and dark damage but neither
    // cold nor thunder, hero 12 cold and dark.
    static const std::map<eEquipmentChooseSP, std::vector<int>> dealers = {
        {AddFireDamage, {2, 8, 13}}, {AddColdDamage, {10, 12}}, {AddDarkDamage, {8, 12}}, {AddThunderDamage, {1, 11}}};
    // Physical damage goes by the hero's type instead of the table, so it has to be answered
    // before the lookup, which would let it through for everybody.
    if (equip_sp == AddPhysicDamage) return hero._charType != eCharType::Int;
    return !dealers.contains(equip_sp) || std::ranges::count(dealers.at(equip_sp), hero._char_index);
}

// The hero is fetched anew on every call, because the hero screen can move on to another one;
// don't keep the reference across such a change.
CharControl& Hero() {
    return *Ref(HeroInfoControl::Instance()->GetCurrentHero());
}

constexpr Vec2 kCardSize = EquipmentItemControl::kSize;
// The worn piece, the gap after it and two candidates fill the page's width, so that no card is cut at its edge.
static_assert(3 * kCardSize.x + 3 * theme::kGap <= theme::kPageSize.x);
// Candidates whose cards are made at once, before the list has been laid out: more than fill its width.
constexpr int kFirstCards = static_cast<int>(theme::kPageSize.x / (kCardSize.x + theme::kGap)) + 2;

// The result tells whether the bag took the piece. Callers change the hero's slot only after a
// true, so that a piece isn't lost between the two.
bool PutInBag(const std::shared_ptr<Equipment>& piece) {
    return EquipmentBag::Instance()->AddItem(piece, false, piece->_data._quality > 3);
}

// Whether the hero still wears just that in the slot: the set may have been switched since the dialog opened.
bool StillWorn(int slot_index, const std::shared_ptr<Equipment>& piece) {
    // A slot without an entry and a slot that holds null both count as empty, so a null `piece`
    // matches either.
    const EquipmentSet& worn = Hero()._charState.GetCurrentEquipments();
    const auto found = worn.find(slot_index);
    return (found == worn.end() ? nullptr : found->second) == piece;
}

}  // namespace

void ChooseEquipmentDlg::OnCreate() {
    const View candidates =
        Stack(Scroll(Row().Gap(theme::kGap).Bind(_equipment_select_parent), Flow::Row).Cover().Bind(_candidates_scroll),
              theme::Message().Bind(_empty_show).Bind(_empty_show_content));
    // The page gets an empty title because the slot's name is known only on opening, when
    // ShowSelectEquipmentDlg writes it into _sel_equip_title.
    _equipment_select_dlg = &theme::Page(
                                 "choose_equipment", {}, [this] { OnClickCloseDlg(); },
                                 Row(Scroll(Row().Gap(theme::kSmallGap).Bind(_equiptype_sel_p), Flow::Row)).Height(110),
                                 theme::Line(View::Of<EquipmentItemControl>().Name("worn").Bind(_cur_equipment),
                                             candidates.Grow().Height(940))
                                     .Gap(2 * theme::kGap))
                                 .Bind(_sel_equip_title)
                                 .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

bool ChooseEquipmentDlg::ShowSelectEquipmentDlg(int slot_index, std::shared_ptr<Equipment> cur_equp, bool popup_dlg,
                                                eCharType main_attr) {
    const int hero_index = Hero()._char_index;
    std::string slot_name;
    // The call also fills slot_name, which the tip and the title below use.
    _all_equip_list = BagControl::GetEquipmentBySlotIndex(slot_index, hero_index, slot_name);
    _orig_equipment = std::move(cur_equp);
    _slot_index = slot_index;
    const std::string nothing_fits = text::Format("tip_no_equip", slot_name);
    // A worn piece is enough to open the dialog even if the bag offers nothing, since it can still
    // be taken off. The check comes before any widget is touched.
    if (!_orig_equipment && _all_equip_list.empty()) {
        Utils::ShowTip(nothing_fits);
        return false;
    }
    _sel_equip_title->SetText(slot_name);
    _empty_show->SetActive(_all_equip_list.empty());
    _empty_show_content->SetText(nothing_fits);

    using Attr = eEquipmentAttrType;
    // The hero's type serves as an index here, so its main-attribute values must stay 0, 1 and 2
    // in the order Str, Dex, Int. All has no entry and must not reach the array.
    if (main_attr != eCharType::All)
        _hero_main_attr = std::array{Attr::Attr_Str, Attr::Attr_Dex, Attr::Attr_Int}[static_cast<int>(main_attr)];
    // This order is what the All chip shows, and it also settles ties under the other chips, whose
    // sort is stable too.
    std::ranges::stable_sort(_all_equip_list, std::greater(), [=](const auto& piece) { return piece->Gs(main_attr); });
    popup_dlg ? Utils::PopupDialog(*_equipment_select_dlg) : _equipment_select_dlg->SetActive(true);
    MakeChips();
    // The type comes from the slot and not from the piece, because the slot may be empty; then the
    // card has no drop button role either.
    _cur_equipment->Setup(_orig_equipment, Utils::GetEquipmentTypeBySlotIndex(slot_index, hero_index),
                          _orig_equipment ? Role::Drop : Role::None, EquipmentItemType::Hero, hero_index, slot_index);
    return true;
}

void ChooseEquipmentDlg::MakeChips() {
    Utils::ClearChildrenImmediate(*_equiptype_sel_p);
    for (const eEquipmentChooseSP equip_sp : kChipOrder) {
        // An unsuitable kind counts as 0 without a search. With an empty list even All counts 0,
        // and no chip is made.
        const int count = Suits(equip_sp, Hero()) ? static_cast<int>(GetEquipmentBySP(equip_sp).size()) : 0;
        if (count == 0) continue;
        _equiptype_sel_p->AddChild().Add<ChooseEquipAttrType>().Setup(
            equip_sp, [this](const auto& chip) { OnChooseEquipSP(chip); }, count);
    }
    // All heads kChipOrder and suits every hero, so it is the chip chosen here whenever there is a
    // piece to offer.
    if (auto* first = _equiptype_sel_p->GetBelow<ChooseEquipAttrType>(true)) first->OnChooseType();
    Utils::RefreshUIGrid(*_equiptype_sel_p);
}

ChooseEquipmentDlg::Equipments ChooseEquipmentDlg::GetEquipmentBySP(eEquipmentChooseSP equip_sp) const {
    // Filtering works on a copy, so that the full list stays whole for the next chip.
    Equipments pieces = _all_equip_list;
    if (equip_sp == All) return pieces;
    const auto value = [&](const auto& piece) { return piece->GetSPValue(equip_sp, _hero_main_attr); };
    // Values of 5, 0, 12 and 5 leave 12, 5, 5: the zero is dropped and the two fives keep their
    // order from _all_equip_list.
    std::erase_if(pieces, [&](const auto& piece) { return value(piece) <= 0; });
    std::ranges::stable_sort(pieces, std::greater(), value);
    return pieces;
}

void ChooseEquipmentDlg::OnChooseEquipSP(const ChooseEquipAttrType& chip) {
    Utils::ClearChildrenImmediate(*_equipment_select_parent);
    // The counter belongs to the cards just removed. Left as it was, it could equal the new list's
    // size and keep OnFrame from making the remaining cards.
    _made_cards = 0;
    _candidates = GetEquipmentBySP(chip.GetEquipSP());
    _candidate_places.clear();
    // Each candidate keeps its place in the list, and is given its card once it comes near the view.
    for (int place = 0; place < std::ssize(_candidates); ++place) {
        // The empty holder has a card's full size, so the list is as long as with all its cards
        // and nothing shifts when one is added.
        _candidate_places.push_back(&Stack()
                                         .Size(kCardSize.x, kCardSize.y)
                                         .Name(fmt::format("candidate_{}", place))
                                         .Build(*_equipment_select_parent));
    }
    _candidates_scroll->Reset();
    MakeCards(0, kFirstCards);
    Utils::RefreshUIGrid(*_equipment_select_parent);
}

void ChooseEquipmentDlg::OnFrame() {
    // Once the counter reaches the list's size there is nothing left to make, so the scroll
    // position is no longer looked at.
    if (!_equipment_select_dlg->active_in_scene() || _made_cards == std::ssize(_candidates)) return;
    constexpr float kStride = kCardSize.x + theme::kGap;
    const int first = static_cast<int>(_candidates_scroll->offset() / kStride);
    // The range covers one place before the view and a little beyond it. Were the stride 300, an
    // offset of 650 and a view 900 wide would give first = 2 and the range 1 up to 7, so places 1
    // to 6.
    MakeCards(first - 1, first + static_cast<int>(Widget::Of(_candidates_scroll->object()).size().x / kStride) + 2);
}

void ChooseEquipmentDlg::MakeCards(int from, int to) {
    for (int place = std::max(from, 0); place < std::min<int>(to, std::ssize(_candidates)); ++place) {
        Object& holder = *_candidate_places[place];
        // A filled holder is skipped, so a place gets one card and is counted once, however often
        // the view passes it.
        if (!holder.children().empty()) continue;
        const auto& piece = _candidates[place];
        auto& card = holder.AddChild("card").Add<EquipmentItemControl>();
        card.Setup(piece, piece->_data._type, Role::Select, EquipmentItemType::Bag, Hero()._char_index, _slot_index);
        card.SetNotifyTarget([this](std::shared_ptr<Equipment> chosen) { NotifySelect(std::move(chosen)); });
        ++_made_cards;
    }
}

void ChooseEquipmentDlg::OnSelectEquipment(std::shared_ptr<Equipment> equipment) {
    if (equipment) {
        _cur_equipment->Setup(equipment, equipment->_data._type, Role::Drop, EquipmentItemType::Bag, Hero()._char_index,
                              _slot_index);
    }
    // RemoveItem stands last because it changes the bag: it runs only if the piece is among the
    // candidates on show and the slot still holds what it held on opening.
    if (std::ranges::count(_candidates, equipment) && StillWorn(_slot_index, _orig_equipment) &&
        EquipmentBag::Instance()->RemoveItem(*equipment)) {
        if (!_orig_equipment || PutInBag(_orig_equipment)) {
            HeroInfoControl::Instance()->SetHeroEquipment(_slot_index, equipment);
        } else {
            // The bag didn't take the worn piece, so the chosen one goes back and the hero keeps
            // what was worn.
            PutInBag(equipment);
        }
    }
    OnClickCloseDlg();
    SoundManager::Instance()->PlaySound("EquipWeapon");
}

void ChooseEquipmentDlg::DropCurrentEquipment() {
    const int hero_index = Hero()._char_index;
    _cur_equipment->Setup(nullptr, Utils::GetEquipmentTypeBySlotIndex(_slot_index, hero_index), Role::None,
                          EquipmentItemType::Hero, hero_index, _slot_index);
    // The bag must accept the piece before the slot is emptied; if it doesn't, the hero goes on
    // wearing it.
    if (_orig_equipment && StillWorn(_slot_index, _orig_equipment) && PutInBag(_orig_equipment))
        HeroInfoControl::Instance()->SetHeroEquipment(_slot_index, nullptr);
    OnClickCloseDlg();
}

// Besides hiding the window this lets go of the pieces, so the lists don't keep them alive.
// _candidate_places is emptied before the holders that it refers to are destroyed.
void ChooseEquipmentDlg::OnClickCloseDlg() {
    _all_equip_list.clear();
    _candidates.clear();
    _candidate_places.clear();
    _orig_equipment = nullptr;
    Utils::ClearChildrenImmediate(*_equipment_select_parent);
    _equipment_select_dlg->SetActive(false);
}
