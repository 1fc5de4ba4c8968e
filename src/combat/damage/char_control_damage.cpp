/*
 * Settles hits on a unit, from the first preview to death and removal. TakeDamage starts a
 * coroutine that waits for the moment of impact, lets shields absorb their part, takes the life,
 * and only then lets states, souls and thorns respond. The responses can themselves start new
 * hits, gauge changes and states on either side. The order inside TakeDamageAsyc matters, because
 * revival must come before the checks for death that follow it.
 */
#include "combat/battle_control.h"
#include "combat/battle_math.h"
#include "combat/char_battle_action.h"
#include "combat/display/damage_show.h"
#include "combat/display/unit_hud_info_control.h"
#include "core/data_control.h"
#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/test_bed.h"
#include "core/utils.h"
#include "items/souls/mo_hun_type.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "story/map_buff_manager.h"
#include "world/avatar/player_control.h"

using enum eDamageType;
using State = eStateType;
using Soul = eMoHunType;

namespace {

void ShowNumber(CharControl& unit, const Hit& hit, int64_t lost, const std::string& suffix) {
    // A fully absorbed hit comes here with 0 and shows its texts without an element icon or crit
    // look.
    const bool has_icon = lost > 0 && (hit.damage_type == Cold || hit.damage_type == Dark || hit.damage_type == Fire ||
                                       hit.damage_type == Lighting);
    if (DamageShow* number = unit.HeroShowDamage(0)) {
        number->Setup(-lost, hit.o_prefix, suffix, 0, !unit.isPlayer(), lost > 0 && hit.is_crit,
                      has_icon ? "Damage" + EnumName(hit.damage_type) : "");
    }
}

void LoseLife(CharControl& unit, int64_t lost) {
    int64_t& hp = unit._charState._hp;
    hp = std::max<int64_t>(0, hp - lost);
    // Happens once, until the flag is set again: the first time life is at half or less, states
    // are removed before BaTi is added, so that the removal cannot take it away.
    if (unit._bati_halfhp && static_cast<float>(hp) <= static_cast<float>(unit._charAttribute.Life()) * 0.5f) {
        unit._bati_halfhp = false;
        unit.RemoveState(false, 100, 0);
        unit.AddState(State::BaTi, 1, 1, 0);
        SoundManager::Instance()->PlaySound("skill/explosion");
    }
    const TestBed& build = *TestBed::Instance();
    const bool dummy = unit.isEnemy() && unit._enemy_mohun == Soul::MuZhuang;
    // Raises the life back to 1 after the loss, so IsDead is asked with this floor already in
    // place.
    if (dummy || build._debug_neverdead || (build._debug_neverdead_hero && unit.isPlayer()))
        hp = std::max<int64_t>(1, hp);
}

// The phoenix soul brings its wearer back once a battle.
bool Revive(CharControl& unit) {
    const float percent = unit.GetMoHunValue(Soul::BuSiNiao);
    if (unit._revive_phoenix || percent <= 0) return false;
    unit._revive_phoenix = true;
    unit.BattleShowMoHun(Soul::BuSiNiao);
    if (Object* flames = Instantiate("Effects/Revive", *unit.GetBattleAction()->_hit_point)) Destroy(*flames, 1);
    SoundManager::Instance()->PlaySound("skill/explosion");
    const int64_t life = unit._charAttribute.Life();
    // At least 1 life comes back however small the percentage: 30 of 1000 gives 300, while a share
    // that comes to 0 still gives 1.
    unit._charState._hp = std::clamp<int64_t>(Times(life, percent / 100), 1, std::max<int64_t>(1, life));
    return true;
}

void StirStates(CharControl& unit, const CharControl& source, eDamageType type) {
    const CharAttribute& sheet = source._charAttribute;
    const std::tuple<eDamageType, float, State> triggers[] = {{Fire, sheet.CutHPPercentWhenRanShao, State::RanShao},
                                                              {Dark, sheet.CutHPPercentWhenZhongDu, State::ZhongDu},
                                                              {Physic, sheet.CutHPPercentWhenLiuXue, State::LiuXue}};
    for (const auto& [kind, stat, state] : triggers) {
        if (type == kind && stat > 0 && unit.HaveState(state)) unit.GetBattleUnitHud()->TriggerState(unit, state);
    }
    const float melting = source.GetSuitValue(eSuitType::KuangAoHuoShen);
    if (type == Fire && melting > 0 && RollPercent() <= melting) unit.AddState(State::RongHua, 1, 1, 0);
    // A hit with a source ends MeiHuo whatever its element, as long as the unit lives through it.
    unit.RemoveStateByType(State::MeiHuo);
}

void RewardKill(CharControl& killer) {
    const CharAttribute& sheet = killer._charAttribute;
    if (sheet.AddHPAfterKill > 0) killer.AddHPByPercent(sheet.AddHPAfterKill / 100, false, true, 0.1f);
    if (sheet.AddMPAfterKill > 0) killer.AddMPByPercent(sheet.AddMPAfterKill / 100, false, true, 0.1f);
}

void WakeSouls(CharControl& unit, CharControl& source, const Hit& hit, int64_t lost) {
    const eDamageType type = hit.damage_type;
    // Gives 0 when the condition fails, so one test for v > 0 covers both the kind of hit and the
    // soul.
    auto soul = [&](Soul kind, bool condition) { return condition ? source.GetMoHunValue(kind) : 0; };
    if (const float v = soul(Soul::BingShuangGuShu, type == Cold); v > 0) source.AddMPByPercent(v / 100, false, true);
    if (const float v = soul(Soul::YeMoGuShu, type == Physic && hit.is_crit); v > 0)
        unit.GetBattleAction()->ExtraAddAction(-v, 0);
    for (const float v : {soul(Soul::YongYeBingWei, type == Cold), soul(Soul::LightningLich, type == Lighting)}) {
        // The shield is a share of the damage after absorption: 20 percent of 150 gives 30. Both
        // souls need different elements, so one hit wakes at most one of them.
        if (v > 0) source.AddState(State::HuDun, v * static_cast<float>(lost) / 100, 1000, 0);
    }
    if (const float v = soul(Soul::YeMoPenBingZhe, type == Cold && !unit.IsDead());
        v > 0 && Random::Shared().Value() < v / 100) {
        unit.AddState(State::DongJie, 1, 2, 0);
    }
    if (const float v = soul(Soul::YeMoWuShi, hit.is_crit && (type == Cold || type == Dark)); v > 0)
        source.GetBattleAction()->ExtraAddAction(v, 0);
    // This one belongs to the unit that was hit, not to the attacker, and moves its own gauge.
    if (const float v = unit.GetPassiveValue(eSkillRuneType::PassiveDamageAddAction); v > 0 && !unit.IsDead()) {
        unit.GetBattleAction()->ExtraAddAction(v, 0);
    }
}

void StrikeBack(const CharControl& unit, CharControl& source, const Hit& hit, int64_t lost) {
    if (const float thorns = unit._charAttribute.BounceDamage(); thorns > 0 && hit.melee_or_range) {
        // The floor of 1 comes before the reduction, so a full reduction can still cancel the
        // bounce. Thorns of 10 on 250 lost give 25, and a reduction of 40 leaves 15.
        int64_t damage = std::max<int64_t>(1, Truncate<int64_t>(thorns * static_cast<float>(lost) / 100));
        if (const float less = source._charAttribute.Reduce_bounce_damage; less > 0)
            damage = Times(damage, 1 - less / 100);
        // The bounced hit names no source, so it cannot be bounced back in turn and wakes no
        // souls.
        if (damage > 0) source.TakeDamage({.damage = damage, .o_prefix = text::Get("ui_bounce")});
    }
    if (unit.GetStateValue(State::ChiRe) > 0) source.AddState(State::RanShao, source._charAttribute.GetDamage(), 3, 0);
}

}  // namespace

void CharControl::TakeDamage(Hit hit) {
    // The preview takes the full damage at once, before the delay and before any shield.
    CheckPreviewHP(hit.damage);
    Start(TakeDamageAsyc(std::move(hit)));
}

Routine CharControl::TakeDamageAsyc(Hit hit) {
    if (hit.duration > 0) co_await Seconds(hit.duration);
    // Another hit may have killed the unit during the wait. Stopping here keeps Dead from running
    // twice for it.
    if (IsDead()) co_return;
    PlayAnim(ePlayerAnimState::Attacked);

    std::string suffix = hit.is_block ? "(" + text::Get("ui_block") + ")" : "";
    const int64_t absorbed = CutHuDunValue(hit.damage, hit.damage_type);
    if (absorbed > 0)
        suffix += "(" + text::Get("ui_hudun_absorb") + Utils::GetNumberStr(static_cast<double>(absorbed), 2) + ")";
    int64_t lost = hit.damage - absorbed;
    // The reduction applies to what the shields let through, and not to a player's unit.
    if (const int variant = MapBuffManager::Instance()->GetBuffLevel(eMapBuffType::YongYeZuZhou_YB);
        variant > 0 && !isPlayer()) {
        lost = Times(lost, 1 - MapBuffData::YongYeYiBianReduceDamageValue(variant) / 100);
    }
    // A hit that was absorbed whole ends here: no anger, no count in the totals, and no souls or
    // thorns.
    if (lost <= 0) {
        if (!hit.o_prefix.empty() || !suffix.empty()) ShowNumber(*this, hit, 0, suffix);
        co_return;
    }

    BattleControl& battle = *BattleControl::Instance();
    CharControl* source = hit.damage_source;
    LoseLife(*this, lost);
    if (source && hit.direct_attack)
        AddAnger(DataControl::Instance()->_add_anger_by_damage, eAddAngerSource::TakeDamage);
    if (isPlayer() || !DataControl::IsHideDamageShow() || battle.GetMuZhuang() || battle.GetMuZhuangTZ())
        ShowNumber(*this, hit, lost, suffix);
    battle._single_damage_dealt.Emit(lost);
    // Counts the full amount even beyond the life that was left: 500 on a unit with 80 adds 500.
    battle._skill_total_damage += lost;
    // Revive comes first, so a unit it brings back counts as alive below and earns its attacker no
    // kill reward.
    if (IsDead() && !Revive(*this)) Dead();
    RefreshHudShow();

    if (source && !IsDead()) StirStates(*this, *source, hit.damage_type);
    if (source && IsDead()) RewardKill(*source);
    if (const float v = GetPassiveValue(eSkillRuneType::AddHPAfterBeHit); v > 0 && hit.damage_type == Physic) {
        AddHP(Truncate<int64_t>(v * static_cast<float>(lost) / 100), false, true, 0.1f);
    }
    if (source) {
        WakeSouls(*this, *source, hit, lost);
        StrikeBack(*this, *source, hit, lost);
    }
    SoundManager::Instance()->PlaySound("state_hurt");
}

// The elemental shield goes first, and only against damage that is not physical; HuDun takes the
// rest. Of 100 fire, 60 on the first leaves 40 for the second. Without a HUD nothing is absorbed.
int64_t CharControl::CutHuDunValue(int64_t v, eDamageType d_type) {
    if (!_battle_unit_hud) return 0;
    const int64_t absorbed = d_type == Physic ? 0 : _battle_unit_hud->CutStateValue(State::YuanSuHuDun, v);
    return absorbed < v ? absorbed + _battle_unit_hud->CutStateValue(State::HuDun, v - absorbed) : absorbed;
}

void CharControl::OnDodgeAttack(float delay) {
    for (const SkillRuneUnit& rune : _passive_runes) {
        // Each matching rune pushes the gauge on its own, and the fixed 10 below comes on top.
        if (rune._type == eSkillRuneType::AddActionAfterDodge)
            GetBattleAction()->ExtraAddAction(rune.GetValue(), delay);
    }
    if (_charAttribute.DodgeAddAction) GetBattleAction()->ExtraAddAction(10, delay);
    if (GetSuitValue(eSuitType::YiShenShiDan) > 0) AddState(State::FanJi, 1, 1, delay);
    _battle_hero->SetAnimState(ePlayerAnimState::Dodge, delay);
}

void CharControl::Dead() {
    BattleControl& battle = *BattleControl::Instance();
    // Asked before RemoveUnit, while the dying unit is still counted, so 1 means it is the last
    // enemy.
    if (isEnemy() && battle.GetEnemyCount() == 1 && battle._enemy_list.front().get() == this)
        battle.ShowBattleSlow(&object());
    _battle_hero->StopWalk(true);

    if (const float blast = GetPassiveValue(eSkillRuneType::ZiBao); blast > 0 && battle.InBattle()) {
        // The list is a copy, so a victim that dies and leaves the battle's own lists does not
        // disturb the loop.
        const Units victims = battle.GetFrontBackUnit(!isPlayer(), true);
        for (CharControl* victim : std::views::reverse(victims)) {
            // The blast is a share of the victim's life, not of the dying unit's: 20 percent on a
            // victim with 900 deals 180.
            const int64_t damage = Truncate<int64_t>(blast * static_cast<float>(victim->_charAttribute.Life()) * 0.01f);
            victim->TakeDamage({.damage = damage, .damage_type = Fire, .o_prefix = text::Get("ui_zibao")});
            ShowEffect(GlobalThings::Instance()->_effect_zibao, victim->GetBattleAction()->_hit_point, 0);
        }
    }
    battle.RemoveUnit(*this);
    GetBattleAction()->ShowDead();
    Start(DelayDestroy(2));
}

Routine CharControl::DelayDestroy(float delay) {
    co_await Seconds(0.5f);
    RemoveAllState();
    tween::FadeTo(_battle_unit_hud->object(), 0, 0.5f);
    co_await Seconds(delay);
    // A player's unit keeps its body and HUD, which is only faded; others lose both 2.5 seconds
    // after death, when the fade is long over.
    if (isPlayer()) co_return;
    Destroy(_battle_unit_hud->object());
    Destroy(object());
}
