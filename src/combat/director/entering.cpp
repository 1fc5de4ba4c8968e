/*
 * Opens a battle in one long routine: EnterBattle resets the clock and flags, then EnterBattleAsyc
 * waits out the talk and the leader's strike, darkens the screen, swaps the map for the battle,
 * builds both sides and casts the opening effects. What the strike earned travels in a Strike,
 * filled on the map and spent once the enemies exist. The enemy group can vanish during a wait, so
 * it is tested again after the waits that come before its last use, and CallOff undoes what was
 * begun.
 */
#include "combat/battle_control.h"
#include "combat/battle_math.h"
#include "combat/char_battle_action.h"
#include "combat/display/unit_hud_info_control.h"
#include "combat/effects/effect_single_target.h"
#include "core/components/pins.h"
#include "core/data_control.h"
#include "core/dlg_all.h"
#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/test_bed.h"
#include "core/utils.h"
#include "items/souls/mo_hun_type.h"
#include "platform/render/camera.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "world/avatar/player_control.h"
#include "world/enemies/enemy_templates.h"
#include "world/map/map_control.h"

using enum eEnemyGroupType;
using enum eSkillRuneType;

// What the leader's opening strike on the map came to.
struct BattleControl::Strike {
    // Sum of the shares of one or two hits, in percent of an enemy's full life; it is capped only
    // when it is taken off the enemies.
    float total_damage_percent = 0;
    bool only_back_damage = false;
    bool direct_defeat = false;
    // A copy, so it outlives the waits between the strike and the first cast; it stays empty when
    // no strike was made.
    std::optional<SkillRuneUnit> leader_skill;

    // Gives 0 unless the rune is of the type asked for, so at most one of the bonuses read in
    // StrikeOnMap can differ from 0.
    float RuneValue(eSkillRuneType type) const {
        return leader_skill && leader_skill->_type == type ? leader_skill->GetValue() : 0;
    }
};

namespace {

constexpr float kMostStrikePercent = 50;
// Real seconds, longer than a strike and the slow moment after it; the battle's screen or its end takes over sooner.
constexpr float kMapCalmWhileEntering = 5;

float AnimLength(const CharControl* leader, bool pre_or_over) {
    return leader ? leader->GetAnimDuration(0, pre_or_over) : 0;
}

void PlayMapAttack(const CharControl* leader) {
    if (leader && leader->GetMapHero()) leader->GetMapHero()->SetAnimState(ePlayerAnimState::Attack);
}

void ShowMapHit(const EnemyGroupDefine& group, float delay) {
    const auto* struck = group.GetSubModel() ? group.GetSubModel()->object().Get<CharBattleAction>() : nullptr;
    if (!struck) return;
    Object& effect = Utils::QuickInstantiate(GlobalThings::Instance()->_map_hit_effect, *struck->_hit_point->parent());
    effect.Get<EffectSingleTarget>()->Setup(struck->_hit_point, struck->_hit_point, delay);
}

// The cap comes before the weight: a critical hit of 40 becomes 60, is cut to 50, and takes 25
// from a Boss or 37.5 from a Rare or Gold group.
float StrikeShare(float damage, bool is_crit, eEnemyGroupType type) {
    const float weight = type == Boss ? 0.5f : type == Rare || type == Gold ? 0.75f : 1;
    return std::min(kMostStrikePercent, is_crit ? damage * 1.5f : damage) * weight;
}

// The pop-up shows this hit alone while the bar shows what all hits have left: after shares of 15
// and 12 it reads 12% over a bar at 73. A total of 0 is shown as a block.
void ShowStrike(EnemyGroupDefine& group, float share, float total, bool is_crit) {
    if (total <= 0) {
        group.ShowMapDamage(text::Get("ui_block"), is_crit);
        SoundManager::Instance()->PlaySound("damage_block");
        return;
    }
    group.ShowMapDamage(Utils::ToStringCount(share, 1) + "%", is_crit);
    if (!group.GetHud()) return;
    group.GetHud()->SetHPMPProgress(Truncate(100 - total), 100, 1, 1, 0);
    ShowMapHit(group, 0);
}

eCharIdentity IdentityIn(eEnemyGroupType type) {
    if (type == Boss) return eCharIdentity::Boss;
    return type == Rare || type == Gold ? eCharIdentity::Elites : eCharIdentity::Enemy;
}

}  // namespace

// The handle is kept in _opening so that LeaveBattleAsyc can stop an opening that is still
// running. The two _muzhuang flags must be cleared here, because HandOverWin gives nothing while
// either is set.
void BattleControl::EnterBattle(EnemyGroupDefine& enemy_group) {
    _cur_enemy_group = &enemy_group;
    _boss_group = enemy_group._type == Boss;
    RestCamera();
    _battle_time = 0;
    _battle_time_lb->SetText("");
    _battle_time_lb->object().parent()->SetActive(false);
    _muzhuang = _muzhuang_tz = false;
    _opening = Start(EnterBattleAsyc(&enemy_group));
}

Routine BattleControl::EnterBattleAsyc(Ref<EnemyGroupDefine> enemy_group) {
    DlgAll::Instance()->OnClickCloseDlg();
    _entering.Emit();
    _waiting_action = _casting_action = _choice_refused = false;
    // Retreat and Lose do nothing in this state; they work only from InBattle on.
    _state = eBattleState::Prepare;
    MapControl::Instance()->AbortMapProcess(true);
    const RoutineHandle talk = _talk_before(*enemy_group);
    co_await talk;
    if (!enemy_group) co_return CallOff(false);
    // From the strike on, the fight is coming: a screen opened from the map now would stand over it.
    MapControl::Instance()->CalmTouches(kMapCalmWhileEntering);

    const Ref<CharControl> leader = DataControl::Instance()->GetLeader();
    // The comparison leans on the order of the values in eEnemyGroupType: a type placed after Rare
    // is never put to _thorns_win.
    const bool thorns = enemy_group->_type <= Rare && _thorns_win(*enemy_group);
    if (thorns) enemy_group->ShowXRZKill(AnimLength(leader, true));
    if (thorns || TestBed::Instance()->_debug_directwin) {
        PlayMapAttack(leader);
        ShowMapHit(*enemy_group, AnimLength(leader, true));
        Win(false, true);
        co_return;
    }

    // Lives in this routine's frame and is filled by reference, which holds because StrikeOnMap is
    // awaited here. For an NPC event it keeps its defaults: no life is cut and no rune is cast.
    Strike strike;
    if (leader && !enemy_group->_npc_event) co_await StrikeOnMap(leader, enemy_group, strike);
    if (!enemy_group) co_return CallOff(false);
    if (strike.direct_defeat) {
        Win(false, true);
        co_return;
    }
    co_await Seconds(AnimLength(leader, false) + 0.1f);
    if (!enemy_group) co_return CallOff(false);

    // The waits that follow are multiplied by the scale, 0.25 becoming 0.0025, so that they do not
    // drag while the game crawls. SwapIn sets the battle's speed afterwards, and CallOff refreshes
    // the scale if the group is lost first.
    timing::SetScale(0.01f);
    co_await Seconds(0.1f * timing::Scale());
    if (!enemy_group) co_return CallOff(false);
    Utils::ShowBlackMask(timing::Scale());
    co_await Seconds(0.25f * timing::Scale());
    if (!enemy_group) co_return CallOff(false);
    SwapIn(*enemy_group);
    co_await EndOfFrame();
    // The world has been swapped by now, so CallOff must swap it back. This is the last test
    // needed: BuildUnits uses the group at once, with no wait between, and nothing after it does.
    if (!enemy_group) co_return CallOff(true);

    CharControl* shown = BuildUnits(*enemy_group);
    // Framed once for those who fight, while the screen is still dark, so that the camera does not swing as it opens.
    FrameCamera();
    RestCamera();
    _battle_cam->object().position = _battle_cam_follow->object().position;
    // Two hits of 30 make 60, cut to 50, so an enemy with 1200 life starts at 600. It is worked
    // out from full life, and so needs the level and difficulty that BuildUnits has set.
    if (const float cut = std::min(kMostStrikePercent, strike.total_damage_percent); cut > 0) {
        for (CharControl* enemy : strike.only_back_damage ? GetFrontBackUnit(false, false) : _enemy_list) {
            enemy->SetHp(Truncate<int64_t>(static_cast<float>(enemy->_charAttribute.Life()) * (100 - cut) / 100));
        }
    }
    const auto& rune = strike.leader_skill;
    // These two types have no branch in CastLeaderSkill; casting them would only play the leader's
    // cheer.
    if (rune && rune->_type != Leader_ShenXing && rune->_type != Leader_RunQuick) CastLeaderSkill(*leader, *rune);
    if (shown && shown->GetLeaderSkill()) CastLeaderSkill(*shown, *shown->GetLeaderSkill());
    CastCurses();

    _state = eBattleState::InBattle;
    SoundManager::Instance()->PlaySound("EnterBattle");
    // Both flags stay up through the pause and the soul and suit casts, and drop only when the
    // last of them is done.
    _waiting_action = _casting_action = true;
    co_await Seconds(1);
    // A copy of both sides, heroes first, so the casts go in that order and are not disturbed when
    // a unit leaves its list.
    const Units combine_unit = AllUnits();
    co_await CastSoulSkills(combine_unit);
    co_await CastCharmSuits(combine_unit);
    _waiting_action = _casting_action = false;
}

// Plays the blow and writes its outcome into strike. When the group vanishes it simply returns,
// and the caller's own test then calls the battle off.
Routine BattleControl::StrikeOnMap(Ref<CharControl> leader, Ref<EnemyGroupDefine> group, Strike& strike) {
    PlayMapAttack(leader);
    if (group->_map_attack && group->GetSubModel()) group->GetSubModel()->SetAnimState(ePlayerAnimState::Attack);
    co_await Seconds(AnimLength(leader, true));
    if (!group) co_return;

    if (const SkillRuneUnit* rune = leader->GetLeaderSkill()) strike.leader_skill = *rune;
    const CharAttribute& sheet = leader->_charAttribute;
    // With 5 from the sheet and 20 from the rune the rate is 5 + 10 + 20 = 35. A blocking group
    // sets it to 0, and its share of damage too.
    const float crit_rate =
        group->_map_attack_block ? 0 : sheet.Add_map_attack_crit + 10 + strike.RuneValue(Leader_AddMapAttackCritRate);
    const float add_damage_percent = strike.RuneValue(Leader_AddMapAttackDamageToBack);
    const float direct_defeat_rate = strike.RuneValue(Leader_ShenXing);
    const float second_strike_rate = strike.RuneValue(Leader_AddMapDamageCount50);
    strike.only_back_damage = strike.leader_skill && strike.leader_skill->_type == Leader_AddMapAttackDamageToBack;

    for (int damage_time = second_strike_rate > 0 && RollBelow(second_strike_rate) ? 2 : 1; damage_time > 0;
         --damage_time) {
        const float soul = std::max(0.f, leader->GetMoHunValue(eMoHunType::KuLouJiaoDouShi));
        // With 10 from the sheet, a draw of 4, 6 from the soul and a rune of 50, the damage is 20
        // * 1.5 = 30.
        const float damage =
            (sheet.Add_map_attack_damage + Random::Shared().Range(3.f, 5.f) + soul) * (1 + add_damage_percent / 100);
        // Rolled anew for each hit, and only against Normal groups. Success leaves before any
        // share is added, and the caller wins without building the battle.
        if (group->_type == Normal && direct_defeat_rate > 0 && RollBelow(direct_defeat_rate)) {
            strike.direct_defeat = true;
            group->ShowMapDamage(text::Get("ui_direct_defeat"), true);
            co_return;
        }
        const bool is_crit = RollBelow(crit_rate);
        const float share = group->_map_attack_block ? 0 : StrikeShare(damage, is_crit, group->_type);
        strike.total_damage_percent += share;
        ShowStrike(*group, share, strike.total_damage_percent, is_crit);
        co_await Seconds(0.1f);
        if (!group) co_return;
    }
}

// The group went with its map while the fight was opening, as when a journey begins at that moment: there is no one
// left to fight, and the map is given back as it was.
void BattleControl::CallOff(bool swapped_in) {
    // The steps undo the opening: the world is shown again only if SwapIn hid it, and a calm of 0
    // replaces the seconds asked for before the strike.
    _state = eBattleState::NoBattle;
    _waiting_action = _casting_action = false;
    _hero_list.clear();
    MapControl& map = *MapControl::Instance();
    if (swapped_in) ShowWorld(false);
    map.CalmTouches(0);
    map.AbortMapProcess(false);
    map.JustEndBattle();
    TestBed::Instance()->RefreshTimeScale();
}

void BattleControl::SwapIn(const EnemyGroupDefine& group) {
    const MapControl& map = *MapControl::Instance();
    DataControl& data = *DataControl::Instance();
    DlgAll::Instance()->OnClickCloseDlg();
    _spd_2x = data.GetBattleSpeedMulti() == 2;
    ApplySpeed();
    ShowWorld(true);
    ShowBackdrop();
    _battle_cam->lighting.saturation = group.IsFuBen() && map.GetMapType() == eMapType::Normal ? 0.5f : 1;

    _escape_btn->SetActive(!group._cannot_escape);
    _escape_state->SetAvailable(true);
    std::string caption = text::Get("ui_retreat");
    if (map.IsInEvenIce()) {
        // Never shown below 0; the number is green while retreats are left and red at 0, and the
        // closing code turns the text white again.
        const int left = std::max(0, _evenice_retreats_left());
        caption += fmt::format("([{}]{}[ffffff])", left > 0 ? "00ff00" : "ff0000", left);
    }
    _escape_lb->SetText(caption);
    _change_spd_btn->SetActive(data._yueka_valid(true));
    // Its place in the row of buttons is kept for the whole battle only where it is shown.
    _change_spd_btn->parent()->SetActive(_change_spd_btn->active());
    _hero_list.clear();
}

// Fills both lists and returns the enemy at the group's _show_index, or null when that index is
// negative or past the end.
CharControl* BattleControl::BuildUnits(const EnemyGroupDefine& group) {
    const DataControl& data = *DataControl::Instance();
    for (CharControl* hero : data._heros) {
        // Heroes are taken in the order of _heros until the places run out. AddToBattle is asked
        // first, so it also runs for heroes who find no place.
        if (hero->AddToBattle() && std::ssize(_hero_list) < data._max_battle_hero) _hero_list.push_back(hero);
    }

    const MapControl& map = *MapControl::Instance();
    _enemy_list.clear();
    Utils::ClearChildrenImmediate(*_enemy_p);
    for (const EnemyDefine& member : group._enemys) {
        CharControl& enemy = MakeEnemy(*member._enemy_obj, *_enemy_p);

        enemy.object().rotation = {0, 180, 0};
        // Level, position, difficulty and identity are all set before AddToBattle, and one
        // difficulty setter runs for each enemy, chosen by the kind of map.
        enemy._charState._level = member._lv;
        enemy._charState._enemy_position = member._pos;
        if (map.IsInEvenIce()) {
            enemy.SetEvenIceDifficulty(_evenice_difficulty(), _yibian_difficulty());
        } else if (map.IsInLianHunJJ()) {
            enemy.SetLianHunJJDiff(_lianhun_difficulty());
        } else {
            enemy.SetMapDifficulty(map.GetCurFuBenDifficulty());
        }
        enemy.SetEnemyIdentity(IdentityIn(group._type));
        enemy.ConnectDisplays();
        enemy.AddToBattle();
        _enemy_list.push_back(&enemy);
    }
    const bool has_shown = group._show_index >= 0 && group._show_index < GetEnemyCount();
    return has_shown ? _enemy_list[group._show_index].get() : nullptr;
}
