/*
 * Draws the places on the hero screen that show worn equipment and the carried soul, and answers
 * taps on them. OnCreate builds the tile once, and Setup then refills it for whichever item it is
 * given, so it must undo whatever the previous item left behind. The item held since the last
 * Setup decides between the worn and the empty look, and also which dialog a tap opens. The hero
 * isn't stored here: it is fetched from HeroInfoControl at each use, so a tap acts on the hero who
 * is current at that moment.
 */
#include "ui/heroes/screen/hero_slots.h"

#include <fmt/core.h>

#include <algorithm>

#include "core/global_things.h"
#include "core/utils.h"
#include "items/equipment/equipment_define.h"
#include "items/storage/soul_bag.h"
#include "platform/text/text.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/inventory/bags/bag_control.h"
#include "ui/inventory/chooser/choose_equipment_dlg.h"
#include "ui/inventory/equipment/single_item_show_control.h"
#include "ui/inventory/souls/choose_mo_hun_dlg.h"
#include "ui/inventory/souls/single_mo_hun_show.h"
#include "ui/inventory/tiles/mo_hun_item_control.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"

namespace {

constexpr float kSlotSize = 156;
constexpr int kWeaponSlot = 3, kOffhandSlot = 4;
constexpr Color kTooHighOrange{1, 0.5f, 0};

// May give null, so callers test the result before they use it.
CharControl* Hero() {
    return HeroInfoControl::Instance()->GetCurrentHero();
}

// Tells which kind of equipment picture stands in an empty slot. Slots 0 to 2 index kArmour, slot
// 3 takes the first of the hero's weapon types, and that list must hold at least one entry. Slot 4
// indexes kOffhands by character type, so the order of that array has to follow the values of the
// enum: a type of value 2 gives Book. Other slots give None.
eEquipmentType PartOfSlot(int slot, const CharControl& hero) {
    using enum eEquipmentType;
    constexpr eEquipmentType kArmour[] = {Head, Chest, Foot}, kOffhands[] = {Shield, Offhand, Book, None};
    if (slot >= 0 && slot < kWeaponSlot) return kArmour[slot];
    if (slot == kWeaponSlot) return hero._canuse_weapon_types.front();
    return slot == kOffhandSlot ? kOffhands[static_cast<int>(hero.GetCharType())] : None;
}

View Frame() {
    return Icon(GlobalThings::Instance()->_general_bg_frame, kSlotSize);
}

// Starts out green. ShowEmpty may turn it orange on an equipment slot, while the soul slot just
// switches it on and off.
View Plus() {
    return Icon(Picture("Theme/Plus"), 44).Tint(kReadyGreen).Offset(48, -48);
}

// Puts the caption under the tile and binds its label to the caller's member, which Setup writes
// to later. The fixed caption size doesn't depend on how long the name is.
View Captioned(const View& tile, Ref<Label>& name) {
    return Column(tile, theme::Caption().FontSize(30).TextAlign(Align::Centre, Align::Start).Size(270, 76).Bind(name))
        .AlignItems(Align::Centre);
}

}  // namespace

void HeroEquipmentSlot::OnCreate() {
    const View tile = Frame().Bind(_bg).Add(
        Icon(Picture("Theme/Glow"), 140).Alpha(0.35f).Bind(_icon_bg), Icon({}, 116).Bind(_draw), Marks({54, 46}, 32),
        Icon(Picture("Bags/Uncollected"), 34).Offset(-52, -10).Bind(_tulu_sign), Plus().Bind(_empty_add),
        theme::WorldText().FontSize(34).Anchor(kBottomRight).Offset(-10, 2).Bind(_lv));
    Captioned(tile, _name)
        .Name(fmt::format("slot_{}", _slot_index))
        .OnClick([this] { OnClickSlot(); })
        .BuildInto(object());
}

// The argument slot_index picks the placeholder picture, while the bag search and the dialogs go
// by _slot_index, so a caller has to pass the number that the slot was constructed with.
void HeroEquipmentSlot::Setup(std::shared_ptr<Equipment> equipment, int slot_index) {
    _equipment = std::move(equipment);
    // Cleared here because ShowWorn doesn't touch it and ShowEmpty can return before it sets it.
    _only_too_high = false;
    // Everything optional goes off first, and the two branches below then switch on what applies.
    // Without this a mark of the previous piece could stay on an emptied slot, as ShowEmpty
    // handles none of them but the plus.
    for (Object* mark : std::initializer_list<Object*>{_tulu_sign, _suit_icon, _yuangu_sign, &_gem_icon->object(),
                                                       &_empty_add->object()}) {
        mark->SetActive(false);
    }
    _icon_bg->object().SetActive(_equipment != nullptr);
    _lv->object().SetActive(_equipment != nullptr);
    _draw->object().alpha = _equipment ? 1 : 0.4f;
    if (_equipment) {
        ShowWorn();
    } else {
        ShowEmpty(slot_index);
    }
}

void HeroEquipmentSlot::ShowWorn() {
    const EquipmentData& data = _equipment->_data;
    const Color color = _equipment->GetIconBGColor();
    _draw->SetPicture(_equipment->GetIconTexture());
    _name->SetText(_equipment->_descname);
    _name->SetColor(color);
    _bg->SetColor(color);
    _icon_bg->SetColor(color);
    // Level 30 without forging reads "30"; with forge level 5 it reads "30 [22eeee](5)", where the
    // bracketed hex colours the forge level.
    _lv->SetText(data._forge_level < 1 ? std::to_string(data._level)
                                       : fmt::format("{} [22eeee]({})", data._level, data._forge_level));
    _tulu_sign->SetActive(data._quality >= EquipmentData::kLegendary &&
                          EquipmentDefineAll::Instance()->IsUncollected(data._type, data._unique_id));
    ShowMarks(data);
}

// Without a hero it returns early, which leaves the plus hidden, as Setup has already switched it
// off.
void HeroEquipmentSlot::ShowEmpty(int slot_index) {
    const CharControl* hero = Hero();
    if (!hero) return;
    std::string part;
    // The call also fills in part, which becomes the caption below.
    const auto fitting = BagControl::GetEquipmentBySlotIndex(_slot_index, hero->_char_index, part);
    // False for an empty list too, but then the plus is hidden and its colour doesn't matter.
    const bool wearable =
        std::ranges::any_of(fitting, [&](const auto& equip) { return equip->_data._level <= hero->_charState._level; });
    _draw->SetPicture(GlobalThings::Instance()->GetEquipPartTex(PartOfSlot(slot_index, *hero)));
    _empty_add->object().SetActive(hero->_charState._unlocked && !fitting.empty());
    _empty_add->SetColor(wearable ? kReadyGreen : kTooHighOrange);
    // Reads the plus's active state, so it has to come after the SetActive above. For a hero of
    // level 20, pieces of levels 25 and 30 give an orange plus and set the flag; one more piece of
    // level 20 turns the plus green and clears it.
    _only_too_high = _empty_add->object().active() && !wearable;
    _bg->SetColor(Equipment::GetColor(0));
    _name->SetText(part);
    _name->SetColor(kUnusedGrey);
}

void HeroEquipmentSlot::OnClickSlot() {
    const CharControl* hero = Hero();
    if (!hero) return;
    if (_equipment) {
        SingleItemShowControl::Instance()->Show(_equipment, EquipmentItemBottomBtnType::Change, EquipmentItemType::Hero,
                                                hero->_char_index, _slot_index);
    } else {
        ChooseEquipmentDlg::Instance()->ShowSelectEquipmentDlg(_slot_index, nullptr, false, hero->_charType);
        // The orange mark: pieces for the slot are in the bag, but none the hero's level allows yet.
        if (_only_too_high) Utils::ShowTip(text::Get("tip_slot_level_low"));
    }
}

void HeroMoHunSlot::OnCreate() {
    // Scales a card laid out at kBagTileSize so that it comes out at kSlotSize, like the frame
    // around it.
    const View card = View::Of<MoHunItemControl>().Scale(kSlotSize / kBagTileSize).Bind(_mohun);
    // The card has a tap of its own, meant for the bag.
    const View cover = Stack().Cover().OnClick([this] { OnClickSlot(); }).Name("slot_soul");
    // The cover is added last so that it lies over the card and gets the tap first.
    const View tile = Frame().Tint(kSoulTint).Bind(_bg).Add(
        Icon(Picture("Bags/Souls"), 108).Alpha(0.25f).Bind(_empty_show), card, Plus().Bind(_empty_add), cover);
    Captioned(tile, _name).BuildInto(object());
}

void HeroMoHunSlot::Setup(std::shared_ptr<MoHun> item) {
    _item = std::move(item);
    const CharControl* hero = Hero();
    _mohun->object().SetActive(_item != nullptr);
    _mohun->Setup(_item);
    _empty_show->SetActive(!_item);
    // The plus promises that a tap leads to a choice, so it needs an empty slot, an unlocked hero
    // and at least one soul in the bag.
    _empty_add->SetActive(!_item && hero && hero->_charState._unlocked &&
                          !SoulBag::Instance()->GetMoHunList(eCharType::All).empty());
    _bg->SetColor(kSoulTint.WithAlpha(_item ? 1 : 0.25f));
    // The caption serves the empty slot alone; with a soul in place it is blank.
    _name->SetText(_item ? "" : text::Get("ui_mohun"));
    _name->SetColor(_item ? kWhite : kUnusedGrey);
}

void HeroMoHunSlot::OnClickSlot() {
    const CharControl* hero = Hero();
    if (!hero) return;
    if (_item) {
        SingleMoHunShow::Instance()->Show(_item, eMoHunDetailShowType::ShowFromHero, true, false);
        SingleMoHunShow::Instance()->SetAsFeed(false);
    } else {
        ChooseMoHunDlg::Instance()->ShowSelectMoHunDlg(nullptr, hero->GetCharType(), true);
    }
}
