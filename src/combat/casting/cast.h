#pragma once

#include "combat/battle_control.h"
#include "units/skills/skill_data.h"

struct EffectSettings;

inline constexpr int kFullQuiver = 9;

// One cast of one skill. Nothing in it waits for a hit: each is issued at once with a delay, and lands later.
class Cast {
public:
    Cast(CharControl& caster, const SkillData& skill, CastOptions options);
    Routine Run();

private:
    // One target's share of a damaging repetition.
    struct Blow {
        CharControl& target;
        int index;  // among the targets
        eDamageType element = eDamageType::Physic;
        int64_t damage = 0;
        bool crit = false, block = false;
        // Flat hits of their own, which land just after.
        int64_t fire = 0, shadow = 0, cold = 0, lighting = 0;
    };

    // cast.cpp
    void Pay();
    // Whether it walks, which takes a moment.
    bool MoveOut();
    bool MoveBack();
    Routine RunAction(const SkillActionUnit& action);
    void ChooseEffect(const SkillActionUnit& action, int repetition);
    void Support(const SkillActionUnit& action);
    void GiveState(const SkillActionUnit& action);
    void WidenShield();
    float ShowOn(const CharControl& target, const SkillActionUnit& action);

    // cast_hits.cpp
    Routine HitTargets(const SkillActionUnit& action);
    Units AddTargetsBehind();
    eDamageType ElementOf(const SkillActionUnit& action) const;
    void ShowHitEffect(const CharControl& target);
    int64_t RawDamage();
    void ShowDodge(CharControl& target);
    void RollBlow(Blow& blow, bool behind);
    float CritPercent(const Blow& blow) const;
    void AddFlatDamage(Blow& blow);
    void ApplyStates(Blow& blow);
    void ApplySuits(Blow& blow) const;
    int64_t Deliver(const Blow& blow, int64_t damage, eDamageType element, bool main);

    // cast_follow_ups.cpp
    void FollowUp(const Blow& blow, int64_t dealt);
    void InflictStates(CharControl& target);
    void DrainLife(int64_t dealt);
    void AfterCrit(CharControl& target, int64_t dealt);
    void AfterBlock(CharControl& blocker);
    void HitRunes(const Blow& blow, int64_t dealt);
    void RepetitionRunes(bool first_action, bool first_repetition);
    void OpeningRunes();
    void TeamRunes();

    // cast_aftermath.cpp
    Routine Aftermath();
    void SufferCurses();
    void EnjoySuits();

    float Rune(eSkillRuneType type) const { return _skill.GetRuneValue(type); }
    float Life() const { return static_cast<float>(_sheet.Life()); }
    // When the hit now being issued lands.
    float Impact() const { return _cast_delay + _effect_duration; }
    void DrawOn(eStateType state);
    void Hasten(const Units& units, float amount) const;
    void Tip(const std::string& tip) const;

    CharControl& _caster;
    const CharAttribute& _sheet;
    const SkillData& _skill;
    const CastOptions _options;
    BattleControl& _battle;

    Units _targets;
    float _pre_mp_percent = 0;
    std::vector<SkillRuneUnit> _rune_lists;
    float _cast_delay = 0;
    bool _casted_single_effect = false;
    int _xxfm_damage = 0;  // XianXueFuMo: drained blood that rides on every hit
    bool _first_xxfm = true;
    std::vector<eStateType> _later_reduce_states;
    float _shensheshou_multi_damage = 0;  // the marksman's bonus for a full quiver

    int _tianjing_type = 0;  // the celestial gem that fires this repetition
    Template _action_effect;
    const EffectSettings* _effect_settings = nullptr;
    float _effect_duration = 0;
};
