/*
 * Works out what a hit or a repetition sets off beyond its damage. `FollowUp` takes one blow and
 * the damage it dealt through states, drained life, critical and block rewards, and the skill's
 * runes. `RepetitionRunes` works once for each repetition instead, and most of it belongs to the
 * first action alone. Amounts that come from a hit are generally timed with `Impact`, those of a
 * repetition with `_cast_delay`.
 */
#include "combat/battle_math.h"
#include "combat/casting/cast.h"
#include "combat/char_battle_action.h"
#include "combat/states/over_time.h"
#include "core/utils.h"
#include "items/souls/mo_hun_type.h"
#include "platform/text/text.h"

using enum eSkillRuneType;
using State = eStateType;

namespace {

constexpr auto kExtra = eAddAngerSource::Extra;

// Takes percentages and hands on fractions, so 5 becomes 0.05. A value of 0 or less leaves that
// gauge alone, which lets callers pass 0 for the one they don't mean.
void Regain(CharControl& unit, float hp_percent, float mp_percent, float delay) {
    if (hp_percent > 0) unit.AddHPByPercent(hp_percent / 100, false, true, delay);
    if (mp_percent > 0) unit.AddMPByPercent(mp_percent / 100, false, true, delay);
}

// Anger is whole: 2.7 gives 2, and anything below 1 gives nothing.
void Enrage(CharControl& unit, float anger) {
    if (anger >= 1) unit.AddAnger(Truncate(anger), kExtra);
}

// The amount of each tick of what a hit inflicts, with that share added.
float TickDamage(const CharControl& caster, State state, float bonus) {
    // With a base of 200, a fixed value of 0.5 and a bonus of 0.3, a tick is 130. A negative bonus
    // counts as none.
    const float base = caster.GetDamageByLv10();
    return StateData::GetStateFixedValue(state) * (bonus > 0 ? base * (1 + bonus) : base);
}

float SoulBonus(const CharControl& caster, const Affliction& affliction) {
    // Not every affliction has a soul, so the optional is tested before it is read. A value of 25
    // becomes 0.25.
    return affliction.soul ? 0.01f * std::max(0.f, caster.GetMoHunValue(*affliction.soul)) : 0;
}

}  // namespace

void Cast::FollowUp(const Blow& blow, int64_t dealt) {
    InflictStates(blow.target);
    DrainLife(dealt);
    if (blow.crit) AfterCrit(blow.target, dealt);
    if (blow.block) AfterBlock(blow.target);
    HitRunes(blow, dealt);
}

void Cast::InflictStates(CharControl& target) {
    // Each row holds the chance, the state and its length. Every row rolls for itself, so one hit
    // can inflict several states; a chance of 0 never passes.
    const std::tuple<float, State, float> chances[] = {
        {_sheet.Stun_chance(), State::YunXuan, 1},    {_sheet.DongJie_chance(), State::DongJie, 1},
        {_sheet.RongHua_chance(), State::RongHua, 1}, {_sheet.Blind_chance(), State::ShiMing, 2},
        {_sheet.RuoLiao_chance(), State::RuoLiao, 3}, {_sheet.BingLeng_chance(), State::BingLeng, 2},
        {_sheet.RanShao_chance(), State::RanShao, 3}, {_sheet.LiuXue_chance(), State::LiuXue, 3},
        {_sheet.ZhongDu_chance(), State::ZhongDu, 3}, {_sheet.Pojia_chance(), State::PoJia, 2},
        {_sheet.BengJie_chance(), State::BengJie, 2}, {_sheet.Slow_chance(), State::ChiHuan, 2}};
    for (const auto& [chance, state, length] : chances) {
        if (!RollBelow(chance)) continue;
        float amount = 1;
        if (const Affliction* affliction = FindAffliction(state)) {
            float bonus = SoulBonus(_caster, *affliction);
            // This share needs an affliction that has a soul. A soul of 20, the dark blood and a
            // bead of 10 add 0.2, 0.3 and 0.1, so the tick grows by 0.6.
            if (affliction->soul && _caster.GetMoHunValue(eMoHunType::DarkBloodElement) > 0) bonus += 0.3f;
            amount = TickDamage(_caster, state, bonus + 0.01f * _caster.GetHunZhuValue(affliction->bead));
        }
        target.AddState(state, amount, length, 0);
    }
}

void Cast::DrainLife(int64_t dealt) {
    // A drain of 5 percent on 1,000 dealt gives 50. Below one point nothing follows, the souls'
    // states included.
    const int64_t drained = Truncate<int64_t>(_sheet.DrawLife * static_cast<float>(dealt) / 100);
    if (drained < 1) return;
    _caster.AddHP(drained, false, true, Impact(), "drawlife");
    // Either soul turns a share of the drained life into a state. `Run` reads `XianXueFuMo` at its
    // start, so what is stored here rides on a later cast, not on this one.
    for (const auto& [soul, state] :
         {std::pair{eMoHunType::XianXueLingZhu, State::XianXueFuMo}, {eMoHunType::XianXueXiYi, State::HuDun}}) {
        if (const float v = _caster.GetMoHunValue(soul); v > 0)
            _caster.AddState(state, 0.01f * (v * static_cast<float>(drained)), 1000, 0);
    }
}

void Cast::AfterCrit(CharControl& target, int64_t dealt) {
    if (const float v = _caster.GetGiftValue(eGiftType::ReXue); v > 0) {
        _caster.AddHP(Truncate<int64_t>(v * static_cast<float>(dealt) / 100), false, true, Impact());
    }
    // The sign decides the direction: the caster and the team are moved forward, the target is set
    // back. The name shows only when the talent is held.
    auto talent = [this](eGiftType type, const Units& units, float sign) {
        const float v = _caster.GetGiftValue(type);
        if (v <= 0) return;
        Hasten(units, v * sign);
        Tip("[00FFAA]" + GiftData::GetGiftName(type, -1));
    };
    talent(eGiftType::BaQi, {&_caster}, 1);
    talent(eGiftType::YaZhi, {&target}, -1);
    talent(eGiftType::ZhenFen, _battle._hero_list, 1);
    for (const SkillRuneUnit& rune : _rune_lists) {
        if (rune._type == AddActionAfterCrit) Hasten({&_caster}, rune.GetValue());
        if (rune._type == AddActionForAllAfterCrit) Hasten(_battle._hero_list, rune.GetValue());
    }
    Enrage(_caster, _sheet.Add_anger_after_crit);
    Regain(_caster, _sheet.CritAddHPPercent, _sheet.CritAddMPPercent, Impact());
    if (_sheet.CritAddAction > 0) _caster.GetBattleAction()->ExtraAddAction(_sheet.CritAddAction, 0);
}

// Here the blocker is rewarded from his own sheet, and the caster is the one who may be stunned.
void Cast::AfterBlock(CharControl& blocker) {
    const CharAttribute& sheet = blocker._charAttribute;
    Enrage(blocker, sheet.Add_anger_after_block);
    Regain(blocker, sheet.BlockAddHPPercent, sheet.BlockAddMPPercent, Impact());
    if (sheet.BlockAddAction > 0) blocker.GetBattleAction()->ExtraAddAction(sheet.BlockAddAction, Impact());
    if (sheet.BlockStun > 0) _caster.AddState(State::YunXuan, 1, sheet.BlockStun, Impact());
}

void Cast::HitRunes(const Blow& blow, int64_t dealt) {
    CharControl& target = blow.target;
    // Heals from several targets are spread out by 0.1 seconds each, so the third comes 0.2
    // seconds after the first.
    const float heal_delay = Impact() + 0.1f * blow.index;
    if (const int64_t drained = PercentOf(Rune(AddHPByDamage), dealt); drained >= 1)
        _caster.AddHP(drained, false, true, heal_delay);
    for (const SkillRuneUnit& rune : _rune_lists) {
        if (rune._type == CutShiQiToTarget && RollPercent() <= rune.GetPercent()) {
            // Started on its own, because this method isn't a coroutine and can't wait for it. The
            // rune's value is in hundredths: 250 cuts 2.
            Utils::Instance()->Start(target.CutEnemyShiQi(Truncate(rune.GetValue() * 0.01f), _cast_delay), target);
        }
        if (rune._type == AddHPTargetHaveState && target.HaveState(rune._state))
            _caster.AddHP(PercentOf(rune.GetValue(), dealt), false, true, heal_delay);
    }
    if (const float v = Rune(GetArmorByDamage); v > 0)
        _caster.AddState(State::HuDun, 0.01f * (static_cast<float>(dealt) * v), 1000, Impact());

    // A dead target gets an empty list, so no state is added to him.
    for (const StateData& state : target.IsDead() ? std::vector<StateData>() : _skill.GetRuneAddStateToTarget()) {
        if (RollPercent() >= state._effect_percent) continue;
        if (const Affliction* affliction = FindAffliction(state._type)) {
            // An affliction ignores the rune's own value and duration: its strength comes from the
            // caster and its length is fixed.
            target.AddState(state._type, TickDamage(_caster, state._type, SoulBonus(_caster, *affliction)),
                            kAfflictionTicks, Impact());
        } else {
            target.AddState(state._type, static_cast<float>(state._value), state._duration, Impact());
        }
    }
}

void Cast::RepetitionRunes(bool first_action, bool first_repetition) {
    auto cleanse = [this](eSkillRuneType type, const Units& units) {
        const int count = Truncate(Rune(type));
        // A count below 1 swaps in an empty list, so nobody is rolled for. Otherwise each living
        // unit has a roll of its own.
        for (CharControl* unit : count >= 1 ? units : Units()) {
            if (!unit->IsDead() && RollPercent() < _skill.GetRunePercent(type))
                unit->RemoveState(false, count, _cast_delay);
        }
    };
    cleanse(RemoveSelfDebuff, {&_caster});
    cleanse(RemoveDebuffForTarget, _targets);
    // Cleansing above runs for every action; everything below belongs to the first.
    if (!first_action) return;

    // The targets' life comes in hundredths in single precision, their mana as a whole percent.
    for (CharControl* target : _targets) {
        if (const float hp = Rune(AddHPForTarget); hp > 0) target->AddHPByPercent(hp * 0.01f, false, true, _cast_delay);
        Regain(*target, 0, Rune(AddMPForTarget), _cast_delay);
    }
    if (first_repetition) OpeningRunes();
    Regain(_caster, Rune(AddHPPercent), Rune(AddMPPercent), _cast_delay);
    TeamRunes();
    // The regains above come with each repetition of the first action, while the haste and the
    // gems below come once in a cast.
    if (!first_repetition) return;

    if (const float haste = Rune(AddSpeedForTarget); haste > 0) {
        for (CharControl* target : _targets) target->AddState(State::JiSu, haste, 2, _cast_delay);
    }
    for (const auto& [rune, gem] :
         {std::pair{AddTianJingRandom, 0}, {AddTianJingCold, kIceGem}, {AddTianJingDark, kDarkGem}}) {
        const float chance = _skill.GetRunePercent(rune);
        // A gem of 0 stands for a random one. `Range` leaves out its upper end, hence the 1 added
        // to `kDarkGem`.
        if (chance > 0 && chance > RollPercent())
            _caster.AddTianXinGem(gem ? gem : Random::Shared().Range(kIceGem, kDarkGem + 1), 1);
    }
}

void Cast::OpeningRunes() {
    for (CharControl* target : _targets) Enrage(*target, Rune(AddAngerForTarget));
    if (const float v = Rune(AddActionAfterAction); v > 0) Hasten({&_caster}, v);
    // Derived, leader, soul and equipment casts are left out, so the extra casts that a turn sets
    // off don't cost life again.
    if (_skill._type != eSkillMainType::Derive && _skill._type != eSkillMainType::Leader &&
        !_options.from_mohun_or_equipment) {
        // A fifth of the life he has now, not of his full life: 5,001 costs 1,000.
        if (_sheet.AddDamageActionCostHP)
            _caster.AddHP(-Times(_caster.GetHP(), 0.2f), false, true, 0, text::Get("ui_fengkuang"), true);
        if (_sheet.RemoveDebuffAfterAction > 0) _caster.RemoveState(false, Truncate(_sheet.RemoveDebuffAfterAction), 0);
    }
    Enrage(_caster, Rune(AddAngerAfterAction));
    if (const float v = Rune(AddActionForTeam); v > 0) Hasten(_battle.SideOf(_caster), v);
}

void Cast::TeamRunes() {
    const float mana = Rune(AddMPForTeam), anger = Rune(AddAngerForTeam);
    const std::vector<StateData> shields = _skill.GetRuneAddHuDunForTeam();
    for (CharControl* hero : _battle._hero_list) {
        if (!hero) continue;
        Regain(*hero, 0, mana, _cast_delay);
        Enrage(*hero, anger);
        for (const StateData& shield : shields) {
            // The shield's value counts hundredths of a percent of each hero's own life: 500 with
            // a life of 8,001 is 400.05, cut to 400.
            const int64_t amount = Times(hero->_charAttribute.Life() * shield._value, 0.0001f);
            hero->AddState(shield._type, static_cast<float>(amount), 1000, _cast_delay);
        }
    }
}
