/*
 * Sweeps the whole hero roster and fails when a skill, rune, text or picture does not fit the rest
 * of the content. Small helpers flatten a hero's static skills into lists of rune units and
 * actions, which the tests then count or turn into sets of used enum values. Several expectations
 * are exact lists in roster or enum order, so adding or moving a hero or an enumerator means
 * updating them as well.
 */
#include <ranges>
#include <set>

#include "items/equipment/equipment_type.h"
#include "platform/content/content.h"
#include "platform/text/text.h"
#include "support/hero_test.h"
#include "units/skills/skill_define.h"

using testing::AnyOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

using HeroContentTest = HeroTest;

// Flattens skills, runes and units in that order and keeps duplicates, so callers can count how
// often a kind occurs. The units are copies.
std::vector<SkillRuneUnit> RunesOf(const CharControl& hero) {
    std::vector<SkillRuneUnit> units;
    for (const SkillData& skill : hero.GetStaticSkill()) {
        for (const SkillRune& rune : skill._skill_runes)
            units.insert(units.end(), rune._units.begin(), rune._units.end());
    }
    return units;
}

std::vector<SkillActionUnit> ActionsOf(const CharControl& hero) {
    std::vector<SkillActionUnit> actions;
    for (const SkillData& skill : hero.GetStaticSkill())
        actions.insert(actions.end(), skill._actions.begin(), skill._actions.end());
    return actions;
}

// Returns the names of the enumerators missing from the set, in the order of EnumValues; an empty
// result means that the whole enum is in use.
template <class E>
std::vector<std::string> Unused(const std::set<E>& used) {
    std::vector<std::string> names;
    for (const E value : EnumValues<E>()) {
        if (!used.contains(value)) names.push_back(EnumName(value));
    }
    return names;
}

TEST_F(HeroContentTest, TheHeroesUseEverythingThatHasAnEffect) {
    std::set<eSkillRuneType> kinds;
    std::set<eStateType> states;
    std::set<eSkillType> deeds;
    for (const auto& hero : data()._heros) {
        for (const SkillRuneUnit& rune : RunesOf(*hero)) {
            kinds.insert(rune._type);
            // A rune's state is counted for this kind alone, so a value left in _state by another
            // kind does not make a state look used.
            if (rune._type == eSkillRuneType::AddStateToTarget) states.insert(rune._state);
        }
        for (const SkillActionUnit& action : ActionsOf(*hero)) {
            deeds.insert(action._type);
            states.insert(action._add_state_type);
        }
    }
    // These are the accepted exceptions. The match is exact, so the test fails when a further kind
    // falls out of use and also when a hero starts using a listed one.
    EXPECT_THAT(Unused(kinds), ElementsAre("AddMoreShiQi", "ExtraFireDamagePercent", "ExtraWindDamagePercent",
                                           "ExtraDarkDamagePercent", "Leader_AddMapDamage", "AddStateAfterAction",
                                           "AddHPMPAfterKill", "RemoveDebuffForTeam"));
    EXPECT_THAT(Unused(states), ElementsAre("JiNu", "JiSu", "WuShuang", "RuoFeng", "FengMo", "FengYin"));
    EXPECT_THAT(Unused(deeds), ElementsAre());
}

TEST_F(HeroContentTest, NoRuneIsWastedOnItsHeroOrItsSkill) {
    using enum eSkillRuneType;
    for (const auto& hero : data()._heros) {
        SCOPED_TRACE(hero->_map_obj);
        const auto runes = RunesOf(*hero);
        EXPECT_EQ(runes.size(), 12u);
        EXPECT_EQ(std::ranges::count_if(runes, SkillRuneUnit::IsLeader, &SkillRuneUnit::_type), 1);
        for (const SkillRuneUnit& rune : runes) {
            // A range test on the enum's order: an enumerator placed between these two is taken
            // for a gem rune and then requires a hero with such a gem.
            const bool of_gems = rune._type >= AddTianJingCold && rune._type <= AddHPWhenGetTJDark;
            EXPECT_TRUE(!of_gems || hero->HaveTianXinGem());
        }
        // Copied on purpose, because SetLevel changes the skill and the roster is shared by the
        // other checks.
        for (SkillData skill : hero->GetStaticSkill()) {
            skill.SetLevel(10, 0, 0, 0, nullptr);
            EXPECT_EQ(skill.GetCombineRune(false, false).size(), 3u) << skill._name;
            // These are counts, and start at half their value.
            for (const auto kind :
                 {AttackMoreTarget, GetMoreArmorTarget, AddAttackCount, RemoveSelfDebuff, RemoveDebuffForTarget}) {
                // Zero means that the skill lacks the kind. A full count of 2 starts at 1 and
                // passes, while a full count of 1 would start at 0.5 and is refused.
                EXPECT_THAT(skill.GetRuneValue(kind), AnyOf(0, testing::Ge(1))) << skill._name;
            }
            // Every blow and every shield of a skill takes the first action's percent.
            for (const SkillActionUnit& action : skill._actions | std::views::drop(1)) {
                // Relies on the enum placing the blows before Heal, so a later action must be Heal
                // or something listed after it.
                EXPECT_GE(action._type, eSkillType::Heal) << skill._name;
                EXPECT_THAT(action._add_state_type, Not(AnyOf(eStateType::HuDun, eStateType::YuanSuHuDun)))
                    << skill._name;
            }
        }
    }
    EXPECT_EQ(std::ranges::count(RunesOf(hero(11)), Leader_RunQuick, &SkillRuneUnit::_type), 1);
}

TEST_F(HeroContentTest, EveryHeroCanBeHadAndEveryWeaponUsed) {
    std::vector<int> from_the_story;
    std::set<eEquipmentType> weapons;
    std::string main_attrs;
    for (const auto& hero : data()._heros) {
        // A price of 0 marks a hero who is not for sale, so this list must name exactly those the
        // story hands out.
        if (hero->_charState._buy_price == 0) from_the_story.push_back(hero->_char_index);
        weapons.insert(hero->_canuse_weapon_types.begin(), hero->_canuse_weapon_types.end());
        // Adds one letter for each hero in roster order, so the position in the string is the
        // hero's place in the roster.
        main_attrs += EnumName(hero->_charType).front();
        EXPECT_THAT(hero->_action_prioritys.size(), testing::AllOf(testing::Ge(1u), testing::Le(6u)));
    }
    EXPECT_THAT(from_the_story, ElementsAre(0, 1, 2, 10, 12, 13, 15));
    EXPECT_EQ(weapons.size(), 5u);
    EXPECT_EQ(main_attrs, "SDISDSSDIDISDISI");  // as the hero suits expect
}

// A missing key logs an error, which fails the test.
TEST_F(HeroContentTest, EveryTextIsThereAndFilledIn) {
    // A brace left in a finished text means that a placeholder was not replaced.
    const auto filled = testing::AllOf(Not(""), Not(HasSubstr("{")));
    for (const Language language : EnumValues<Language>()) {
        text::SetLanguage(language);
        for (const auto& hero : data()._heros) {
            EXPECT_THAT((std::vector{hero->GetName(), hero->GetDesc(), hero->GetClass()}), testing::Each(filled));
            for (const SkillData& skill : hero->GetStaticSkill()) {
                EXPECT_THAT(skill.GetName() + skill.GetDesc(0, false), filled);
                const SkillActionUnit& first = skill._actions.front();
                // The raw pattern is read because GetDesc has already replaced the marks. Both
                // comparisons work in two directions: a value without its mark fails, and so does
                // a mark without a value.
                const std::string pattern = text::Get(skill._name + "_desc");
                EXPECT_EQ(pattern.find("{0}") != pattern.npos, first._value > 0) << skill._name;
                EXPECT_EQ(pattern.find("{2}") != pattern.npos, first._state_duration > 0) << skill._name;
                EXPECT_THAT(text::Fill(SkillData::GetTypeName(skill._type), {"20"}), filled);
            }
        }
        for (const eSkillRuneType kind : EnumValues<eSkillRuneType>()) {
            // Built from the kind alone, so the kinds no hero uses are checked for their texts
            // too.
            const SkillRuneUnit unit{._type = kind, ._percent = 50};
            EXPECT_THAT(unit.GetName() + unit.GetDesc(true), filled);
        }
        for (const eStateType state : EnumValues<eStateType>()) {
            // A state without a base entry has no texts to check.
            if (StateData::GetBase(state).empty()) continue;
            EXPECT_THAT(StateData::GetName(state) + StateData::GetDesc(state), filled);
        }
    }
}

TEST_F(HeroContentTest, EveryPictureIsThere) {
    std::vector<Picture> pictures;
    for (const auto& hero : data()._heros) {
        pictures.push_back(hero->_head_icon);
        for (const SkillData& skill : hero->GetStaticSkill()) pictures.push_back(skill.GetIcon());
    }
    // Goes through the enum and not the heroes' runes, so an unused kind needs an icon as well.
    for (const eSkillRuneType kind : EnumValues<eSkillRuneType>())
        pictures.push_back(SkillRune{{{._type = kind}}}.GetSkillRuneIcon());
    for (const Picture& picture : pictures) EXPECT_TRUE(picture.Exists()) << picture.path();
}

}  // namespace
