/*
 * Turns a rune's content node into one effect, and works out what that effect is worth and how it
 * reads at its level. Read stores the full-strength numbers and records whether the value or the
 * chance grows; GetValue and GetPercent consult that choice and share one growth formula, so one
 * number of the pair moves with the level while the other stays put. GetDesc builds on both and on
 * the lists of kinds below, which decide its prefixes and wording. Nothing computed is stored
 * back, so a change of _level shows at the next call.
 */
#include "units/skills/skill_rune_unit.h"

#include <algorithm>

#include "core/utils.h"
#include "platform/content/content.h"
#include "platform/text/text.h"
#include "units/skills/skill_rune.h"
#include "units/skills/skill_text.h"
#include "units/skills/state_data.h"

namespace {

using enum eSkillRuneType;

// IsPassive accepts these through IsLeader, so they need no entry in the list that follows.
constexpr eSkillRuneType kLeaderKinds[] = {Leader_AddMapDamageCount50,
                                           Leader_AddMapAttackCritRate,
                                           Leader_AddRanShaoToEnemy,
                                           Leader_AddHuDun,
                                           Leader_AddMapAttackDamageToBack,
                                           Leader_StunToFront,
                                           Leader_MapAttackAddAnger,
                                           Leader_AddActionToAll,
                                           Leader_ShenXing,
                                           Leader_StunRandomEnemy,
                                           Leader_RunQuick,
                                           Leader_MapAttackAddMP};

constexpr eSkillRuneType kOtherPassiveKinds[] = {AddAttrVit,
                                                 AddAttrStr,
                                                 AddAttrDex,
                                                 AddAttrInt,
                                                 AddActionAfterDodge,
                                                 PassiveAddDodge,
                                                 PassiveAddSpeed,
                                                 PassiveAddFireRes,
                                                 PassiveAddColdRes,
                                                 PassiveAddDarkRes,
                                                 PassiveAddPhysicDamage,
                                                 PassiveAddBlockRate,
                                                 PassiveAddBlockValue,
                                                 PassiveAddCritRate,
                                                 PassiveAddCritValue,
                                                 AddHPAfterBeHit,
                                                 ShenSheShou,
                                                 ReduceDamageByHPCut,
                                                 ReduceMagicDamage,
                                                 ChanceNoCostMP,
                                                 ZiBao,
                                                 PassiveBlockBehind,
                                                 PassiveDamageAddAction,
                                                 AddCritValueByTJIce,
                                                 AddShadowDamageByTJDark,
                                                 AddHuDunWhenGetTJIce,
                                                 AddHPWhenGetTJDark,
                                                 PassiveAddThunderRes};

// The kinds whose description says so when their skill strikes several times.
constexpr eSkillRuneType kEveryAttackKinds[] = {
    AddStateToTarget, AddHPPercent, AddActionAfterCrit, AddActionForAllAfterCrit,
    AddMoreShiQi,     AddMPPercent, AddMPForTeam};

// Read demands a state for these; without one GetDesc would take its branch for stateless runes
// and put no state name into the text.
constexpr eSkillRuneType kKindsWithState[] = {AddStateToTarget, AddDamagePercentTargetHaveState, AddHPTargetHaveState};

// The kinds that count whole targets, debuffs or casts: a growing value between two whole numbers only counts the
// lower one, and their descriptions say so in their second placeholder while the value has a fraction. A count of
// exactly one reads the pattern named with "_one", since English says "1 debuff" but "2 debuffs" and "1.6 debuffs".
constexpr eSkillRuneType kCountedKinds[] = {GetMoreArmorTarget, AttackMoreTarget, RemoveSelfDebuff,
                                            RemoveDebuffForTarget, AddAttackCount};

// Level 3 with no offset gives 0.5 + 0.3 = 0.8 of `full`, and level 5 gives all of it. Nothing
// caps the steps: level 5 with an offset of 1 gives 1.1 times `full`.
float Grown(float full, int level, int level_offset) {
    const int steps = level + level_offset;
    // The rune's own level is tested apart from the offset, so a rune at level 0 or -1 stays at
    // half even when asked one level ahead.
    if (level < 1 || steps == -1 || steps == 0) return 0.5f * full;
    return full * 0.5f + full * static_cast<float>(steps) * 0.1f;
}

}  // namespace

SkillRuneUnit SkillRuneUnit::Read(const content::Node& node) {
    SkillRuneUnit unit{._type = node.Get<eSkillRuneType>("kind"),
                       ._level = SkillRune::kLocked,
                       ._value = node.Get<float>("value"),
                       ._state = node.Get("state", eStateType::None)};
    // With 'growing_chance' the value stays fixed at every level and 'chance' is not looked at. A
    // growing chance of 60 is 30 at level 0 and 48 at level 3.
    if (const auto chance = node.Find("growing_chance")) {
        unit._percent = chance->As<float>();
        unit._grow_value_or_percent = false;
    } else {
        node.Optional("chance", unit._percent);
    }
    // GetBase is empty for the barriers as well as for None, so neither passes as a state here.
    if (std::ranges::count(kKindsWithState, unit._type) && StateData::GetBase(unit._state).empty()) {
        node.Fail("this kind of rune needs a buff or a debuff as its 'state'");
    }
    return unit;
}

float SkillRuneUnit::GetValue(int level_offset) const {
    return _grow_value_or_percent ? Grown(_value, _level, level_offset) : _value;
}

float SkillRuneUnit::GetPercent(int level_offset) const {
    return _grow_value_or_percent ? _percent : Grown(_percent, _level, level_offset);
}

// The number shown is one above the level, but a locked rune shares the 1 of a freshly opened one:
// -1 and 0 both end in "1", and 3 ends in "4". A level outside the valid range gives the family
// name alone.
std::string SkillRuneUnit::GetName() const {
    const std::string family = text::Get(SkillRune::GetSkillRuneNameBase(_type));
    if (_level < SkillRune::kLocked || _level > SkillRune::_max_level) return family;
    return family + std::to_string(std::max(_level, 0) + 1);
}

std::string SkillRuneUnit::GetDesc(bool every_attack_tip) const {
    std::string desc;
    if (IsPassive(_type)) desc = text::Get(IsLeader(_type) ? "rune_leader" : "rune_passive");
    if (every_attack_tip && std::ranges::count(kEveryAttackKinds, _type)) desc += text::Get("rune_every_attack");
    // The chance is the one at the rune's present level, and a rune that is certain to work says
    // nothing about it.
    if (const float percent = GetPercent(); percent < 100)
        desc += text::Format("ui_rune_percent", Utils::ToString1(percent));

    const std::string key = "rune_" + GetNameBase(_type) + "_desc";
    if (_state == eStateType::None) {
        // The wording is chosen from the printed text and not from the float, so it agrees with
        // the number the player reads. A count of 2 at full strength is 1.6 at level 3, which
        // holds a point and so gets the note on rounding down.
        const std::string value = Utils::ToString1(GetValue());
        const bool counted = std::ranges::count(kCountedKinds, _type);
        const bool cut = counted && value.find('.') != std::string::npos;
        return desc + text::Format(counted && value == "1" ? key + "_one" : key, value,
                                   cut ? text::Get("rune_rounded_down") : "");
    }
    // GetName ends by switching the colour to white, so kPlain follows it to bring the rest of the
    // sentence back to grey.
    return desc + text::Format(key, skill_text::Number(GetValue()), StateData::GetName(_state) + skill_text::kPlain);
}

bool SkillRuneUnit::IsPassive(eSkillRuneType type) {
    return IsLeader(type) || std::ranges::count(kOtherPassiveKinds, type);
}

bool SkillRuneUnit::IsLeader(eSkillRuneType type) {
    return std::ranges::count(kLeaderKinds, type);
}

std::string SkillRuneUnit::GetNameBase(eSkillRuneType type) {
    return IsMember(type) ? EnumName(type) : "";
}
