/*
 * Loads a castable skill from content and works out its mana cost, damage percent and description.
 * Damage and duration come from the first action alone, which is why Read insists on one, while
 * the rune bonuses come from the unit lists of the base class. GetManaCost also looks at the owner
 * and the running battle, so the same skill can cost different amounts on a template, on a hero
 * and on an enemy.
 */
#include "units/skills/skill_data.h"

#include <algorithm>

#include "core/test_bed.h"
#include "core/utils.h"
#include "platform/base/strings.h"
#include "platform/content/content.h"
#include "platform/text/text.h"
#include "units/char_control.h"
#include "units/skills/skill_text.h"
#include "units/unit_surroundings.h"

namespace {

using skill_text::kBright;
using skill_text::kDim;
using skill_text::kPlain;

// Kinds whose value GetDamagePercent treats as a percentage increase of the damage. A kind left
// out here does not change that figure.
constexpr eSkillRuneType kKindsThatMultiply[] = {
    eSkillRuneType::AddDamagePercent, eSkillRuneType::ExtraDamageBuffToTarget, eSkillRuneType::GetMoreArmorPercent,
    eSkillRuneType::CostMoreDamageMore};

int Scaled(int cost, float factor) {
    return Truncate(static_cast<float>(cost) * factor);
}

// A line for each open rune, then a dimmed one for each that is still locked.
std::string RuneLines(const SkillBase& skill, bool every_attack) {
    std::string lines;
    // Repeated units are dropped within the open and the locked list separately, so a unit found
    // in both gets a line in each.
    for (const SkillRuneUnit& unit : skill.GetCombineRune(false, false)) {
        lines += fmt::format("[{}] {}\r\n", unit.GetName(), unit.GetDesc(every_attack));
    }
    for (const SkillRuneUnit& unit : skill.GetCombineRune(false, true)) {
        // A description switches back to the plain colour after a highlight. Turning those
        // switches into the dim colour keeps the rest of a locked line dimmed.
        const std::string dimmed = ReplaceAll(unit.GetDesc(every_attack), kPlain, kDim);
        lines += fmt::format("{}[{}] {}{}\r\n", kDim, unit.GetName(), dimmed, kPlain);
    }
    return lines;
}

}  // namespace

SkillData SkillData::Read(const content::Node& node) {
    SkillData skill;
    // Content has no level field here, so a skill starts at level 1 until SetLevel is called.
    skill._level = 1;
    node.Optional("name", skill._name);
    skill._type = node.Get<eSkillMainType>("type");
    skill._cast_type = node.Get<eCastType>("cast");
    node.Optional("offset_x", skill._cast_offset_x);
    node.Optional("anim", skill._anim_index);
    node.Optional("mana", skill._mana_cost);
    skill._actions = node.Get<std::vector<SkillActionUnit>>("actions");
    node.Optional("rune_colors", skill._need_rune_types);
    node.Optional("runes", skill._skill_runes);

    // Must come before the next check, since front() needs a list that is not empty.
    if (skill._actions.empty()) node.Fail("a skill needs at least one action");
    if (skill._actions.front()._target == eSkillTarget::PreTarget)
        node.Fail("the first action cannot aim at PreTarget");
    if (skill._anim_index < 0 || skill._anim_index > 2) node.Fail("'anim' is 0 (attack), 1 (cheer) or 2 (ultimate)");
    return skill;
}

SkillData SkillData::Clone() const {
    SkillData copy = *this;
    // Without an owner, GetManaCost on the copy leaves out the owner's reduction and the map
    // surcharge.
    copy._owner = nullptr;
    return copy;
}

int SkillData::GetManaCost() const {
    if (TestBed::Instance()->_debug_skill_no_cost) return 0;
    int cost = _mana_cost;
    // The cost is truncated after each step, so the order matters. A cost of 45 with a cut of 10
    // gives 40, the 1.5 factor 60, an owner's cut of 12 gives 52, and a surcharge of 20 gives 62;
    // truncating only at the end would give 64.
    if (const float cut = GetRuneValue(eSkillRuneType::ReduceManaCost); cut > 0) cost = Scaled(cost, 1 - cut * 0.01f);
    // The rune's value only switches this on; the factor is 1.5 whatever its size.
    if (GetRuneValue(eSkillRuneType::CostMoreDamageMore) > 0) cost = Scaled(cost, 1.5f);
    if (!_owner) return cost;

    if (const float cut = _owner->_charAttribute.ReduceMPCost(); cut > 0) {
        cost = Truncate((100 - cut) * static_cast<float>(cost) * 0.01f);
    }
    const UnitSurroundings& around = *UnitSurroundings::Instance();
    // Enemies never pay the map surcharge, and nobody does outside a battle.
    if (!around.in_battle() || _owner->isEnemy()) return cost;
    const float surcharge = around.map_buff_value(eMapBuffType::HaoNeng);
    return surcharge > 0 ? Scaled(cost, surcharge * 0.01f + 1) : cost;
}

float SkillData::GetDamagePercent(int level_add, bool contain_rune) const {
    float percent = _actions.empty() ? 0 : _actions.front().GetValue(_level, level_add);
    if (!contain_rune) return percent;
    for (const SkillRuneUnit& unit : GetCombineRune(false, false)) {
        // Bonuses compound: 100 with runes of 10 and 20 becomes 132, not 130.
        if (std::ranges::count(kKindsThatMultiply, unit._type)) percent *= 1 + unit.GetValue() * 0.01f;
    }
    return percent;
}

float SkillData::GetDamageAdd(int level_add) const {
    return _actions.empty() ? 0 : _actions.front().GetValueEx(_level, level_add);
}

std::string SkillData::GetDesc(int level_add, bool is_simple) const {
    // A skill without actions is described with the defaults of an action, so the text can still
    // be built.
    const SkillActionUnit first = _actions.empty() ? SkillActionUnit() : _actions.front();
    // Runes are left out of this figure because they get lines of their own below.
    std::string amount = Utils::ToString1(GetDamagePercent(level_add, false));
    if (!is_simple) amount += "(+" + skill_text::Number(first._value_add) + ")";
    const std::string duration = skill_text::Number(first.GetStateDuration(_level, level_add));

    const std::string desc =
        kPlain + text::Format(_name + "_desc", " " + (kBright + amount) + kPlain, "", kBright + duration + kPlain);
    if (is_simple) return desc;
    // An action that repeats makes the rune lines use their every-attack form. No hero is passed,
    // so gems do not count towards this.
    return desc + "\r\n\r\n\r\n[c8c8c8]" + text::Get("ui_skill_bonus") + "\r\n" + kPlain +
           RuneLines(*this, first.GetCastTime(nullptr) > 1);
}

Color SkillData::GetSkillColor(eSkillMainType type) {
    switch (type) {
        case eSkillMainType::Anger:
            return Color::Bytes(255, 128, 0);
        case eSkillMainType::Mana:
            return Color::Bytes(0, 200, 255);
        default:
            return kWhite;
    }
}

std::string SkillData::GetTypeName(eSkillMainType type) {
    switch (type) {
        case eSkillMainType::Basic:
            return text::Get("ui_skilltype_basic");
        case eSkillMainType::Mana:
            return text::Get("ui_skilltype_mana");
        case eSkillMainType::Anger:
            return text::Get("ui_skilltype_anger");
        default:
            return {};
    }
}
