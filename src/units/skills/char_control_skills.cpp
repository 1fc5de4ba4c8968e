/*
 * Builds a unit's skills from its definition, and raises or resets skills, runes and gifts. For a
 * hero the SkillState entries in _charState are the source: an upgrade changes the entry, Apply
 * carries it into the skill object, and CommitSkills gathers the passive runes, saves, resets the
 * attributes and signals a change in the team. A level set on the skill object alone would be lost
 * at the next InitSkill and would not reach the save.
 */
#include <algorithm>

#include "core/data_control.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "items/materials/equip_mat_item.h"
#include "platform/text/text.h"
#include "units/char_control.h"
#include "units/skills/skill_define.h"
#include "units/unit_surroundings.h"

namespace {

constexpr float kRefundDropDelay = 0.1f;

void Apply(const SkillState& state, SkillBase& skill, CharControl& owner) {
    skill.SetLevel(state._level, state._rune0_lv, state._rune1_lv, state._rune2_lv, &owner);
}

// The sound, when there is one, comes before the map's team is rebuilt.
void CommitSkills(CharControl& hero, const char* sound = nullptr) {
    // The passive runes are gathered first, so that the attributes are reset with the new list in
    // place. The signal goes out last, when the hero is complete.
    hero.InitPassive();
    DataControl::Instance()->SaveHeroState(hero._char_index, false);
    hero.ResetAttribute();
    if (sound) SoundManager::Instance()->PlaySound(sound);
    if (hero.GetTeamPos() != -1) UnitSurroundings::Instance()->team_skills_changed.Emit();
}

void RefundRunes(const SkillBase& skill) {
    for (const SkillRune& rune : skill._skill_runes) {
        const int count = SkillRune::GetTotalCost(rune.GetLevel());
        if (count == 0) continue;
        const auto material = SkillRune::GetUpgradeMatType(rune._units.front()._type);
        UnitSurroundings::Instance()->item_refunded.Emit(EquipMatItem::GenerateEquipMatByType(material, count),
                                                         kRefundDropDelay, true);
    }
}

// Returns false so that a check can show its tip and refuse in one statement.
template <class... Args>
bool Refuse(bool show_tip, std::string_view key, const Args&... arguments) {
    if (show_tip) Utils::ShowTip(text::Format(key, arguments...));
    return false;
}

}  // namespace

const std::vector<SkillData>& CharControl::GetStaticSkill() const {
    // Static, because a reference to it is returned.
    static const std::vector<SkillData> kNone;
    return _skill_define ? _skill_define->_skills : kNone;
}

void CharControl::InitSkill() {
    _skills.clear();
    for (const SkillData& pattern : GetStaticSkill()) {
        // _skills.size() is the index of the skill about to be added, so the state has to be
        // fetched before emplace_back. The levels go to a clone and not to the definition's own
        // pattern.
        const SkillState state = isPlayer() ? _charState._skill_states.at(_skills.size()) : SkillState::Untrained();
        Apply(state, *_skills.emplace_back(std::make_shared<SkillData>(pattern.Clone())), *this);
    }
    InitPassive();
}

void CharControl::InitPassive() {
    _passive_runes.clear();
    for (const auto& skill : _skills) {
        // An enemy's skills never open a rune, so it draws on the locked ones.
        const auto units = skill->GetCombineRune(true, isEnemy());
        _passive_runes.insert(_passive_runes.end(), units.begin(), units.end());
    }
}

bool CharControl::CanUpgradeSkill(const SkillBase& target_skill, bool show_tip) const {
    if (target_skill._level >= DataControl::Instance()->_max_Skill_Level) return Refuse(show_tip, "tip_max_level");
    if (_charState.GetSkillPoint() < target_skill.LevelUpNeedSkillPoint()) return Refuse(show_tip, "tip_no_skillpoint");
    return true;
}

bool CharControl::UpgradeSkill(SkillBase& skill) {
    if (!CanUpgradeSkill(skill, true)) return false;
    SkillState& state = _charState._skill_states.at(skill._index);
    // The level goes up first, because OpenedLevel has to be given the new one.
    ++state._level;
    for (int i = 0; i < SkillRune::kPerSkill; ++i)
        state.rune_lv(i) = SkillRune::OpenedLevel(i, state._level, state.rune_lv(i));
    Apply(state, skill, *this);
    CommitSkills(*this, "HeroLvUp");
    return true;
}

bool CharControl::CanUpgradeRuneSkill(const SkillBase* target_skill, int rune_index) const {
    // The index is checked before it is used for the unlock level and the rune.
    return target_skill && rune_index >= 0 && rune_index < std::ssize(target_skill->_skill_runes) &&
           target_skill->_level >= SkillRune::GetUnlockLv(rune_index) &&
           target_skill->_skill_runes[rune_index].GetLevel() < SkillRune::_max_level;
}

// Charges nothing itself, so the caller has to take the materials.
bool CharControl::UpgradeSkillRuneLv(SkillBase& skill, int rune_index) {
    if (!CanUpgradeRuneSkill(&skill, rune_index)) return false;
    SkillState& state = _charState._skill_states.at(skill._index);
    if (rune_index < SkillRune::kPerSkill) {
        // A restored record may still call an open rune locked, and the materials paid must buy a level.
        state.rune_lv(rune_index) = std::max(state.rune_lv(rune_index), 0) + 1;
    }
    Apply(state, skill, *this);
    CommitSkills(*this, "HeroGetExp");
    return true;
}

void CharControl::ResetSkillPoint() {
    // The refunds come first, since they read the rune levels from the skills that InitSkill
    // replaces.
    for (const auto& skill : _skills) RefundRunes(*skill);
    std::ranges::fill(_charState._skill_states, SkillState::Untrained());
    InitSkill();
    CommitSkills(*this);
    Utils::ShowTip(text::Format("tip_hero_reset_skill", GetName()));
}

bool CharControl::CanUpgradeGift(const GiftData& gift, bool show_tip) const {
    if (_charState._level < gift.UpgradeNeedLv()) return Refuse(show_tip, "tip_need_hero_lv", gift.UpgradeNeedLv());
    const std::vector<int> ways_in = gift.GetUpGiftIndex();
    const auto mastered = [this](int index) { return index < std::ssize(_gifts) && _gifts[index].IsFullUpgraded(); };
    // One mastered gift among those that lead here is enough: with ways in 1 and 4, a full gift 4
    // will do. A gift without any way in needs only the hero's level.
    if (!ways_in.empty() && std::ranges::none_of(ways_in, mastered)) return Refuse(show_tip, "tip_need_up_gift");
    // A gift that is already full is refused without a tip.
    return !gift.IsFullUpgraded();
}

void CharControl::UpgradeGift(const GiftData& target_gift) {
    if (!CanUpgradeGift(target_gift, true)) return;
    // Found by address, because the argument is const and the unit's own gift has to be raised. A
    // copy of a gift matches none and changes nothing.
    const auto own = std::ranges::find_if(_gifts, [&](const GiftData& gift) { return &gift == &target_gift; });
    if (own == _gifts.end()) return;
    ++own->_level;
    ResetAttribute();
    DataControl::Instance()->SaveHeroState(_char_index, false);
}
