/*
 * Carries out what the player does on the hero screen: spending experience books, taking off all
 * gear, and dressing the hero by chosen criteria. Each action works on GetCurrentHero and changes
 * the bag and the hero together, then redraws. The recommendation runs from InitTuiJianChooseType,
 * which makes the chips, through OnChooseEquipSP, which ranks them, to OnClickConfirmTuiJian,
 * which swaps the pieces. Improvement decides what counts as better, both there and for the hint
 * in IsTuiJianNew.
 */
#include <fmt/core.h>

#include <algorithm>

#include "core/economicystem.h"
#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "items/equipment/equipment.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/heroes/screen/hero_slots.h"
#include "ui/inventory/bags/bag_control.h"
#include "ui/inventory/chooser/choice_chips.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"

namespace {

using Piece = std::shared_ptr<Equipment>;

constexpr int kMostCriteria = 3;
// Pieces above this quality are locked when they go from the hero to the bag: 3 stays unlocked, 4
// is locked.
constexpr int kBestUnlockedQuality = 3;
// Indexed by the flag _using_exp_or_exp2, where false is 0 and true is 1, so the order matters.
constexpr eEquipMatItemType kBooks[] = {eEquipMatItemType::Other_ExpBook, eEquipMatItemType::Other_ExpBook2};

// Returns null for an empty slot, which the callers read as "anything wearable is better".
Piece Worn(const CharControl& hero, int slot) {
    const EquipmentSet& worn = hero._charState.GetCurrentEquipments();
    const auto found = worn.find(slot);
    return found == worn.end() ? nullptr : found->second;
}

// The best piece in the bag that the hero may wear there, if it beats the worn one.
Piece Improvement(const CharControl& hero, int slot, const auto& score) {
    const Piece worn = Worn(hero, slot);
    // The search starts from the worn piece and asks for a strictly higher score, so a tie keeps
    // what is worn. With 40 worn and 40 and 55 in the bag, the 55 wins. With an empty slot the
    // first wearable piece is taken whatever it scores.
    Piece best = worn;
    std::string part;
    for (const Piece& piece : BagControl::GetEquipmentBySlotIndex(slot, hero._char_index, part)) {
        if (piece->_data.RequireLv() <= hero._charState._level && (!best || score(*best) < score(*piece))) best = piece;
    }
    return best == worn ? nullptr : best;
}

// Whether a piece in the bag would beat the worn one there, were the hero's level high enough.
bool HeldBackByLevel(const CharControl& hero, int slot, const auto& score) {
    const Piece worn = Worn(hero, slot);
    std::string part;
    return std::ranges::any_of(
        BagControl::GetEquipmentBySlotIndex(slot, hero._char_index, part), [&](const Piece& piece) {
            // The level test is the reverse of the one in Improvement, so the two look at separate
            // halves of the bag.
            return piece->_data.RequireLv() > hero._charState._level && (!worn || score(*worn) < score(*piece));
        });
}

// The result tells whether the bag took the piece. Callers must check it before they let go of the
// piece on the hero.
bool PutInBag(const Piece& piece) {
    return EquipmentBag::Instance()->AddItem(piece, false, piece->_data._quality > kBestUnlockedQuality);
}

eEquipmentAttrType MainAttr(const CharControl& hero) {
    using enum eEquipmentAttrType;
    // The hero's type is used as the index, so the order must follow that enum and the value must
    // lie from 0 to 3.
    constexpr eEquipmentAttrType kByCharType[] = {Attr_Str, Attr_Dex, Attr_Int, Attr_Vit};
    return kByCharType[static_cast<int>(hero._charType)];
}

}  // namespace

void HeroInfoControl::RefreshExpBook() {
    const MaterialBag& bag = *MaterialBag::Instance();
    // The second book goes first whenever the bag holds one. With none of it and 5 of the first,
    // the flag is false, the count is 5 and the look is 0. Look 1 means no book at all.
    _using_exp_or_exp2 = bag.GetItemCount(kBooks[1]) > 0;
    const int count = bag.GetItemCount(kBooks[_using_exp_or_exp2]);
    constexpr Color kTints[] = {{1, 0.8f, 0}, kUnusedGrey, Color::Bytes(230, 90, 255)};
    const int look = _using_exp_or_exp2 ? 2 : count > 0 ? 0 : 1;
    // Without a book the button can do nothing but say so, and looks it.
    _exp_book_btn->SetAvailable(count > 0);
    _exp_book_count->SetText(std::to_string(count));
    _exp_book_count->SetColor(count > 0 ? kWhite : kUnusedGrey);
    _exp_book_icon->SetPicture(_exp_book_tex2des[look]);
    for (Sprite* trim : _exp_book_texs) trim->SetColor(kTints[look]);
}

void HeroInfoControl::OnClickAddExp() {
    MaterialBag& bag = *MaterialBag::Instance();
    const eEquipMatItemType book = kBooks[_using_exp_or_exp2];
    if (bag.GetItemCount(book) <= 0) return Utils::ShowTip(text::Get("tip_no_expbook"));
    CharControl* hero = GetCurrentHero();
    if (!hero) return;
    // A reference to the live state, so after AddExp it reads the new level and experience.
    const CharState& state = hero->_charState;
    if (!state.CanLevelUp()) return Utils::ShowTip(text::Get("tip_max_level"));
    // The book is taken last, after the checks, so a hero at the level cap does not cost the
    // player one.
    if (!bag.RemoveItem(book, 1)) return;

    // The old level and fraction must be copied before AddExp, since the animation needs both
    // ends.
    const int level = state._level;
    const float fraction = hero->GetExpProgress();
    hero->AddExp(Economicystem::GetExpBookValue(_using_exp_or_exp2), false, 0.1f);
    Utils::Instance()->Start(ChangeExpAsyc(level, fraction, state._level, hero->GetExpProgress(), 0), *this);
    // The last second book may just have gone, in which case this turns the button over to the
    // first kind.
    RefreshExpBook();
    _lb_attr_exp->SetText(fmt::format("{}/{}", state._exp, state.LevelUpExp()));
    Utils::QuickInstantiate(GlobalThings::Instance()->_add_exp_effect, *_hero_3d_p);
    SoundManager::Instance()->PlaySound("HeroGetExp");
}

Routine HeroInfoControl::ChangeExpAsyc(int level, float fraction, int new_level, float new_fraction, float delay) {
    // The player may turn to another hero meanwhile, whose bar this is not.
    const auto still_shown = [this, hero = GetCurrentHero()] { return hero == GetCurrentHero(); };
    if (delay > 0) co_await Seconds(delay);
    // One turn per level. From level 10 at 0.6 to level 12 at 0.3 the bar runs 60 to 100, 0 to
    // 100, then 0 to 30, with waits of 0.4, 1 and 0.3 seconds. The tween takes half of each wait,
    // so it is done before the next one starts.
    while (level <= new_level) {
        const float target = level == new_level ? new_fraction : 1;
        tween::Value(object(), fraction * 100, target * 100, (target - fraction) * 0.5f,
                     [this, still_shown](float value) {
                         if (still_shown()) OnExpValueChange(value);
                     });
        co_await Seconds(target - fraction);
        // Leaving here when another hero is shown keeps the level-up effect and sound off that
        // hero. The levels themselves were already gained before the routine began.
        if (level == new_level || !still_shown()) break;
        fraction = 0;
        ++level;
        RefreshShow();
        Utils::QuickInstantiate(GlobalThings::Instance()->_level_up_effect, *_hero_3d_p);
        SoundManager::Instance()->PlaySound("HeroLvUp");
    }
}

void HeroInfoControl::OnExpValueChange(float value) {
    _exp_progress->SetValue(value / 100);
}

void HeroInfoControl::OnClickDropAllEquipment() {
    CharControl* hero = GetCurrentHero();
    if (!hero) return;
    // A copy, because RemoveEquipment changes the hero's own set while the loop runs.
    const EquipmentSet worn = hero->_charState.GetCurrentEquipments();
    if (worn.empty()) return;
    if (EquipmentBag::Instance()->IsFull(Saturate(worn.size()) - 1))
        return Utils::ShowTip(text::Get("tip_max_equipbag"));
    SoundManager::Instance()->PlaySound("BagSort");
    for (const auto& [slot, piece] : worn) {
        // The piece leaves the hero only once the bag has taken it, so one that is refused stays
        // worn.
        if (piece && PutInBag(piece)) hero->RemoveEquipment(slot);
    }
    ShowHero(hero);
    OnCloseTuiJianEquipment();
}

void HeroInfoControl::InitTuiJianChooseType() {
    using enum eEquipmentChooseSP;
    Utils::ClearChildrenImmediate(*_tuijian_type_p);
    // The list holds plain pointers to the chips just destroyed, so it is emptied along with them.
    _tuijian_equip_sps.clear();
    // Within this function MainAttr is the enum's value, which hides the helper of the same name
    // above.
    for (const auto criterion : {MainAttr, CritRate, CritValue, AtkSpeed, AddDebuff, AddFireDamage, AddColdDamage,
                                 AddDarkDamage, AddThunderDamage, MaxDamage, XiXue, Anger, Defense, Vit, ExtraReward}) {
        auto* chip = Utils::QuickInstantiate(_tuijian_type_obj, *_tuijian_type_p).Get<AutoEquipSelType>();
        chip->Setup(criterion, [this](AutoEquipSelType& tapped) { OnChooseEquipSP(tapped); });
        _tuijian_equip_sps.push_back(chip);
    }
}

void HeroInfoControl::OnClickTuiJianEquipment() {
    Utils::PopupDialog(*_tuijian_choose_type_dlg);
    // Each opening starts with no criterion ranked, so the confirm button starts unavailable too.
    for (AutoEquipSelType* chip : _tuijian_equip_sps) chip->SetOrder(0);
    _confirm_tuijian_btn->SetAvailable(false);
}

void HeroInfoControl::OnChooseEquipSP(AutoEquipSelType& chip) {
    const int rank = chip._order;
    int last = 0;
    // Order 0 means not chosen; 1 to 3 are ranks without gaps. With A1, B2, C3, a tap on A gives
    // B1, C2. A tap on D instead clears C and gives D3, so a fourth choice replaces the last.
    for (AutoEquipSelType* other : _tuijian_equip_sps) {
        if (other == &chip) continue;
        if (rank > 0 && other->_order > rank) other->SetOrder(other->_order - 1);
        if (rank <= 0 && other->_order >= kMostCriteria) other->SetOrder(0);
        last = std::max(last, other->_order);
    }
    chip.SetOrder(rank > 0 ? 0 : last + 1);
    // Uses the rank from before the tap: either the chip was just chosen, or others remain chosen.
    _confirm_tuijian_btn->SetAvailable(rank <= 0 || last > 0);
}

void HeroInfoControl::OnClickConfirmTuiJian() {
    const CharControl* hero = GetCurrentHero();
    if (!hero) return;
    std::vector<eEquipmentChooseSP> criteria;
    // Goes by rank rather than by place on the screen, so the criteria are listed in the order in
    // which the player chose them.
    for (int rank = 1; rank <= kMostCriteria; ++rank) {
        for (const AutoEquipSelType* chip : _tuijian_equip_sps) {
            if (chip->_order == rank) criteria.push_back(chip->GetSP());
        }
    }
    if (criteria.empty()) return Utils::ShowTip(text::Get("tip_not_choose_sp"));

    EquipmentBag& bag = *EquipmentBag::Instance();
    const auto score = [&](const Equipment& piece) { return piece.GetSpListValue(criteria, MainAttr(*hero)); };
    bool changed = false, held_back = false;
    for (const HeroEquipmentSlot* slot : _hero_equip_slots) {
        const Piece better = Improvement(*hero, slot->_slot_index, score);
        held_back = held_back || (!better && HeldBackByLevel(*hero, slot->_slot_index, score));
        // The better piece leaves the bag first, which frees its place for the worn one and keeps
        // a later slot from being offered it again.
        if (!better || !bag.RemoveItem(*better)) continue;
        if (const Piece worn = Worn(*hero, slot->_slot_index); worn && !PutInBag(worn)) {
            // The worn piece found no room, so the better one goes back with its own lock state
            // and the slot stays as it was.
            bag.AddItem(better, false, better->_locked);
            continue;
        }
        SetHeroEquipment(slot->_slot_index, better);
        SoundManager::Instance()->PlaySound("EquipWeapon");
        changed = true;
    }
    OnCloseTuiJianEquipment();
    // A tap that changes nothing says why, rather than seeming not to have been taken.
    if (!changed) Utils::ShowTip(text::Get(held_back ? "tip_recommend_level_low" : "tip_recommend_nothing_better"));
}

bool HeroInfoControl::IsTuiJianNew() const {
    const CharControl* hero = GetCurrentHero();
    // Scores by Gs for the hero's type, not by the chosen criteria, so the hint and a later
    // confirmation can judge differently. The hero is tested for null below, before this is ever
    // called.
    const auto score = [hero](const Equipment& piece) { return piece.Gs(hero->_charType); };
    return hero && std::ranges::any_of(_hero_equip_slots, [&](const HeroEquipmentSlot* slot) {
               return Improvement(*hero, slot->_slot_index, score) != nullptr;
           });
}
