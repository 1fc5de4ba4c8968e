/*
 * Settles what a cast brings its caster once the closing wait and the walk home are over.
 * `Aftermath` first regains life and anger and fires the extra balls of a basic attack, one after
 * another. Then the sides part: enemies may heal through a map buff, while heroes suffer the map's
 * curses and afterwards enjoy their suits. Casts made by souls or equipment skip the heroes' part.
 */
#include "combat/battle_math.h"
#include "combat/casting/cast.h"
#include "combat/skills/global_cast_skill.h"
#include "core/data_control.h"
#include "platform/text/text.h"
#include "story/map_buff_manager.h"

Routine Cast::Aftermath() {
    // Counted before the check for death, so a caster who fell during the cast still gains the
    // step.
    if (_caster._enemy_shiqi < _caster._enemy_shiqi_max) {
        ++_caster._enemy_shiqi;
        _caster.RefreshHudShow();
    }
    if (_caster.IsDead()) co_return;

    const float missing = static_cast<float>(_sheet.Life() - _caster.GetHP());
    // A percentage of the life that is missing, not of the whole: 5 with 3,000 missing heals 150.
    // Less than one point is skipped.
    if (const auto healed = Truncate<int64_t>(_sheet.Life_by_loss_actionover * missing / 100); healed >= 1) {
        _caster.AddHP(healed, false, true, 0.1f, text::Get("ui_regen"));
    }
    const DataControl& data = *DataControl::Instance();
    if (_skill._type == eSkillMainType::Mana) _caster.AddAnger(data._add_anger_by_skill, eAddAngerSource::Skill);
    if (_skill._type == eSkillMainType::Basic) {
        _caster.AddAnger(data._add_anger_by_skill_base, eAddAngerSource::BasicAttack);
        if (_sheet.BasicAttackAddMPPercent > 0)
            _caster.AddMPByPercent(_sheet.BasicAttackAddMPPercent * 0.01f, false, true);
        // The order matters, because the place in the array is the index given to `DeriveSkill`.
        const float balls[] = {_sheet.AttackCastFireBall, _sheet.AttackCastShadowBall, _sheet.AttackCastIceBall};
        // Marked as coming from equipment, so that a ball's own aftermath doesn't charge the hero
        // the curses or pay out the suits again.
        const CastOptions on_the_spot{.no_move_front = true, .no_move_back = true, .from_mohun_or_equipment = true};
        for (size_t i = 0; i < std::size(balls); ++i) {
            if (balls[i] > 0) co_await _caster.CastSkillData(GlobalCastSkill::DeriveSkill(i), on_the_spot);
        }
    }

    if (_caster.isEnemy()) {
        const float healing = MapBuffManager::Instance()->GetBuffValue(eMapBuffType::YuHe);
        if (healing > 0)
            _caster.AddHP(Truncate<int64_t>(healing * Life() * 0.01f), false, true, 0,
                          MapBuffData::GetName(eMapBuffType::YuHe));
    } else if (!_options.from_mohun_or_equipment) {
        SufferCurses();
        EnjoySuits();
    }
}

void Cast::SufferCurses() {
    using enum eMapBuffType;
    const MapBuffManager& curses = *MapBuffManager::Instance();
    if (const float v = curses.GetBuffValue(RanJing); v > 0) {
        // Taken from the sheet's mana, with the fraction dropped: 5 percent of 2,050 is 102.5 and
        // burns 102.
        const int burnt = Truncate(_sheet.Mana() * v * 0.01f);
        _caster.AddMP(-burnt, false, false, 0);
        Tip(fmt::format("{} [0044ff]MP -{}", MapBuffData::GetName(RanJing), burnt));
    }
    if (const float v = curses.GetBuffValue(XiaoMi); v > 0) {
        _caster.AddAnger(-Truncate(v), eAddAngerSource::Extra);
        Tip(fmt::format("{} [ff4400]{} - {}", MapBuffData::GetName(XiaoMi), text::Get("ui_anger"), Truncate(v)));
    }
    if (const float v = curses.GetBuffValue(ZhuoShang); v > 0) {
        _caster.TakeDamage({.damage = Truncate<int64_t>(v * Life() * 0.01f),
                            .damage_type = eDamageType::None,
                            .o_prefix = MapBuffData::GetName(ZhuoShang)});
    }
}

void Cast::EnjoySuits() {
    using enum eSuitType;
    // `AddHPByPercent` takes a fraction, so this is a fifth of the life, whatever the suit's
    // value.
    if (_caster.GetSuitValue(UltraVit) > 0) _caster.AddHPByPercent(0.2f, false, true, 0);
    if (const float v = _caster.GetSuitValue(KuangNuDouShi); v > 0)
        _caster.AddAnger(Truncate(v), eAddAngerSource::Extra);
    if (const float v = _caster.GetSuitValue(DuYanDaJiang); v > 0)
        _caster.AddState(eStateType::HuDun, v * Life() * 0.01f, 1000, 0);
    if (const float v = _caster.GetSuitValue(WuJinYuanQuan); v > 0) {
        for (CharControl* hero : _battle._hero_list)
            if (hero) hero->AddMP(Truncate(v), false, true, 0);
    }
    if (const float v = _caster.GetSuitValue(ReXueHanLiu);
        v > 0 && v >= static_cast<float>(Random::Shared().Range(0, 100))) {
        // The caster comes with the unit behind, which may be null.
        for (CharControl* unit : {&_caster, _battle.GetBackwardUnit(_caster)}) {
            if (unit) unit->AddState(eStateType::HanLiu, 1, 1, 0);
        }
    }
}
