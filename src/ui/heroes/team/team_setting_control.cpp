/*
 * Fills the team page from DataControl and writes the player's choices back to it. RefreshTeamPos
 * is the common step after a change: it settles the leader, deals the model views out to the
 * filled places and updates the signs on the heads. Setup rebuilds the heads first and then takes
 * the same path without reporting a change. A reported change sets a flag from which NotifyClose
 * rebuilds the map's heroes, while the quick preset buttons rebuild them at once.
 */
#include "ui/heroes/team/team_setting_control.h"

#include <algorithm>

#include "core/data_control.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "platform/ui/widgets/model_view.h"
#include "ui/heroes/team/ui_hero_3d_show.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"
#include "world/map/map_control.h"

namespace {

constexpr Color kPresetOn{0.5f, 0.5f, 0.5f, 0.5f}, kPresetOff{0.2f, 0.2f, 0.2f, 0.5f};
constexpr Color kPresetTextOn{0.9f, 0.9f, 0.9f}, kPresetTextOff{0.5f, 0.5f, 0.5f};
constexpr float kChooserScale = 1.1f;
constexpr float kChooserSeconds = 0.5f;

// An empty place gives -1 and fails here, as does an index past the end of the roster, so
// RefreshTeamPos shows both as an empty place.
bool IsRosterIndex(int index) {
    return index >= 0 && index < std::ssize(DataControl::Instance()->_heros);
}

}  // namespace

void TeamSettingControl::OnStart() {
    Setup();
}

// Runs at the start and again on the dialog's signal, so old heads and the references to them go
// first. The head list must be filled before RefreshTeamPos, which leaves the leader alone while
// there are no heads.
void TeamSettingControl::Setup() {
    Utils::ClearChildrenImmediate(*_hero_head_p);
    _hero_head_list.clear();
    for (CharControl* hero : DataControl::Instance()->_heros) {
        if (!hero->_charState._unlocked) continue;
        auto& head = *Utils::QuickInstantiate(_hero_head_obj, *_hero_head_p).Get<UIHeroHead>();
        head.Setup(hero, eUIHeadClickAction::AddToTeam);
        _hero_head_list.push_back(&head);
    }
    Utils::RefreshUIGrid(*_hero_head_p);
    RefreshTeamPos(false);
    ShowTeamSet(DataControl::GetCurTeamSetIndex() != 0 ? 1 : 0);
    _teamset_tongbu = DataControl::GetTeamSetTongBu();
    if (_teamset_tongbu_check) _teamset_tongbu_check->SetActive(_teamset_tongbu);
}

void TeamSettingControl::RefreshTeamPos(bool is_changed) {
    DataControl& data = *DataControl::Instance();
    const std::vector<int> team = data.GetTeamPositions();
    int leader = DataControl::GetTeamLeaderHeroIndex();
    // A leader outside the team gives way to the first filled place: with places -1, 4, 2 and
    // leader 7, hero 4 takes over. If no place is filled, the stored value stays as it was.
    if (!_hero_head_list.empty() && (leader < 0 || !std::ranges::count(team, leader))) {
        const auto first = std::ranges::find_if(team, [](int hero) { return hero >= 0; });
        if (first != team.end()) leader = *first;
        DataControl::SetTeamLeaderHeroIndex(leader);
    }

    // Every view returns to the pool before any is dealt out, because a view may go to a different
    // place this time and must not stay behind under a place that has become empty.
    for (ModelView* place : _battle_hero_texs) {
        place->Clear();
        place->object().SetParent(*_model_pool);
    }
    // Counts filled places, not slot indices: if only places 1 and 4 are filled, they get views 0
    // and 1. Until the page is first seen there are no views, and the places get their heroes
    // without a model.
    int model = 0;
    for (UIHero3DShow* slot : _slots) {
        const int k = slot->_slot_index;
        const int index = k >= 0 && k < std::ssize(team) ? team[k] : -1;
        if (!IsRosterIndex(index)) {
            slot->Setup(nullptr);
            continue;
        }
        CharControl& hero = *data._heros[index];
        slot->Setup(&hero);
        if (model < std::ssize(_battle_hero_texs)) {
            _battle_hero_texs[model]->Show(hero._map_obj);
            slot->Set3DHero(*_battle_hero_texs[model], model);
        }
        ++model;
    }
    for (UIHeroHead* head : _hero_head_list) head->CheckTeamInfo();

    // Only closing the dialog rebuilds the map's team, so a refresh without a change must not forget one.
    if (is_changed) _need_refresh_hero = true;

    if (!_team_extra_gold) return;
    const float extra = data.GetTeamExtraGold();
    _team_extra_gold->SetText(extra > 0 ? text::Format("ui_team_extragold", Utils::ToString1(extra)) : "");
    if (_team_extra_gold_help) _team_extra_gold_help->SetActive(extra > 0);
}

// The flag is read and cleared in one step, so closing again without a new change does not rebuild
// the map's heroes.
void TeamSettingControl::NotifyClose() {
    if (!std::exchange(_need_refresh_hero, false)) return;
    MapControl::Instance()->SetupMapHero();
}

void TeamSettingControl::ShowSetTeamLeader() {
    _choose_leader_panel->SetActive(true);
    Utils::ClearChildrenImmediate(*_leader_hero_head_p);
    for (UIHero3DShow* slot : _slots) {
        if (slot->IsEmpty()) continue;
        Object& head = Utils::QuickInstantiate(_hero_head_obj, *_leader_hero_head_p);
        head.Get<UIHeroHead>()->Setup(slot->GetHero(), eUIHeadClickAction::SetToLeader);
        // Taken from the hero's own place, so that the heads in the chooser stand in the same
        // arrangement as the team behind it.
        head.SetWorldPosition(slot->object().WorldPosition());
        tween::ScaleTo(head, Vec3(kChooserScale, kChooserScale, 1), kChooserSeconds);
    }
}

void TeamSettingControl::HideSetTeamLeader() {
    _choose_leader_panel->SetActive(false);
}

// Only paints the buttons; SetTeamSet stores the choice. The plain buttons set the count, and the
// quick buttons and rims are checked against their own lengths, so a shorter list is not read past
// its end.
void TeamSettingControl::ShowTeamSet(int index) {
    const auto paint = [index](const std::vector<Ref<Sprite>>& bgs, const std::vector<Ref<Label>>& texts, int i) {
        if (i < std::ssize(bgs)) bgs[i]->SetColor(i == index ? kPresetOn : kPresetOff);
        if (i < std::ssize(texts)) texts[i]->SetColor(i == index ? kPresetTextOn : kPresetTextOff);
    };
    const int count = static_cast<int>(std::min(_team_set_bgs.size(), _team_set_texts.size()));
    for (int i = 0; i < count; ++i) {
        paint(_team_set_bgs, _team_set_texts, i);
        paint(_team_quick_set_bgs, _team_quick_set_texts, i);
        for (const auto* rims : {&_team_set_rims, &_team_quick_set_rims})
            if (i < std::ssize(*rims)) (*rims)[i]->SetActive(i == index);
    }
}

void TeamSettingControl::SetTeamSet(int index) {
    ShowTeamSet(index);
    // Stored before the equipment step and the refresh, since both read the team from DataControl.
    DataControl::SetCurTeamSetIndex(index);
    if (_teamset_tongbu) SetTeamHeroEquipSet(index);
    RefreshTeamPos(true);
}

void TeamSettingControl::SetTeamSetQuick(int index) {
    OnClickHideTeamQuickSet();
    SetTeamSet(index);
    // The quick buttons work from the map, where no closing dialog would bring the change to it.
    MapControl::Instance()->SetupMapHero();
}

void TeamSettingControl::OnClickShowTeamQuickSet() {
    if (_team_quickset->active()) return OnClickHideTeamQuickSet();
    ShowTeamSet(DataControl::GetCurTeamSetIndex() != 0 ? 1 : 0);
    Utils::PopupDialog(*_team_quickset);
}

void TeamSettingControl::OnClickHideTeamQuickSet() {
    _team_quickset->SetActive(false);
}

// Gives the equipment set to the heroes now in the team and leaves the others alone. The sound
// plays once per call, however many heroes matched.
void TeamSettingControl::SetTeamHeroEquipSet(int cur_index) {
    DataControl& data = *DataControl::Instance();
    const std::vector<int> team = data.GetTeamPositions();
    for (CharControl* hero : data._heros) {
        if (std::ranges::count(team, hero->_char_index)) hero->SetEquipmentSetIndex(cur_index);
    }
    SoundManager::Instance()->PlaySound("EquipWeapon");
}

void TeamSettingControl::OnClickCheckTeamSetTongBu() {
    _teamset_tongbu = !_teamset_tongbu;
    DataControl::SetTeamSetTongBu(_teamset_tongbu);
    if (_teamset_tongbu_check) _teamset_tongbu_check->SetActive(_teamset_tongbu);
    // Switching on applies the current preset to the equipment at once; switching off leaves the
    // equipment sets as they are.
    if (_teamset_tongbu) SetTeamHeroEquipSet(DataControl::GetCurTeamSetIndex());
}

void TeamSettingControl::OnClickShowTipTeamSet() {
    if (_tip_teamset) Utils::PopupDialog(*_tip_teamset);
}

void TeamSettingControl::OnClickCloseTipTeamSet() {
    if (_tip_teamset) _tip_teamset->SetActive(false);
}

void TeamSettingControl::OnClickShowTipTeamGold() {
    if (_tip_teamgold) Utils::PopupDialog(*_tip_teamgold);
}

void TeamSettingControl::OnClickCloseTipTeamGold() {
    if (_tip_teamgold) _tip_teamgold->SetActive(false);
}

void TeamSettingControl::Show3DBase(int index, bool is_show, float delay) {
    Start(Show3DBaseAsyc(index, is_show, delay));
}

Routine TeamSettingControl::Show3DBaseAsyc(int index, bool is_show, float delay) {
    if (delay > 0) co_await Seconds(delay);
    // The index is checked after the wait, against the list as it is by then; an index outside it
    // does nothing.
    if (index >= 0 && index < std::ssize(_3d_hero_bases)) _3d_hero_bases[index]->show_plinth = is_show;
}
