/*
 * Casts what takes effect as a battle opens: leader skills, map curses, soul skills and the charm
 * suit. Leader skills and curses are handed out at once, most with a delay, and need the unit
 * lists to be filled. Soul skills and suits are routines that EnterBattleAsyc awaits one after the
 * other, so each unit's show is played before the next begins.
 */
#include "combat/battle_control.h"
#include "combat/char_battle_action.h"
#include "combat/display/unit_hud_info_control.h"
#include "combat/skills/global_cast_skill.h"
#include "core/sound_manager.h"
#include "items/souls/mo_hun.h"
#include "platform/base/random.h"
#include "platform/text/text.h"
#include "story/map_buff_manager.h"
#include "world/avatar/player_control.h"

namespace {

// The strength of these souls is how long their state lasts.
constexpr eMoHunType kTimedSouls[] = {eMoHunType::ShaChong, eMoHunType::ShaMoZhu, eMoHunType::RongYanJuRen,
                                      eMoHunType::YeMoShiDuZhe};

// The soul's skill set to the soul's strength, or null when there is nothing to cast. The skill is shared by every
// wearer of that kind of soul, and keeps the strength after the battle.
std::shared_ptr<SkillData> SoulSkill(const CharControl& wearer, const MoHun& soul, eMoHunType type) {
    std::shared_ptr<SkillData> skill = GlobalCastSkill::GetMoHunSkill(type);
    const float value = soul.GetTypeValue(type);
    if (!skill || value <= 0 || skill->_actions.empty()) return nullptr;
    // Only the first action is changed: a timed soul writes its strength into the duration, any
    // other into the value. Further actions keep their own numbers.
    SkillActionUnit& first = skill->_actions.front();
    (std::ranges::count(kTimedSouls, type) ? first._state_duration : first._value) = value;
    if (type == eMoHunType::YuanGuShuJing && !wearer.isPlayer()) first._state_use_time = 10;
    return skill;
}

}  // namespace

// The rune's kind decides which of the loops does anything; v is a percentage, a duration or a
// plain amount depending on that kind.
void BattleControl::CastLeaderSkill(CharControl& caster, const SkillRuneUnit& leader_skill) {
    using enum eSkillRuneType;
    constexpr float kDelay = 0.3f;
    const float v = leader_skill.GetValue();
    const bool heroes = caster.isPlayer();
    caster.PlayAnim(heroes ? ePlayerAnimState::Cheer : ePlayerAnimState::Attack);

    const eSkillRuneType kind = leader_skill._type;
    // The foes' front row, or their whole side when nobody stands in front.
    for (CharControl* foe : GetFrontBackUnit(!heroes, true)) {
        // With 200 damage and a rune of 30 the state carries 200 * 30 * 0.01 = 60, for a duration
        // of 3.
        if (kind == Leader_AddRanShaoToEnemy)
            foe->AddState(eStateType::RanShao, caster._charAttribute.GetDamage() * v * 0.01f, 3, kDelay);
        if (kind == Leader_StunToFront) foe->AddState(eStateType::YunXuan, 0, v, kDelay);
    }
    // For any other kind the loop runs over an empty list. A rune of 20 gives each guard a shield
    // of a fifth of its own full life.
    for (CharControl* guard : kind == Leader_AddHuDun ? GetFrontBackUnit(heroes, true) : Units()) {
        guard->AddState(eStateType::HuDun, v * 0.01f * static_cast<float>(guard->_charAttribute.Life()), 0, kDelay);
    }
    for (CharControl* ally : SideOf(caster)) {
        if (kind == Leader_AddActionToAll) ally->GetBattleAction()->ExtraAddAction(v, kDelay);
        if (kind == Leader_MapAttackAddMP) ally->AddMPByPercent(v / 100, false, true);
        // What follows in this loop is for anger alone; an effect of another kind has to stand
        // above this line.
        if (kind != Leader_MapAttackAddAnger) continue;
        ally->AddAnger(Truncate(v), eAddAngerSource::MapAttack);
        ally->GetBattleAction()->ShowGetAnger(kDelay);
    }
    // The stun goes to the foe with the most HP, the first among equals, with no random draw. The
    // test for an empty side is needed because std::ranges::max has no answer for an empty range.
    if (const Units& foes = FoesOf(caster); kind == Leader_StunRandomEnemy && !foes.empty()) {
        std::ranges::max(foes, {}, &CharControl::GetHP)->AddState(eStateType::YunXuan, 0, v, kDelay);
    }
}

// A value of 0 from the manager means the curse is not at work, and its step is skipped.
void BattleControl::CastCurses() {
    const MapBuffManager& curses = *MapBuffManager::Instance();
    constexpr float kDelay = 1;
    const float shield = curses.GetBuffValue(eMapBuffType::HuDun),
                head_start = curses.GetBuffValue(eMapBuffType::TouXi);
    const int variant = curses.GetBuffLevel(eMapBuffType::YongYeZuZhou_YB);
    for (CharControl* enemy : _enemy_list) {
        // A value of 15 on an enemy with 2000 life gives a shield of 300.
        if (shield > 0)
            enemy->AddState(eStateType::HuDun, shield * static_cast<float>(enemy->_charAttribute.Life()) / 100, 0,
                            kDelay);
        if (head_start > 0) enemy->GetBattleAction()->ExtraAddAction(head_start, kDelay);
        if (variant < 1) continue;
        // Drawn for each enemy separately, and given on top of any head start from above.
        const float gain = Random::Shared().Range(MapBuffData::YongYeYiBianGetActionValueMin(variant),
                                                  MapBuffData::YongYeYiBianGetActionValueMax(variant));
        enemy->GetBattleAction()->ExtraAddAction(gain, kDelay);
        enemy->GetBattleUnitHud()->ShowTip(MapBuffData::GetName(eMapBuffType::YongYeZuZhou_YB));
    }

    // The curse's value is the length of the state; at 0 the loop gets an empty list and nobody is
    // touched.
    auto afflict = [&](const Units& heroes, eMapBuffType curse, eStateType state) {
        const float seconds = curses.GetBuffValue(curse);
        for (CharControl* hero : seconds > 0 ? heroes : Units()) hero->AddState(state, 0, seconds, kDelay);
    };
    afflict(_hero_list, eMapBuffType::BingDong, eStateType::BingLeng);
    afflict(GetFrontBackUnit(true, true), eMapBuffType::YunXuan, eStateType::YunXuan);
    afflict(_hero_list, eMapBuffType::ShiMing, eStateType::ShiMing);
}

// Takes the units by value, so the routine walks its own copy even if a unit is taken off its side
// during a cast.
Routine BattleControl::CastSoulSkills(Units combine_unit) {
    for (const Ref<CharControl>& unit : combine_unit) {
        const std::shared_ptr<MoHun> soul = unit ? unit->_charState.GetMoHun() : nullptr;
        if (!soul) continue;
        for (const eMoHunType type : soul->GetCombineTypeList()) {
            // Asked again for each type, since the cast awaited before may have killed the wearer
            // or removed it.
            const auto skill = unit && !unit->IsDead() ? SoulSkill(*unit, *soul, type) : nullptr;
            if (!skill) continue;
            unit->BattleShowMoHun(soul->_type);
            // Kept in _cast so that LeaveBattleAsyc can stop a soul skill in the middle.
            _cast = unit->Start(unit->CastSkillData(skill, {.from_mohun_or_equipment = true}));
            co_await _cast;
        }
    }
}

Routine BattleControl::CastCharmSuits(Units combine_unit) {
    for (const Ref<CharControl>& unit : combine_unit) {
        if (!unit || unit->IsDead() || unit->GetSuitValue(eSuitType::LuoShenFengCai) <= 0) continue;
        // The member list is read afresh for each wearer, unlike the copied combine_unit, so
        // enemies taken off it meanwhile are left out.
        for (CharControl* enemy : _enemy_list) enemy->AddState(eStateType::MeiHuo, 1, 3, 0.5f);
        unit->GetBattleUnitHud()->ShowTip(text::Get("Suit_LuoShenFengCai_name"));
        unit->PlayAnim(ePlayerAnimState::Cheer);
        SoundManager::Instance()->PlaySound("skill/summon");
        // Spaces the wearers out, and matches the delay of the state given above.
        co_await Seconds(0.5f);
    }
}
