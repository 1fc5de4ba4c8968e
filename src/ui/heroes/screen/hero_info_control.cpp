/*
 * Keeps the hero screen in step with one selected hero. SetupHeroHead builds the sorted list of
 * heads, _cur_hero_index points into it, and GetCurrentHero turns that index into the hero that
 * the other methods act on. ShowHero is the centre: it sets the index and then redraws header,
 * stats, gear, model, skills and suits. Methods that change the hero apply the change first and
 * redraw afterwards. On late frames the screen also turns the model under a held touch and
 * refreshes the skill point badges.
 */
#include "ui/heroes/screen/hero_info_control.h"

#include <fmt/core.h>

#include <algorithm>

#include "core/data_control.h"
#include "core/utils.h"
#include "items/equipment/equipment.h"
#include "platform/render/animator.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/model_view.h"
#include "ui/heroes/screen/hero_slots.h"
#include "ui/heroes/skills/qian_neng_dlg.h"
#include "ui/heroes/skills/skill_chain_setting_dlg.h"
#include "ui/heroes/skills/skill_item_control.h"
#include "ui/heroes/team/ui_hero_head.h"
#include "ui/inventory/equipment/equipment_rows.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"

namespace {

// From this level on, the potential block takes the place of the main attribute block.
constexpr int kPotentialLevel = 50;
constexpr float kPoseYaw = 18;
// Indexed by the value of GetCharType, so the order must follow that enum.
constexpr const char* kShortAttrKeys[] = {"ui_short_str", "ui_short_dex", "ui_short_int"};

// The leader comes first, then the team by position, then the rest.
int OrderKey(const CharControl& hero) {
    // A larger key comes earlier. A leader at position 0 with index 3 gets 197, a hero at position
    // 1 with index 5 gets 85, and one outside the team with index 2 gets -2. Positions are 10
    // apart, so the order by position relies on the indices of team members differing by less than
    // that.
    const int pos = hero.GetTeamPos();
    const bool leads = hero._char_index == DataControl::GetTeamLeaderHeroIndex();
    return (pos < 0 ? 0 : 100 - 10 * pos) + (leads ? 100 : 0) - hero._char_index;
}

void ShowVital(Label& label, ProgressBar& bar, int64_t value, int64_t most) {
    label.SetText(fmt::format("{}/{}", value, most));
    // The divisor is at least 1, so a maximum of 0 does not divide by zero; the label still shows
    // the real maximum.
    bar.SetValue(static_cast<float>(value) / static_cast<float>(std::max<int64_t>(1, most)));
}

}  // namespace

void HeroInfoControl::OnStart() {
    SetupHeroHead();
    InitTuiJianChooseType();
}

// Null while nothing is selected, which is index -1, and for an index past the list. Callers test
// for it before they act.
CharControl* HeroInfoControl::GetCurrentHero() const {
    if (_cur_hero_index < 0 || _cur_hero_index >= std::ssize(_hero_head_list)) return nullptr;
    return _hero_head_list[_cur_hero_index]->GetHero();
}

void HeroInfoControl::SetupHeroHead() {
    for (Object* parent : _hero_head_ps) Utils::ClearChildrenImmediate(*parent);
    _hero_head_list.clear();
    // The old index would point into a list that no longer exists, so until a head is shown again
    // there is no current hero.
    _cur_hero_index = -1;
    for (CharControl* hero : DataControl::Instance()->_heros) {
        if (!hero->_charState._unlocked) continue;
        // The hero's country picks the parent, so _hero_head_ps must have an entry for each
        // country value in use.
        Object& country = *_hero_head_ps[static_cast<int>(hero->_country_type)];
        auto& head = *Utils::QuickInstantiate(_hero_head_obj, country).Get<UIHeroHead>();
        head.Setup(hero, eUIHeadClickAction::ShowInfo);
        _hero_head_list.push_back(&head);
    }
    // Sorts the list that _cur_hero_index and the arrows walk through. It runs after all heads are
    // in, and being stable it keeps equal keys in the order of _heros.
    std::ranges::stable_sort(_hero_head_list, std::greater(),
                             [](const UIHeroHead* head) { return OrderKey(*head->GetHero()); });
    for (Object* parent : _hero_head_ps) {
        // The head grid sits inside a block of its own, and that block is hidden when the country
        // has no unlocked hero.
        parent->parent()->SetActive(!parent->children().empty());
        Utils::RefreshUIGrid(*parent);
    }
    ClickHead(0);
}

void HeroInfoControl::ClickHead(int index) {
    // Goes through the head's own click, as a tap would. An index outside the list does nothing,
    // which covers the first call when no hero is unlocked.
    if (index >= 0 && index < std::ssize(_hero_head_list)) _hero_head_list[index]->OnClicked();
}

void HeroInfoControl::Rebuild(CharControl& hero) {
    // The attributes are reset before the two redraws, so that these show the new values.
    hero.ResetAttribute();
    hero.RefreshHudShow();
    RefreshShow();
}

void HeroInfoControl::ShowHero(CharControl* hero) {
    const auto head =
        std::ranges::find_if(_hero_head_list, [hero](const UIHeroHead* one) { return one->IsHero(hero); });
    // A null hero, or one without a head, leaves the screen as it was.
    if (!hero || head == _hero_head_list.end()) return;
    // Must be set before the calls below, as IsTuiJianNew asks GetCurrentHero rather than taking
    // the hero as an argument.
    _cur_hero_index = static_cast<int>(head - _hero_head_list.begin());
    for (UIHeroHead* one : _hero_head_list) one->object().Get<theme::Selectable>()->SetSelected(one->IsHero(hero));
    // The arrows disappear at the ends of the list: there is no wrapping round.
    _left_btn->SetActive(_cur_hero_index > 0);
    _right_btn->SetActive(_cur_hero_index + 1 < std::ssize(_hero_head_list));

    ShowHeader(*hero);
    ShowStats(*hero);
    ShowGear(*hero);
    ShowModel(*hero);
    ShowSkills(*hero);
    RefreshExpBook();
    _tuijian_tip->SetActive(IsTuiJianNew());
    ShowLevelBlock(*hero);
    ShowSuits(*hero);
}

void HeroInfoControl::ShowHeader(const CharControl& hero) {
    const CharState& state = hero._charState;
    _lb_hero_name->SetText(hero.GetName());
    // Only the three single attributes have a short word; a hero of every attribute shows none.
    const int main_attr = static_cast<int>(hero.GetCharType());
    const bool has_word = main_attr >= 0 && main_attr < std::ssize(kShortAttrKeys);
    _lb_hero_main_attr_type->object().SetActive(has_word);
    if (has_word) _lb_hero_main_attr_type->SetKey(kShortAttrKeys[main_attr]);
    _lb_attr_lv->SetText(text::Get("ui_level") + std::to_string(state._level));
    _lb_attr_exp->SetText(state.CanLevelUp() ? fmt::format("{}/{}", state._exp, state.LevelUpExp())
                                             : text::Get("ui_cur_max_lv"));
    _exp_progress->SetValue(hero.GetExpProgress());
    ShowVital(*_lb_attr_hp, *_hp_progress, state._hp, hero._charAttribute.Life());
    ShowVital(*_lb_attr_mp, *_mp_progress, state._mp, Truncate(hero._charAttribute.Mana()));
    // Anger counts in hundredths of the bar: 35 fills 0.35 of it and reads 35%.
    _anger_progress->SetValue(state._anger * 0.01f);
    _anger_percent->SetText(fmt::format("{}%", state._anger));
    _anger_full->SetActive(state._anger >= kMaxAnger);

    _in_team_sign->SetActive(hero.GetTeamPos() >= 0);
    _in_team_leader_and_battle[0]->SetActive(hero.IsLeader());
    _in_team_leader_and_battle[1]->SetActive(!hero.IsLeader());
}

void HeroInfoControl::ShowGear(const CharControl& hero) {
    const EquipmentSet& worn = hero._charState.GetCurrentEquipments();
    for (HeroEquipmentSlot* slot : _hero_equip_slots) {
        const auto piece = worn.find(slot->_slot_index);
        // Empty slots are set up too, with null, so that they do not keep the piece of the hero
        // shown before.
        slot->Setup(piece == worn.end() ? nullptr : piece->second, slot->_slot_index);
    }
    ShowEquipSet(hero._charState.second_set());
    _hero_mohun_slot->Setup(hero._charState.GetMoHun());
}

void HeroInfoControl::ShowEquipSet(int index) {
    for (int i = 0; i < std::ssize(_equip_set_bgs); ++i) {
        _equip_set_bgs[i]->SetColor((i == index ? kUnusedGrey : Color{0.2f, 0.2f, 0.2f}).WithAlpha(0.5f));
        _equip_set_texts[i]->SetColor(i == index ? Color{0.9f, 0.9f, 0.9f} : kUnusedGrey);
    }
}

void HeroInfoControl::HideEquipSetButtons(bool hide) {
    for (const auto& button : _equip_set_bgs) button->object().SetActive(!hide);
}

void HeroInfoControl::ShowModel(const CharControl& hero) {
    // A drag turns this parent, while the pose angle is set on the shown model. Clearing the
    // parent drops the turn left from the last hero.
    _hero_3d_p->rotation = Vec3(0);
    _showcase->Show(hero._map_obj).rotation.y = kPoseYaw;
}

void HeroInfoControl::ShowSkills(CharControl& hero) {
    const int points = hero._charState.GetSkillPoint();
    const bool spare = points > 0;
    constexpr Color kSpare = Color::Bytes(32, 255, 0);
    _skill_point_tip->SetText(spare ? fmt::format("(+{})", points) : "(0)");
    _skill_point_tip->SetColor(spare ? kReadyGreen : kUnusedGrey);
    _skill_point_text->SetColor(spare ? kSpare : Color::Bytes(220, 220, 220));
    for (Sprite* line : _skill_point_lines) line->SetColor(spare ? kSpare : kUnusedGrey);
    const auto& skills = hero.GetSkillList();
    // The rows are fixed in number. Those beyond the hero's skills are hidden and not set up,
    // since there is no skill to read for them.
    for (size_t i = 0; i < _skill_objs.size(); ++i) {
        _skill_objs[i]->object().SetActive(i < skills.size());
        if (i < skills.size()) _skill_objs[i]->Setup(skills[i], &hero);
    }
}

void HeroInfoControl::ShowLevelBlock(const CharControl& hero) {
    const bool has_potential = hero._charState._level >= kPotentialLevel;
    _top_main_attr_part->SetActive(!has_potential);
    _top_qianneng->SetActive(has_potential);
    _lb_main_attr_desc->SetText(text::Format("ui_main_attr_desc", hero.GetCharTypeStr()));
    // In the order of the tracks, with one level per track; the last, track 2, is shown as a
    // percentage.
    const int levels[] = {hero.GetQianNengLv_MainAttr(), hero.GetQianNengLv_Vit(), hero.GetQianNengLv_CritValue()};
    for (int track = 0; track < CharAttribute::kQianNengTracks; ++track) {
        _qianneng_lbs[track]->SetText(
            fmt::format("+{}{}", CharAttribute::GetQianNengValue(track, levels[track]), track == 2 ? "%" : ""));
    }
}

void HeroInfoControl::ShowSuits(const CharControl& hero) {
    Utils::ClearChildrenImmediate(*_suit_info_p);
    for (const SuitData& suit : hero.GetSuitList()) {
        // A single piece of a suit gets no row; rows start at two pieces.
        if (suit._count >= 2)
            _suit_info_p->AddChild().Add<EquipmentAttrSuit>().Setup(suit._type, suit._count, true, true, -1);
    }
    _suit_info_p->SetActive(!_suit_info_p->children().empty());
}

void HeroInfoControl::SetHeroEquipment(int pos, std::shared_ptr<Equipment> equipment) {
    CharControl* hero = GetCurrentHero();
    if (!hero) return;
    // A null piece means taking off what is worn at that position.
    if (equipment) {
        hero->SetEquipment(pos, std::move(equipment));
    } else {
        hero->RemoveEquipment(pos);
    }
    ShowHero(hero);
}

void HeroInfoControl::SetHeroMoHun(std::shared_ptr<MoHun> mohun) {
    if (CharControl* hero = GetCurrentHero()) hero->SetMoHun(std::move(mohun));
    RefreshShow();
}

int HeroInfoControl::GetCurrentHeroSuitCount(eSuitType suit_type) const {
    const CharControl* hero = GetCurrentHero();
    if (!hero) return 0;
    return Saturate(std::ranges::count_if(hero->_charState.GetCurrentEquipments(), [suit_type](const auto& worn) {
        // A slot may hold a null piece, so that is tested before its data is read.
        return worn.second && worn.second->_data._suit_id == suit_type;
    }));
}

void HeroInfoControl::SetHeroEquipSet(int index) {
    if (CharControl* hero = GetCurrentHero()) hero->SetEquipmentSetIndex(index);
    RefreshShow();
}

void HeroInfoControl::SetHeroEquipSet1() {
    SetHeroEquipSet(1);
    // Without a hero the method leaves before the tip is marked as shown, so the tip is not used
    // up. Otherwise it appears the first time the second set is chosen.
    if (!GetCurrentHero() || DataControl::IsShowedTipPeiZhuang()) return;
    DataControl::SetShowedTipPeiZhuang();
    Utils::PopupDialog(*_tip_peizhuang2);
}

void HeroInfoControl::OnClickSetSkillChain() {
    if (CharControl* hero = GetCurrentHero()) SkillChainSettingDlg::Instance()->ShowUp(hero);
}

void HeroInfoControl::OnClickQianNengUpgrade() {
    if (CharControl* hero = GetCurrentHero()) QianNengDlg::Instance()->ShowUp(hero);
}

void HeroInfoControl::OnClickShowTipAttr() {
    Utils::PopupDialog(*_tip_attr_show);
}

void HeroInfoControl::OnPressHero3D() {
    _press_hero_3d = true;
    // The start of the drag. The first frame then measures from here and not from where an earlier
    // drag ended.
    _press_pre_pos = _showcase_touch->touch_point();
}

void HeroInfoControl::RefreshSkillPointsBadge() {
    const DataControl& data = *DataControl::Instance();
    const auto waits = [&data](const CharControl* hero) {
        // Having points is not the test: the hero must be unlocked and have a skill that can still
        // be raised below the level limit.
        return hero && hero->_charState._unlocked && hero->_charState.CanRaiseASkill(data._max_Skill_Level);
    };
    // Either badge may be unset and is then skipped. The button's badge speaks for all heroes, the
    // tab's for the current one.
    if (_skill_points_button_badge) {
        _skill_points_button_badge->SetActive(
            std::ranges::any_of(data._heros, [&](const Ref<CharControl>& hero) { return waits(hero.get()); }));
    }
    if (_skill_points_tab_badge) _skill_points_tab_badge->SetActive(waits(GetCurrentHero()));
}

void HeroInfoControl::OnLateFrame() {
    // Points come with levels, after a fight or from a book; a few looks a second are soon enough.
    if (++_frames_since_badge >= kBadgeFrames) {
        _frames_since_badge = 0;
        RefreshSkillPointsBadge();
    }
    // The drag ends as soon as the touch is no longer held; a new one has to begin in
    // OnPressHero3D.
    _press_hero_3d = _press_hero_3d && _showcase_touch->held();
    if (!_press_hero_3d) return;
    const Vec2 point = _showcase_touch->touch_point();
    // The exchange stores the new point and yields the old one, so each frame turns by that
    // frame's movement alone. From x 300 to 320 the yaw drops by 20 times the canvas scale.
    _hero_3d_p->rotation.y -= (point.x - std::exchange(_press_pre_pos, point).x) * Canvas::PixelsPerUnit();
}

void HeroInfoControl::OnClickHero3D() {
    // A shown model without an animator is simply left still.
    if (auto* animator = _hero_3d_p->GetBelow<Animator>()) animator->SetTrigger("Passive");
}
