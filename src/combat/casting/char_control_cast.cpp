/*
 * Decides whether a unit may cast a skill, runs the cast with its repeats, and supplies the
 * effects and attributes a cast asks the unit for. CanCastSkill turns a refusal into a tip, while
 * CastSkill takes the slot as given and makes no such check, so the question has to be asked
 * first. CastSkill keeps the damage total in BattleControl, to which hits add as they land.
 */
#include "combat/casting/cast.h"
#include "combat/char_battle_action.h"
#include "combat/display/unit_hud_info_control.h"
#include "combat/effects/effect_single_target.h"
#include "core/utils.h"
#include "items/equipment/equipment.h"
#include "platform/text/text.h"

namespace {

// The key of the tip that says why it cannot be cast, which may be empty; nothing when it can.
std::optional<std::string> Refusal(CharControl& unit, const SkillData& skill) {
    if (skill._type == eSkillMainType::Mana && !unit.MPEnough(static_cast<float>(skill.GetManaCost())))
        return "tip_no_mp";
    // An Anger skill is judged by its anger alone and returns before targets and gems are looked
    // at.
    if (skill._type == eSkillMainType::Anger)
        return unit._charState._anger < kMaxAnger ? std::optional("tip_no_ep") : std::nullopt;
    if (skill._actions.empty()) return std::nullopt;
    const SkillActionUnit& first = skill._actions.front();
    if (BattleControl::Instance()->FindTargets(unit, first, skill, false).empty()) return "tip_no_target";
    // The empty key refuses without a word: CanCastSkill answers false and shows no tip.
    if (first._cast_by_tianjing && !unit.HaveTianXinGem()) return "";
    if (first._cast_by_tianjing && unit.GetTianXinGemList().empty()) return "tip_no_tianjing";
    return std::nullopt;
}

EffectSingleTarget& MakeEffect(const Template& effect, const CharControl& caster) {
    return *Ref(
        Utils::QuickInstantiate(effect, *caster.GetBattleAction()->object().parent()).Get<EffectSingleTarget>());
}

}  // namespace

// Null stands both for an index out of range and for an empty slot.
std::shared_ptr<SkillData> CharControl::GetSkill(int index) const {
    return index >= 0 && index < std::ssize(_skills) ? _skills[index] : nullptr;
}

bool CharControl::CanCastSkill(int index, bool show_tip) {
    const auto skill = GetSkill(index);
    if (!skill) {
        // A slot that holds no skill is a fault of the skill tables, not of the player: it is said as it stands.
        Utils::ShowTip("Error: No Skill!");
        return false;
    }
    const auto refusal = Refusal(*this, *skill);
    if (refusal && !refusal->empty() && show_tip) Utils::ShowTip(text::Get(*refusal));
    return !refusal;
}

Routine CharControl::CastSkill(int index) {
    BattleControl& battle = *BattleControl::Instance();
    battle._skill_total_damage = 0;
    // The caption names who acts: the last cast's total goes as this one begins.
    battle.HideSkillTotalDamage();
    const std::shared_ptr<const SkillData> skill = GetSkill(index);
    // At least one cast is made, as negative extras count as 0. A Basic skill with 1 extra of its
    // own and 1 from the attributes is cast 3 times.
    int casts = 1 + std::max(0, skill->GetAddtionCastTime());
    if (skill->_type == eSkillMainType::Basic) casts += std::max(0, Truncate(_charAttribute.AddBasicAttackCastTime));
    for (CharControl* unit : battle.AllUnits()) unit->ResetPreviewHP();

    // The caster can die between casts, for instance from bounced damage, so this is asked again
    // before each one. Of 3 casts, the first moves forward and pays the mana, the second stays in
    // place, and the last moves back.
    for (int i = 0; i < casts && !IsDead(); ++i) {
        const CastOptions options{.no_move_front = i > 0, .no_move_back = i<casts - 1, .no_cost_mana = i> 0};
        co_await CastSkillData(skill, options);
    }
    battle._turn_damage_dealt.Emit(battle._skill_total_damage);
    if (isPlayer()) battle.ShowSkillTotalDamage(GetName());
}

// The skill is taken by value so that this coroutine shares its ownership: Cast is built on a
// reference to it, which must hold until Run has finished.
Routine CharControl::CastSkillData(std::shared_ptr<const SkillData> skill, CastOptions options) {
    Cast cast(*this, *skill, options);
    co_await cast.Run();
}

float CharControl::GetAnimDuration(int index, bool pre_or_over) const {
    const std::vector<float>& lengths = pre_or_over ? _anim_durations : _anim_over_durations;
    return index >= 0 && index < std::ssize(lengths) ? lengths[index] : 0;
}

// Returns the effect's duration, or 0 without a template; Cast keeps it as _effect_duration.
float CharControl::ShowEffect(const Template& effect, Object* target_pos, float delay) {
    if (!effect) return 0;
    EffectSingleTarget& made = MakeEffect(effect, *this);
    made.Setup(GetBattleAction()->_fire_point, target_pos, delay);
    return made._duration;
}

Object* CharControl::ShowJieJieEffect(const Template& effect, Object* target_pos, float delay) {
    if (!effect) return nullptr;
    EffectSingleTarget& made = MakeEffect(effect, *this);
    Object* start = GetBattleAction()->_fire_point;
    // The new effect's own placement decides where it starts; other placements leave from the
    // caster's fire point.
    if (made._pos_type == eEffectPosType::StayHeroMiddle) start = BattleControl::Instance()->_hero_center;
    if (made._pos_type == eEffectPosType::StayEnemyMiddle) start = BattleControl::Instance()->_enemy_center;
    made.Setup(start, target_pos, delay);
    return &made.object();
}

eDamageType CharControl::EquipmentForceDamageType() const {
    constexpr std::pair<eEquipmentAttrType, eDamageType> kConversions[] = {
        {eEquipmentAttrType::PhysicToFireDamage, eDamageType::Fire},
        {eEquipmentAttrType::PhysicToColdDamage, eDamageType::Cold},
        {eEquipmentAttrType::PhysicToShadowDamage, eDamageType::Dark},
        {eEquipmentAttrType::PhysicToLightingDamage, eDamageType::Lighting}};
    // The first match wins: an earlier piece beats a later one, and within one piece Fire goes
    // before Cold, Dark and Lighting. Empty positions are passed over.
    for (const auto& [position, piece] : _charState.GetCurrentEquipments()) {
        for (const auto& [attribute, element] : kConversions) {
            if (piece && piece->GetAttr(attribute) > 0) return element;
        }
    }
    return eDamageType::None;
}

float CharControl::GetDamageByLv10() const {
    constexpr float kByDecade[] = {1, 2, 4, 8, 12, 20};
    // An enemy keeps factor 1. Otherwise ten levels share a factor: levels 1 to 10 give 1, level
    // 25 gives 4, and from 51 on it stays at 20.
    return _charAttribute.GetDamage() * (isEnemy() ? 1 : kByDecade[std::clamp((_charState._level - 1) / 10, 0, 5)]);
}

Routine CharControl::CutEnemyShiQi(int value, float delay) {
    if (delay > 0) co_await Seconds(delay);
    _enemy_shiqi = std::max(0, _enemy_shiqi - value);
    RefreshHudShow();
    if (_battle_unit_hud) _battle_unit_hud->ShowTip(text::Get("tip_cut_shiqi") + std::to_string(value));
}
