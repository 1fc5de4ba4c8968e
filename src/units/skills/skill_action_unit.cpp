/*
 * Loads one action of a skill from a content node and answers how strong, how long, how often and
 * on how many targets it works. Read fills the fields over their defaults and checks the state
 * settings last, once they are all in. The getters change nothing: they work from the fields, the
 * levels passed in, the running battle and the open runes of the skill, so an answer can differ
 * from one call to the next.
 */
#include "units/skills/skill_action_unit.h"

#include <algorithm>

#include "platform/base/numbers.h"
#include "platform/content/content.h"
#include "units/char_control.h"
#include "units/skills/skill_base.h"
#include "units/unit_surroundings.h"

namespace {

constexpr float kDefaultGap = 0.3f;

// Each value is truncated before it is added, so two units worth 1.5 give 2, not 3. The chance of
// a unit plays no part here.
int SumOfCounts(const SkillBase& skill, eSkillRuneType type) {
    int sum = 0;
    for (const SkillRuneUnit& unit : skill.GetOpenUnits(type)) sum += Truncate(unit.GetValue());
    return sum;
}

void CheckState(const SkillActionUnit& action, const content::Node& node) {
    const bool on_a_unit = !StateData::GetBase(action._add_state_type).empty();
    // Relies on the order of eStateType: each value from JieJie_HanBing up counts as a barrier.
    const bool barrier = action._add_state_type >= eStateType::JieJie_HanBing;
    if (on_a_unit != (action._type == eSkillType::AddState) || barrier != (action._type == eSkillType::AddJieJie)) {
        node.Fail("'state' is a buff or debuff for AddState, a barrier for AddJieJie, and left out otherwise");
    }
    if (action._add_state_percent < 0 || action._add_state_percent > 1) node.Fail("'odds' is a fraction from 0 to 1");
}

}  // namespace

SkillActionUnit SkillActionUnit::Read(const content::Node& node) {
    SkillActionUnit action;
    action._type = node.Get<eSkillType>("do");
    action._target = node.Get<eSkillTarget>("target");
    node.Optional("extra_targets", action._target_count_add);
    node.Optional("value", action._value);
    node.Optional("per_level", action._value_add);
    node.Optional("element", action._damage_type);
    node.Optional("effect", action._effect);

    node.Optional("times", action._cast_time);
    // A yes or no in content, kept as 1 or 0; GetCastTime only asks whether it is above 0.
    action._cast_time_by_enemycount = node.Get("again_per_enemy", false);
    node.Optional("again_per_enemy_in", action._cast_time_by_statecount);
    node.Optional("once_per_gem", action._cast_by_tianjing);
    node.Optional("gap", action._cast_cut);

    node.Optional("state", action._add_state_type);
    node.Optional("odds", action._add_state_percent);
    node.Optional("duration", action._state_duration);
    node.Optional("duration_per_level", action._state_duration_add);
    node.Optional("uses", action._state_use_time);
    CheckState(action, node);
    return action;
}

float SkillActionUnit::GetValue(int level, int level_add) const {
    return _value + GetValueEx(level, level_add);
}

float SkillActionUnit::GetValueEx(int level, int level_add) const {
    // The full level counts, not just the levels above the first: 10 per level at level 1 with 2
    // added gives 30.
    return _value_add * static_cast<float>(level + level_add);
}

float SkillActionUnit::GetStateDuration(int level, int level_add) const {
    return _state_duration + _state_duration_add * static_cast<float>(level + level_add);
}

int SkillActionUnit::GetCastTime(const CharControl* hero) const {
    // The number of gems replaces the other counts, 'times' included. A null hero skips this
    // branch.
    if (_cast_by_tianjing && hero && hero->HaveTianXinGem()) return static_cast<int>(hero->_tianxin_gems.size());
    const UnitSurroundings& battle = *UnitSurroundings::Instance();
    int times = _cast_time;
    // The foes count only while a battle runs: outside one, an action is shown and planned as it stands.
    if (battle.in_battle()) {
        if (_cast_time_by_enemycount > 0) times += battle.enemy_count();
        if (_cast_time_by_statecount != eStateType::None)
            times += battle.living_enemies_in_state(_cast_time_by_statecount);
    }
    return std::max(1, times);
}

float SkillActionUnit::GetCastCut(const SkillBase& skill) const {
    const float gap = _cast_cut > 0 ? _cast_cut : kDefaultGap;
    const int extra = SumOfCounts(skill, eSkillRuneType::AddAttackCount);
    if (extra <= 0) return gap;
    const int times = GetCastTime(nullptr);
    // Fits the extra casts into the same total time: 4 casts 0.3 apart with 2 extra become 6 casts
    // 0.2 apart, 1.2 seconds either way. Passing no hero above keeps times at 1 or more, so the
    // divisor stays positive.
    return gap * static_cast<float>(times) / static_cast<float>(times + extra);
}

int SkillActionUnit::GetTargetCount(const SkillBase& skill) const {
    return 1 + _target_count_add + SumOfCounts(skill, eSkillRuneType::AttackMoreTarget);
}
