/*
 * Checks the arithmetic and wording of skills, their actions, rune units and passive skills by
 * building small records in place and comparing results with worked numbers. SetLevel hands levels
 * to the runes, GetCombineRune picks the units that count, and the queries for damage, cost,
 * targets, states and text are held to the same opening and first-of-a-kind rules, so runes are
 * filled in before levels are set. Battle conditions come from hooks on the shared
 * UnitSurroundings instance. SkillRuneTest uses plain TEST and SkillDataTest uses the hero
 * fixture; GoogleTest does not let one suite mix the two.
 */
#include "units/skills/skill_data.h"

#include <array>

#include "core/test_bed.h"
#include "items/materials/equip_mat_item_type.h"
#include "platform/text/text.h"
#include "support/draws.h"
#include "support/hero_test.h"
#include "units/skills/skill_define.h"
#include "units/skills/skill_passive.h"
#include "units/unit_surroundings.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

using enum eSkillRuneType;
using SkillDataTest = HeroTest;

// A unit whose value scales with its level while its chance stays at 100. The state is written
// even when it is None, because a unit that leaves it out gets HuDun, which would alter its
// description and keep it apart from an equal unit without a state.
SkillRuneUnit Growing(eSkillRuneType type, float value, eStateType state = eStateType::None) {
    // Designated initializers must follow the order in which the fields are declared, so a
    // reordering of SkillRuneUnit stops these helpers from compiling.
    return {._type = type, ._value = value, ._state = state};
}

// The counterpart of Growing: the value stays fixed and the percent scales with the level. With
// value 3 and percent 50, a unit at level 0 still gives 3 but has a chance of 25.
SkillRuneUnit ByChance(eSkillRuneType type, float value, float percent, eStateType state = eStateType::None) {
    return {._type = type, ._value = value, ._state = state, ._percent = percent, ._grow_value_or_percent = false};
}

// At level 10, with every rune at full strength.
SkillData Mastered(SkillRuneUnit first, SkillRuneUnit second = Growing(AddMoreShiQi, 1),
                   SkillRuneUnit third = Growing(AddMoreShiQi, 1)) {
    SkillData skill;
    // At level 10 this action yields 90 + 10 * 1 = 100, so a damage percent read from a mastered
    // skill shows the factors of its runes directly.
    skill._actions = {{._value = 90, ._value_add = 1}};
    // There must be exactly three runes, for SetLevel leaves the rune levels alone with any other
    // number; that is why the unused places are filled with AddMoreShiQi instead of being left
    // out.
    skill._skill_runes = {{{first}}, {{second}}, {{third}}};
    // Skill level 10 opens the third rune as well, and rune level 5 is the one at which a unit
    // reaches its full written amount.
    skill.SetLevel(10, 5, 5, 5, nullptr);
    return skill;
}

// Reduces units to their kinds in the order given, so that a comparison checks the selection and
// its order without needing equality of whole units.
std::vector<eSkillRuneType> Kinds(const std::vector<SkillRuneUnit>& units) {
    std::vector<eSkillRuneType> kinds;
    for (const SkillRuneUnit& unit : units) kinds.push_back(unit._type);
    return kinds;
}

// The share is 0.5 + 0.1 * (level + offset) once the unit's own level is above 0. At level 0 or
// below the offset is ignored and the share stays at 0.5.
TEST(SkillRuneTest, EitherTheValueOrTheChanceGrowsFromHalf) {
    SkillRuneUnit value = Growing(AddDamagePercent, 20), chance = ByChance(AddAttackCount, 3, 50);
    // Level 2 with offset 1 gives 0.5 + 0.3 = 0.8, while level 0 with offset 1 stays at 0.5.
    // Neither end is clamped for a raised unit: level 5 with offset 1 gives 1.1, and level 3 with
    // offset -5 gives 0.3.
    for (const auto& [level, offset, share] : {std::tuple{-1, 0, 0.5f},
                                               {0, 0, 0.5f},
                                               {0, 1, 0.5f},
                                               {1, 0, 0.6f},
                                               {1, -1, 0.5f},
                                               {2, 1, 0.8f},
                                               {5, 0, 1.f},
                                               {-1, 3, 0.5f},
                                               {2, -1, 0.6f},
                                               {5, 1, 1.1f},
                                               {3, -5, 0.3f}}) {
        value._level = chance._level = level;
        EXPECT_FLOAT_EQ(value.GetValue(offset), 20 * share) << level;
        EXPECT_FLOAT_EQ(chance.GetPercent(offset), 50 * share) << level;
        // The half that does not grow must ignore both level and offset, so these two expectations
        // hold the same constants for the whole table.
        EXPECT_EQ(value.GetPercent(offset), 100);
        EXPECT_EQ(chance.GetValue(offset), 3);
    }
}

TEST(SkillRuneTest, EachKindHasItsClassAndItsMaterial) {
    std::vector<int> leaders, passives;
    std::map<int, int> kinds_by_material;
    for (const eSkillRuneType kind : EnumValues<eSkillRuneType>()) {
        // Leaders are sorted out from among the passive kinds, so a kind that IsPassive rejects
        // appears in neither list, whatever its name says. Kind 27, Leader_AddMapDamage, is such a
        // case.
        if (SkillRuneUnit::IsPassive(kind)) (SkillRuneUnit::IsLeader(kind) ? leaders : passives).push_back(ToInt(kind));
        ++kinds_by_material[ToInt(SkillRune::GetUpgradeMatType(kind))];
    }
    EXPECT_THAT(leaders, ElementsAre(33, 43, 44, 45, 46, 47, 48, 49, 50, 51, 69, 83));
    EXPECT_THAT(passives, ElementsAre(0, 24, 25, 26, 30, 31, 36, 37, 38, 39, 40, 41, 42, 55, 56, 57, 60, 61, 62, 63, 64,
                                      70, 71, 78, 79, 80, 81, 84));
    // The counts add up to 9 + 18 + 16 + 26 + 16 = 85, one for each kind from 0 to 84. A new kind
    // changes one of them, so this map has to be updated along with the enumeration.
    EXPECT_EQ(kinds_by_material, (std::map<int, int>{{309, 9}, {310, 18}, {311, 16}, {312, 26}, {313, 16}}));
    // A number outside the enumeration still gets a material, but its name base is empty.
    EXPECT_EQ(SkillRune::GetUpgradeMatType(eSkillRuneType{99}), eEquipMatItemType::SkillRune_HaoBo);
    EXPECT_EQ(SkillRuneUnit::GetNameBase(eSkillRuneType{99}), "");
}

TEST(SkillRuneTest, AKindTakesTheNameAndMaterialOfItsFamilyAndUnknownKindsThoseOfTheLast) {
    // Each row holds a kind, its family name, its material number and its name base. The values -1
    // and 85 lie just outside the range 0 to 84 and test the fallback on both sides: family and
    // material as for kind 0, but no name base.
    const std::tuple<int, const char*, int, const char*> cases[] = {
        {0, "skillb_minbo", 310, "AddAttrVit"},
        {1, "skillb_chihuo", 309, "AddDamagePercent"},
        {24, "skillb_qingfeng", 311, "AddAttrStr"},
        {33, "skillb_jinglei", 312, "Leader_AddMapDamageCount50"},
        {29, "skillb_mianbing", 313, "ReduceManaCost"},
        {27, "skillb_qingfeng", 311, "Leader_AddMapDamage"},
        {84, "skillb_mianbing", 313, "PassiveAddThunderRes"},
        {85, "skillb_minbo", 310, ""},
        {-1, "skillb_minbo", 310, ""},
    };
    for (const auto& [kind, family, material, name_base] : cases) {
        const eSkillRuneType type{kind};
        EXPECT_EQ(SkillRune::GetSkillRuneNameBase(type), family) << kind;
        EXPECT_EQ(ToInt(SkillRune::GetUpgradeMatType(type)), material) << kind;
        EXPECT_EQ(SkillRuneUnit::GetNameBase(type), name_base) << kind;
    }
}

// Opening depends on the skill's level and duplicates are dropped in rune order. The third rune
// has the same kind and state as the first, so its 90 never replaces the 20 even when both are
// open.
TEST_F(SkillDataTest, RunesOpenAtLevels4And7And10AndEqualOnesCountOnce) {
    SkillData skill =
        Mastered(Growing(AddDamagePercent, 20), Growing(PassiveAddDodge, 10), Growing(AddDamagePercent, 90));
    EXPECT_THAT(Kinds(skill.GetCombineRune(false, false)), ElementsAre(AddDamagePercent, PassiveAddDodge));
    // The first argument keeps passive units and the second switches from open runes to locked
    // ones.
    EXPECT_THAT(Kinds(skill.GetCombineRune(true, false)), ElementsAre(PassiveAddDodge));
    EXPECT_EQ(skill.GetRuneValue(AddDamagePercent), 20);

    // Level 6 reaches the first rune but not the second, which needs 7. The first is therefore
    // lifted from the given -1 to 0, while the second takes the -1 as it is.
    skill.SetLevel(6, -1, -1, -1, nullptr);
    EXPECT_EQ(skill._skill_runes[0].GetLevel(), 0);
    EXPECT_EQ(skill._skill_runes[1].GetLevel(), -1);
    EXPECT_THAT(Kinds(skill.GetCombineRune(false, false)), ElementsAre(AddDamagePercent));
    // Duplicates are sought within the selected runes only: the third rune's AddDamagePercent is
    // listed here because the first, which is open, is not among the locked ones.
    EXPECT_THAT(Kinds(skill.GetCombineRune(false, true)), ElementsAre(PassiveAddDodge, AddDamagePercent));

    // A locked rune still stores the level it is given, but its value does not count until the
    // skill reaches level 4.
    skill.SetLevel(3, 2, -1, -1, nullptr);
    EXPECT_EQ(skill._skill_runes[0].GetLevel(), 2);
    EXPECT_EQ(skill.GetRuneValue(AddDamagePercent), 0);

    // With two runes left, SetLevel changes the skill's level but no rune level, so the 2 set
    // before survives the 5 passed here.
    skill._skill_runes.pop_back();
    skill.SetLevel(10, 5, 5, 5, nullptr);
    EXPECT_EQ(skill._skill_runes[0].GetLevel(), 2);
}

// Each rune is lifted to level 0 once the skill reaches it, and otherwise keeps the level it is given; a skill
// that does not hold exactly three runes keeps the levels of its records.
TEST_F(SkillDataTest, SetLevelLiftsEachReachedRuneToNoughtAndLeavesOddSkillsAlone) {
    // The four numbers of a row are the skill's level followed by the three rune levels. For {7,
    // 5, -1, 2} the first rune takes 5, the second is lifted from -1 to 0 because 7 opens it, and
    // the third, locked until 10, keeps its 2.
    const struct {
        std::vector<int> before;
        std::array<int, 4> levels;
        std::vector<int> after;
    } cases[] = {
        {{-1, -1, -1}, {5, -1, -1, -1}, {0, -1, -1}}, {{-1, -1, -1}, {10, -1, 3, -1}, {0, 3, 0}},
        {{-1, -1, -1}, {7, 5, -1, 2}, {5, 0, 2}},     {{-1, -1, -1}, {6, 0, 0, 0}, {0, 0, 0}},
        {{3, -1}, {10, -1, -1, -1}, {3, -1}},         {{-1, -1, -1, -1}, {10, 1, 1, 1}, {-1, -1, -1, -1}},
    };
    for (const auto& [before, levels, after] : cases) {
        SkillData skill;
        // Starts from a level that none of the rows sets, so the last check proves that the
        // skill's own level is written even when its runes are left alone.
        skill._level = 1;
        for (const int level : before) skill._skill_runes.push_back({{{._level = level}}});
        skill.SetLevel(levels[0], levels[1], levels[2], levels[3], nullptr);
        std::vector<int> rune_levels;
        for (const SkillRune& rune : skill._skill_runes) rune_levels.push_back(rune.GetLevel());
        EXPECT_EQ(rune_levels, after) << "at " << levels[0] << " with " << before.size() << " runes";
        EXPECT_EQ(skill._level, levels[0]);
    }

    // Only the first unit of a rune takes the level.
    SkillData skill;
    // The second unit sits behind the first in the same rune and starts at -1, so a change to it
    // would show that SetLevel had gone past the first unit.
    skill._skill_runes = {
        {{{._level = -1}, {._type = AddAttrStr, ._level = -1}}}, {{{._level = -1}}}, {{{._level = -1}}}};
    skill.SetLevel(4, 2, -1, -1, nullptr);
    EXPECT_EQ(skill._skill_runes[0]._units[0]._level, 2);
    EXPECT_EQ(skill._skill_runes[0]._units[1]._level, -1);
    EXPECT_EQ(skill._skill_runes[1].GetLevel(), -1);
    EXPECT_EQ(skill._skill_runes[2].GetLevel(), -1);
}

// The skill's level opens a rune, whatever level the rune has stored.
TEST_F(SkillDataTest, TheSkillLevelAloneOpensARuneAndThePassiveOnesIncludeTheLeaders) {
    const SkillRune damage{{Growing(AddDamagePercent, 10)}}, mana{{Growing(ReduceManaCost, 10)}},
        targets{{Growing(AttackMoreTarget, 2)}};
    // The mixed rune shows that the passive filter works unit by unit and not rune by rune: its
    // damage unit is dropped while its dodge unit is kept. The old leader kind is not passive, so
    // that filter drops it too.
    const SkillRune mixed{{Growing(AddDamagePercent, 10), Growing(PassiveAddDodge, 10)}},
        shield{{Growing(Leader_AddHuDun, 10)}}, old_leader{{Growing(Leader_AddMapDamage, 10)}};
    // At level 6 with all rune levels at 0, the open list holds the first rune alone and the
    // locked list the other two. At level 3 the first rune stores a level of 2 and yet counts as
    // locked.
    const struct {
        std::vector<SkillRune> runes;
        std::array<int, 4> levels;
        bool passive_only, locked;
        std::vector<eSkillRuneType> kinds;
    } cases[] = {
        {{damage, mana, targets}, {3, -1, -1, -1}, false, false, {}},
        {{damage, mana, targets}, {6, 0, 0, 0}, false, false, {AddDamagePercent}},
        {{damage, mana, targets}, {7, 0, 0, 0}, false, false, {AddDamagePercent, ReduceManaCost}},
        {{damage, mana, targets}, {10, 0, 0, 0}, false, false, {AddDamagePercent, ReduceManaCost, AttackMoreTarget}},
        {{damage, mana, targets}, {6, 0, 0, 0}, false, true, {ReduceManaCost, AttackMoreTarget}},
        {{damage, mana, targets}, {10, 0, 0, 0}, false, true, {}},
        {{damage, mana, targets}, {3, 2, -1, -1}, false, true, {AddDamagePercent, ReduceManaCost, AttackMoreTarget}},
        {{damage, mana, targets}, {3, 2, -1, -1}, false, false, {}},
        {{mixed, shield, old_leader}, {10, 0, 0, 0}, true, false, {PassiveAddDodge, Leader_AddHuDun}},
    };
    for (const auto& [runes, levels, passive_only, locked, kinds] : cases) {
        SkillData skill;
        skill._skill_runes = runes;
        skill.SetLevel(levels[0], levels[1], levels[2], levels[3], nullptr);
        EXPECT_EQ(Kinds(skill.GetCombineRune(passive_only, locked)), kinds)
            << "at " << levels[0] << (passive_only ? ", passive only" : "") << (locked ? ", locked" : "");
    }
    // A unit from the locked list carries the level stored in its rune, so a caller can still
    // describe or price it as raised.
    SkillData skill;
    skill._skill_runes = {damage, mana, targets};
    skill.SetLevel(3, 2, -1, -1, nullptr);
    EXPECT_EQ(skill.GetCombineRune(false, true).front()._level, 2);
}

// Two units are the same when both kind and state agree. The 4 is dropped because YunXuan has
// already come with 2, whereas the MeiHuo unit stays.
TEST_F(SkillDataTest, OfUnitsOfOneKindAndOneStateTheFirstCountsAndAnotherStateCountsToo) {
    SkillData skill;
    skill._skill_runes = {{{Growing(AddStateToTarget, 2, eStateType::YunXuan)}},
                          {{Growing(AddStateToTarget, 4, eStateType::YunXuan)}},
                          {{Growing(AddStateToTarget, 6, eStateType::MeiHuo)}}};
    skill.SetLevel(10, 5, 5, 5, nullptr);
    std::vector<std::pair<eStateType, float>> units;
    for (const SkillRuneUnit& unit : skill.GetCombineRune(false, false)) units.emplace_back(unit._state, unit._value);
    EXPECT_EQ(units, (decltype(units){{eStateType::YunXuan, 2}, {eStateType::MeiHuo, 6}}));
    // A query by kind alone returns the first match, here 2 and not the sum 2 + 6.
    EXPECT_NEAR(skill.GetRuneValue(AddStateToTarget), 2, 1e-4);

    // Only the first unit of a rune takes the rune's level.
    SkillRune two{{Growing(AddDamagePercent, 20), Growing(GetMoreArmorPercent, 20)}};
    two._units[0]._level = two._units[1]._level = 0;
    two.SetLevel(5);
    EXPECT_EQ(two.GetLevel(), 5);
    EXPECT_NEAR(two._units[0].GetValue(0), 20, 1e-4);
    EXPECT_NEAR(two._units[1].GetValue(0), 10, 1e-4);

    // Without an open unit of the kind, its value and its chance are nought.
    SkillData six;
    // At skill level 6 the mana rune is locked, and a locked kind answers just like an absent one:
    // 0 for both value and chance. The open rune at level 0 gives 10 * 0.5 = 5 with its chance of
    // 100 unchanged.
    six._skill_runes = {{{Growing(AddDamagePercent, 10)}}, {{Growing(ReduceManaCost, 30)}}, {{Growing(AddAttrVit, 1)}}};
    six.SetLevel(6, 0, -1, -1, nullptr);
    EXPECT_EQ(six.GetRuneValue(ReduceManaCost), 0);
    EXPECT_EQ(six.GetRunePercent(ReduceManaCost), 0);
    EXPECT_NEAR(six.GetRuneValue(AddDamagePercent), 5, 1e-4);
    EXPECT_NEAR(six.GetRunePercent(AddDamagePercent), 100, 1e-4);
    EXPECT_EQ(six.GetRuneValue(AttackMoreTarget), 0);
    EXPECT_EQ(six.GetRunePercent(AttackMoreTarget), 0);
}

// The steps build on one another: runes, owner and hooks are added to the same skill, so a change
// to an early step shifts the later numbers.
TEST_F(SkillDataTest, ManaCostIsTruncatedAtEveryStep) {
    SkillData skill = Mastered(Growing(ReduceManaCost, 30));
    skill._mana_cost = 25;
    // 25 less 30 percent is 17.5, which is cut to 17.
    EXPECT_EQ(skill.GetManaCost(), 17);
    // This kind raises the cost as well as the damage; together with the 30 percent cut it brings
    // the cost back to 25.
    skill._skill_runes[1] = {{Growing(CostMoreDamageMore, 10)}};
    EXPECT_EQ(skill.GetManaCost(), 25);

    UnitSurroundings& around = *UnitSurroundings::Instance();
    around.map_buff_value = [](eMapBuffType type) { return type == eMapBuffType::HaoNeng ? 50.f : 0.f; };
    CharControl& owner = hero(0);
    skill._owner = &owner;
    // Having an owner and an active HaoNeng buff is not enough, because the surcharge waits until
    // a battle runs.
    EXPECT_EQ(skill.GetManaCost(), 25);
    around.in_battle = [] { return true; };
    // 25 with a surcharge of 50 percent is 37.5, cut to 37.
    EXPECT_EQ(skill.GetManaCost(), 37);
    // A clone has no owner, so it has nobody on the players' side to charge and shows the cost of
    // 25 again.
    EXPECT_EQ(skill.Clone().GetManaCost(), 25);

    // The owner's 80 percent cut leaves 5, and the surcharge makes 7.5, cut to 7. Once the owner
    // is an enemy the surcharge falls away and 5 remains.
    owner._charAttribute._reduce_mp_cost = 80;
    EXPECT_EQ(skill.GetManaCost(), 7);
    owner._charIdentity = eCharIdentity::Enemy;
    EXPECT_EQ(skill.GetManaCost(), 5);
    // The debug switch overrides the costs worked out above, so it comes last; set earlier it
    // would turn them all to 0.
    TestBed::Instance()->_debug_skill_no_cost = true;
    EXPECT_EQ(skill.GetManaCost(), 0);
}

// The owner's cut and the surcharge of the HaoNeng (energy-draining) map buff each truncate the cost; the surcharge
// spares the enemies' side, and falls only in battle.
TEST_F(SkillDataTest, TheOwnersCutComesBeforeTheHaoNengSurchargeThatOnlyThePlayersSidePaysInBattle) {
    const struct {
        float reduce_mp_cost;
        eCharIdentity identity;
        bool owned, in_battle;
        float surcharge;
        int cost;
    } cases[] = {
        {30, eCharIdentity::Hero, true, true, 50, 25},  // 17.5 is 17 before the surcharge
        {0, eCharIdentity::Hero, true, true, 50, 37},  {0, eCharIdentity::Enemy, true, true, 50, 25},
        {0, eCharIdentity::Boss, true, true, 50, 25},  {0, eCharIdentity::Hero, true, false, 50, 25},
        {0, eCharIdentity::Hero, false, true, 50, 25}, {0, eCharIdentity::Hero, true, true, 0, 25},
    };
    // The hooks live on a shared instance, so each row sets both of them, along with both owner
    // fields, and no row depends on what the one before it left behind.
    UnitSurroundings& around = *UnitSurroundings::Instance();
    CharControl& owner = hero(5);
    for (const auto& [reduce_mp_cost, identity, owned, in_battle, surcharge, cost] : cases) {
        owner._charAttribute._reduce_mp_cost = reduce_mp_cost;
        owner._charIdentity = identity;
        around.in_battle = [=] { return in_battle; };
        around.map_buff_value = [=](eMapBuffType type) { return type == eMapBuffType::HaoNeng ? surcharge : 0.f; };
        // A fresh skill has no runes, so the cost of 25 is touched by nothing but the owner's cut
        // and the map's surcharge.
        SkillData skill;
        skill._mana_cost = 25;
        skill._owner = owned ? &owner : nullptr;
        EXPECT_EQ(skill.GetManaCost(), cost) << reduce_mp_cost << " " << EnumName(identity) << (owned ? "" : " unowned")
                                             << (in_battle ? " in battle " : " ") << surcharge;
    }
}

// The base is the first action's value plus its growth times level and offset. The second argument
// decides whether the runes multiply it.
TEST_F(SkillDataTest, TheDamagePercentIsTheFirstActionsTimesEachMultiplyingRune) {
    SkillData plain;
    plain._level = 3;
    // The second action carries numbers so large that any use of them would show. From the first,
    // level 3 gives 100 + 3 * 10 = 130, and an offset of 1 gives 140.
    plain._actions = {{._value = 100, ._value_add = 10}, {._value = 999, ._value_add = 99}};
    EXPECT_NEAR(plain.GetDamagePercent(0, false), 130, 1e-4);
    EXPECT_NEAR(plain.GetDamagePercent(1, false), 140, 1e-4);
    EXPECT_NEAR(plain.GetDamagePercent(1, true), 140, 1e-4);
    // This is the grown part alone, without the base of 100: (3 + 1) * 10 = 40.
    EXPECT_NEAR(plain.GetDamageAdd(1), 40, 1e-4);

    // Four kinds multiply, one after the other; the rest leave the percent alone.
    SkillData strong;
    strong._actions = {{._value = 100, ._value_add = 10}};
    // The base at level 10 is 200, and 200 * 1.2 * 1.1 * 1.5 = 396. The second and third runes are
    // at level 0, where their chance is 50, yet their fixed values multiply in full: the chance
    // plays no part in this figure.
    strong._skill_runes = {{{Growing(AddDamagePercent, 20)}},
                           {{ByChance(ExtraDamageBuffToTarget, 10, 100)}},
                           {{ByChance(GetMoreArmorPercent, 50, 100), Growing(AttackMoreTarget, 3)}}};
    strong.SetLevel(10, 5, 0, 0, nullptr);
    EXPECT_NEAR(strong.GetDamagePercent(0, true), 396, 1e-4);
    EXPECT_NEAR(strong.GetDamagePercent(0, false), 200, 1e-4);

    // Without an action there is nothing to multiply, and the description writes noughts.
    SkillData empty;
    empty._name = "test_empty";
    empty._skill_runes = {{{ByChance(AddDamagePercent, 20, 100)}}, {}, {}};
    empty.SetLevel(4, 0, -1, -1, nullptr);
    // The open rune offers a factor of 1.2, but with no action the result is 0 at any offset tried
    // here.
    EXPECT_EQ(empty.GetDamagePercent(0, true), 0);
    EXPECT_EQ(empty.GetDamagePercent(2, false), 0);
    EXPECT_EQ(empty.GetDamageAdd(1), 0);
    EXPECT_EQ(empty.GetDesc(0, true), "[888888] [ffff00]0[888888]||[ffff00]0[888888]");
}

// Mastered supplies a base of 100 at level 10, or 101 with an offset of 1 and no runes. With
// runes, 100 * 1.2 * 1.1 = 132, and AddHPPercent does not take part.
TEST_F(SkillDataTest, RunesMultiplyDamageAndAddTargetsAndCasts) {
    const SkillData strong =
        Mastered(Growing(AddDamagePercent, 20), Growing(CostMoreDamageMore, 10), Growing(AddHPPercent, 50));
    EXPECT_EQ(strong.GetDamagePercent(1, false), 101);
    EXPECT_FLOAT_EQ(strong.GetDamagePercent(0, true), 132);

    SkillData quick = Mastered(ByChance(AddAttackCount, 3, 50), Growing(AttackMoreTarget, 2.9f));
    const SkillActionUnit action{._cast_time = 3, ._cast_cut = 0.4f, ._target_count_add = 1};
    // The gap of 0.4 is spread so that the total time stays the same: 3 repetitions with 3 extra
    // casts give 0.4 * 3 / (3 + 3) = 0.2. The rune's 50 percent chance is not considered here.
    EXPECT_FLOAT_EQ(action.GetCastCut(quick), 0.2f);
    // An action without a gap of its own falls back to 0.3, and without extra casts that is not
    // shortened.
    EXPECT_FLOAT_EQ(SkillActionUnit().GetCastCut(strong), 0.3f);
    // One target to begin with, one from the action, and 2.9 cut to 2 from the rune make 4.
    EXPECT_EQ(action.GetTargetCount(quick), 4);

    // A thousand draws at 50 percent have a standard deviation of about 16, so a tolerance of 80
    // makes a chance failure very unlikely. The sum then proves that a roll gives either 3 casts
    // or none.
    std::map<int, int> rolls;
    for (int i = 0; i < 1000; ++i) ++rolls[quick.GetAddtionCastTime()];
    EXPECT_NEAR(rolls[3], 500, 80);
    EXPECT_EQ(rolls[0] + rolls[3], 1000);
}

// Each rune unit counts whole extra casts or targets, and the gap shares the repetitions of the action, the enemies
// of the battle included, with the extra casts.
TEST_F(SkillDataTest, TheGapAndTheTargetsCountEachRuneUnitWhole) {
    // A gap of zero or less counts as not given and becomes 0.3; a positive one is used as it is.
    for (const auto& [cut, gap] : {std::pair{0.f, 0.3f}, {-1.f, 0.3f}, {0.5f, 0.5f}})
        EXPECT_NEAR((SkillActionUnit{._cast_time = 1, ._cast_cut = cut}).GetCastCut(SkillData()), gap, 1e-4) << cut;

    UnitSurroundings& around = *UnitSurroundings::Instance();
    around.in_battle = [] { return true; };
    around.enemy_count = [] { return 2; };
    SkillData quick;
    // The two states differ, so neither AddAttackCount unit is taken for a duplicate of the other.
    // At level 0 each gives 3 * 0.5 = 1.5.
    quick._skill_runes = {{{Growing(AddAttackCount, 3, eStateType::HuDun)}},
                          {{Growing(AddAttackCount, 3, eStateType::JiNu)}},
                          {{Growing(AddAttrVit, 1)}}};
    quick.SetLevel(7, 0, 0, -1, nullptr);
    const SkillActionUnit repeated{._cast_time = 1, ._cast_time_by_enemycount = 1};
    // One repetition and two enemies make 3, and the extra casts 1 + 1 = 2, so the gap is 0.3 * 3
    // / 5 = 0.18. Adding 1.5 and 1.5 before cutting would give 3 extra casts and 0.15.
    EXPECT_NEAR(repeated.GetCastCut(quick), 0.18f, 1e-4) << "1.5 and 1.5 are one extra cast each, for 3 repetitions";

    SkillData wide;
    wide._skill_runes = {{{Growing(AttackMoreTarget, 3, eStateType::HuDun)}},
                         {{Growing(AttackMoreTarget, 4, eStateType::ZhaoJia)}},
                         {{Growing(AttackMoreTarget, 10, eStateType::NingShen)}}};
    // Level 7 leaves the third rune locked although it is given level 5, so its 10 targets do not
    // count. The result is 1 + 2 + 1 + 4 = 8, where the first rune's 1.5 is cut to 1.
    wide.SetLevel(7, 0, 5, 5, nullptr);
    EXPECT_EQ((SkillActionUnit{._target_count_add = 2}).GetTargetCount(wide), 8);
    EXPECT_EQ(SkillActionUnit().GetTargetCount(SkillData()), 1);
}

// For a state, the unit's value becomes the duration and its percent the chance. For a team shield
// the duration is 0 and the value, times 100, becomes the amount: 20 gives 2000.
TEST_F(SkillDataTest, RunesHandStatesAndShieldsToTheCast) {
    const SkillData skill = Mastered(ByChance(AddStateToTarget, 2, 40, eStateType::YunXuan),
                                     Growing(AddStateToTarget, 3, eStateType::PoJia), Growing(AddHuDunForTeam, 20));
    std::vector<std::tuple<eStateType, float, float, int64_t>> states;
    for (const auto& list : {skill.GetRuneAddStateToTarget(), skill.GetRuneAddHuDunForTeam()}) {
        for (const StateData& s : list) states.emplace_back(s._type, s._duration, s._effect_percent, s._value);
    }
    EXPECT_EQ(states, decltype(states)({{eStateType::YunXuan, 2, 40, 0},
                                        {eStateType::PoJia, 3, 100, 0},
                                        {eStateType::HuDun, 0, 100, 2000}}));

    // Below full strength, and only from open runes; a shield's amount is truncated.
    SkillData low;
    // The first rune grows by chance and the second by value, so at levels 1 and 0 they give 40 *
    // 0.6 = 24 percent for 3, and 60 percent for 4 * 0.5 = 2. The third is locked at level 7.
    low._skill_runes = {{{ByChance(AddStateToTarget, 3, 40, eStateType::YunXuan)}},
                        {{{._type = AddStateToTarget, ._value = 4, ._state = eStateType::MeiHuo, ._percent = 60}}},
                        {{Growing(AddStateToTarget, 5, eStateType::ShiMing)}}};
    low.SetLevel(7, 1, 0, -1, nullptr);
    states.clear();
    for (const StateData& s : low.GetRuneAddStateToTarget())
        states.emplace_back(s._type, s._duration, s._effect_percent, s._value);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(std::get<0>(states[0]), eStateType::YunXuan);
    EXPECT_NEAR(std::get<1>(states[0]), 3, 1e-4);
    EXPECT_NEAR(std::get<2>(states[0]), 24, 1e-4);
    EXPECT_EQ(std::get<3>(states[0]), 0);
    EXPECT_EQ(std::get<0>(states[1]), eStateType::MeiHuo);
    EXPECT_NEAR(std::get<1>(states[1]), 2, 1e-4);
    EXPECT_NEAR(std::get<2>(states[1]), 60, 1e-4);
    EXPECT_EQ(std::get<3>(states[1]), 0);

    SkillData guard;
    // The unit names no state, yet the result is a HuDun: the query sets the type itself. The
    // amount is 0.25 * 0.5 * 100 = 12.5, and the chance of 80 stays because this unit grows by
    // value.
    guard._skill_runes = {{{{._type = AddHuDunForTeam, ._value = 0.25f, ._state = eStateType::None, ._percent = 80}}},
                          {{Growing(AddAttrVit, 1)}},
                          {{Growing(AddAttrVit, 1)}}};
    guard.SetLevel(4, 0, -1, -1, nullptr);
    const auto shields = guard.GetRuneAddHuDunForTeam();
    ASSERT_EQ(shields.size(), 1u);
    EXPECT_EQ(shields[0]._type, eStateType::HuDun);
    EXPECT_EQ(shields[0]._value, 12) << "12.5 truncated";
    EXPECT_NEAR(shields[0]._effect_percent, 80, 1e-4);
}

TEST_F(SkillDataTest, AnActionRepeatsByEnemiesOrByGems) {
    SkillActionUnit action{
        ._cast_time = 0, ._cast_time_by_enemycount = 1, ._cast_time_by_statecount = eStateType::RanShao};
    // A base of 0 outside a battle is raised to 1.
    EXPECT_EQ(action.GetCastTime(nullptr), 1);
    UnitSurroundings::Instance()->in_battle = [] { return true; };
    UnitSurroundings::Instance()->enemy_count = [] { return 4; };
    UnitSurroundings::Instance()->living_enemies_in_state = [](eStateType state) {
        return state == eStateType::RanShao ? 2 : 0;
    };
    // 0 + 4 enemies + 2 in the state make 6. The minimum of 1 applies to the sum; raising the base
    // first would give 7.
    EXPECT_EQ(action.GetCastTime(nullptr), 6);

    // With this flag, one hero's gems replace the whole count, while other casters keep the usual
    // sum. The minimum does not apply to gems, so the hero with none repeats 0 times.
    action._cast_by_tianjing = true;
    CharControl* tian_xin = data()._heros[12];
    EXPECT_EQ(action.GetCastTime(data()._heros[0]), 6);
    EXPECT_EQ(action.GetCastTime(tian_xin), 0);
    tian_xin->_tianxin_gems = {kIceGem, kDarkGem};
    EXPECT_EQ(action.GetCastTime(tian_xin), 2);
}

// At least once, and once more for each enemy or each standing enemy in the state only while a battle runs.
TEST_F(SkillDataTest, AnActionRepeatsAtLeastOnceAndByTheEnemiesOnlyInBattle) {
    // In a battle, 2 repetitions and 3 enemies make 5 when the action asks for them and 2 when it
    // does not. A base of -2 ends at 1 just as 0 does.
    const struct {
        int times, per_enemy;
        eStateType per_enemy_in;
        bool in_battle;
        int enemies, enemies_in_state, repetitions;
    } cases[] = {
        // Never less than once.
        {0, 0, eStateType::None, false, 0, 0, 1},
        {-2, 0, eStateType::None, false, 0, 0, 1},
        // Once more for each enemy in a battle, when the action says so.
        {2, 1, eStateType::None, true, 3, 0, 5},
        {2, 0, eStateType::None, true, 3, 0, 2},
        {0, 1, eStateType::None, true, 0, 0, 1},
        // Outside a battle an enemy list counts for nothing, whatever it holds.
        {2, 1, eStateType::None, false, 3, 0, 2},
        {1, 0, eStateType::RanShao, false, 4, 2, 1},
    };
    UnitSurroundings& around = *UnitSurroundings::Instance();
    for (const auto& [times, per_enemy, per_enemy_in, in_battle, enemies, enemies_in_state, repetitions] : cases) {
        around.in_battle = [=] { return in_battle; };
        around.enemy_count = [=] { return enemies; };
        // Answers for the row's own state and gives 0 for others, so asking about a wrong state
        // would change the count.
        around.living_enemies_in_state = [=](eStateType state) { return state == per_enemy_in ? enemies_in_state : 0; };
        const SkillActionUnit action{
            ._cast_time = times, ._cast_time_by_enemycount = per_enemy, ._cast_time_by_statecount = per_enemy_in};
        EXPECT_EQ(action.GetCastTime(nullptr), repetitions)
            << times << " " << per_enemy << " " << EnumName(per_enemy_in) << (in_battle ? " in battle " : " ")
            << enemies << " " << enemies_in_state;
    }
}

TEST_F(SkillDataTest, TheDescriptionListsOpenRunesAndDimsLockedOnes) {
    // The expected strings are English, so the language is set before any text is built.
    text::SetLanguage(Language::English);
    SkillData skill = Mastered(ByChance(AddStateToTarget, 2.5f, 45, eStateType::YunXuan),
                               Growing(Leader_StunToFront, 2.5f), Growing(AddHPTargetHaveState, 10, eStateType::JiLi));
    skill._name = "lumeng_ice_body";
    skill._actions = {
        {._cast_time = 2, ._state_duration = 3, ._state_duration_add = 0.1f, ._value = 10, ._value_add = 2.5f}};
    // Level 7 opens two runes: the first is at 2, the second is lifted from -1 to 0, and the third
    // stays locked at -1. Their texts show levels 3, 1 and 1, since the shown level is one higher
    // and -1 is shown like 0.
    skill.SetLevel(7, 2, -1, -1, nullptr);

    // The offset of 1 is added to level 7: 3 + 8 * 0.1 = 3.8 seconds and 10 + 8 * 2.5 = 30
    // percent. The short form leaves out both the growth per level and the list of runes.
    EXPECT_EQ(skill.GetDesc(1, true),
              "[888888]For [ffff00]3.8[888888] s, he and the ally behind him take [ffff00]30[888888]% less damage.");
    // The full form adds the growth and the runes. The first rune's chance is 45 * 0.7 = 31.5, the
    // second's 1.25 seconds are written as 1.3, and the locked third gives 10 * 0.5 = 5 in the
    // darker colour.
    EXPECT_EQ(
        skill.GetDesc(0, false),
        "[888888]For [ffff00]3.7[888888] s, he and the ally behind him take [ffff00]27.5(+2.5)[888888]% less damage."
        "\r\n\r\n\r\n[c8c8c8]Runes\r\n[888888]"
        "[Bane Lv.3] Each strike: (31.5% chance) Hits inflict [ff0000]Stun[ffffff][888888] for 2.5 s\r\n"
        "[Comet Lv.1] As leader: The enemy front row starts the battle Stunned for 1.3 s\r\n"
        "[444444][Tide Lv.1] Heals for 5% of the damage dealt to targets with "
        "[00ff00]Inspired[ffffff][444444][888888]\r\n");

    // Without actions the numbers and the growth are written as 0 instead of reading a first
    // action that does not exist.
    skill._actions.clear();
    EXPECT_THAT(skill.GetDesc(0, false), HasSubstr("[ffff00]0(+0)"));
    // A rune without units has no first unit to take an icon, name or text from, and each of these
    // comes back empty.
    EXPECT_TRUE(SkillRune().GetSkillRuneIcon().empty());
    EXPECT_THAT(SkillRune().GetSkillRuneName() + SkillRune().GetRuneDesc() + SkillRune().GetDesc(), IsEmpty());
}

TEST_F(SkillDataTest, ARuneNameCarriesItsLevelAsADigitFromOne) {
    SkillRuneUnit unit = Growing(AttackMoreTarget, 1);
    const std::string family = text::Get("skillb_jinglei");
    // The digit is the level plus one, for levels 0 to 5. Level -1 shares the digit 1 with level
    // 0, and levels further out on either side get the family name with no digit.
    for (const auto& [level, digit] : {std::pair{-1, "1"}, {0, "1"}, {1, "2"}, {5, "6"}, {6, ""}, {-2, ""}}) {
        unit._level = level;
        EXPECT_EQ(unit.GetName(), family + digit) << level;
    }
    EXPECT_EQ(SkillRune{{unit}}.GetSkillRuneIcon(), Picture("skillbonus/skillb_jinglei"));
    unit._level = 2;
    // 0.5 + 0.1 * (2 - 4) = 0.3 of the value 1.
    EXPECT_FLOAT_EQ(unit.GetValue(-4), 0.3f) << "an offset below the opened level follows the formula";
}

TEST_F(SkillDataTest, AnExtraCastNeedsADrawBelowItsChance) {
    // Differing states keep both units in play, so a call takes two draws, the first rune's before
    // the second's. Full level makes the chances exactly 50 and 30.
    const SkillData skill =
        Mastered(ByChance(AddAttackCount, 2, 50), ByChance(AddAttackCount, 3.7f, 30, eStateType::LiuXue));
    // A draw equal to the chance fails: 30.0 against 30 adds nothing, and neither does 50.0
    // against 50. When both succeed, 2 and 3.7 cut to 3 make 5 casts.
    for (const auto& [first, second, casts] : {std::tuple{49.9, 30.0, 2}, {50.0, 10.0, 3}, {0.0, 0.0, 5}}) {
        ASSERT_TRUE(draws::Next({draws::Float(first, 0, 100), draws::Float(second, 0, 100)}));
        EXPECT_EQ(skill.GetAddtionCastTime(), casts) << first << " " << second;
    }
}

TEST_F(SkillDataTest, DormantQueriesOfTheSkillModel) {
    SkillBase skill;
    // The price of a level rises in steps of three: 1 point up to level 3, 2 points from 4 to 6,
    // and 3 from 7 on.
    for (const auto& [level, step] : {std::pair{0, 1}, {1, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}, {9, 3}, {10, 3}}) {
        skill._level = level;
        EXPECT_EQ(skill.LevelUpNeedSkillPoint(), step) << level;
    }
    int points = 0;
    // Nine steps lead from level 1 to 10, costing 3 * 1 + 3 * 2 + 3 * 3 = 18 points.
    for (skill._level = 1; skill._level < 10; ++skill._level) points += skill.LevelUpNeedSkillPoint();
    EXPECT_EQ(points, 18);
    // Levels 0 and 9 have no entry of their own and answer 1000.
    for (const auto& [level, count] : {std::pair{1, 2}, {4, 14}, {8, 58}, {0, 1000}, {9, 1000}})
        EXPECT_EQ(SkillBase::GetUpgradeNeedRuneCount(level), count);
    skill = Mastered(Growing(AddDamagePercent, 20), Growing(AddMPPercent, 10), Growing(AttackMoreTarget, 2));
    // The level is written directly here and not through SetLevel, so the runes keep the levels
    // that Mastered gave them. Level 30 selects the third rune's text, and 40 finds none.
    skill._level = 30;
    EXPECT_EQ(skill.GetRuneLvDesc(), "[ffbb00]" + skill._skill_runes[2].GetDesc());
    skill._level = 40;
    EXPECT_EQ(skill.GetRuneLvDesc(), "Err!");

    SkillDefine table;
    for (const char* name : {"A", "B", "C", "D"}) table._skills.emplace_back()._name = name;
    table.SwitchSkill1_2();
    std::vector<std::string> names;
    for (const SkillData& entry : table._skills) names.push_back(entry._name);
    EXPECT_THAT(names, ElementsAre("A", "C", "B"));
}

// Cloning stamps the passive skill's level on its units, and SetLevel does the same later. A
// unit's value is then its base plus its growth times that level and the offset.
TEST_F(SkillDataTest, PassiveSkillClonesKeepTheLevelAndTheirDescriptionJoinsTheUnits) {
    ExpectError("passive_AddDodge");  // no passive skill is shown, so their texts are not written
    SkillPassive passive;
    passive._level = 3;
    passive._units = {{._type = ePassiveType::AddDodge, .value = 5, .value_add = 1.5f}, {._type = ePassiveType::ZiBao}};
    SkillPassive copy = passive.Clone();
    EXPECT_EQ(copy._units[0]._level, 3);
    EXPECT_EQ(copy._units[1]._level, 3);
    // Changing the copy must leave the source at 5, which shows that the units are held
    // separately.
    copy._units[0].value = 9;
    EXPECT_EQ(passive._units[0].value, 5);

    copy.SetLevel(2, 4, 4, 4, nullptr);
    // 9 + 2 * 1.5 = 12 for the changed copy; the source gives 5 + 3 = 8, or 9.5 with an offset of
    // 1.
    EXPECT_EQ(copy._units[0].GetValue(0), 9 + 3.f);
    passive.SetLevel(2, 4, 4, 4, nullptr);
    EXPECT_EQ(passive._units[0].GetValue(0), 8);
    EXPECT_EQ(passive._units[0].GetValue(1), 9.5f);

    SkillPassive two;
    two._units = {passive._units[0], passive._units[0]};
    const std::string one = passive._units[0].GetDesc(0);
    EXPECT_EQ(two.GetDesc(0, false), "[888888]" + one + "，" + one);
    // The flag that shortens an active skill's text makes no difference to a passive one.
    EXPECT_EQ(two.GetDesc(0, true), two.GetDesc(0, false));
}

TEST_F(SkillDataTest, APassiveSkillCopyIsWholeAndLevelsOnlyItsEffects) {
    SkillPassive passive;
    passive._leader_skill = true;
    passive._name = "ps_test";
    passive._index = 12;
    passive._level = 3;
    // The two units start at levels 0 and 7, both unlike the skill's 3, so the copy's levels can
    // only have come from the skill.
    passive._units = {
        {._level = 0, ._type = ePassiveType::AddCritRate, ._state = eStateType::RanShao, .value = 3, .value_add = 0.5f},
        {._level = 7, ._type = ePassiveType::AddDodge, .value = 5}};
    passive._need_rune_types = {eSkillUpgradeNeedRune{1}};
    passive._skill_runes = {{{Growing(AddDamagePercent, 20)}}};
    // The rune level differs from the 5 passed to SetLevel further down, so that passing it on to
    // the runes would be noticed.
    passive._skill_runes[0].SetLevel(2);

    SkillPassive copy = passive.Clone();
    EXPECT_EQ(std::tuple(copy._leader_skill, copy._name, copy._index, copy._level),
              std::tuple(true, std::string("ps_test"), 12, 3));
    ASSERT_EQ(copy._units.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const PassiveUnit &made = copy._units[i], &source = passive._units[i];
        EXPECT_EQ(std::tuple(made._level, made._type, made._state, made.value, made.value_add),
                  std::tuple(3, source._type, source._state, source.value, source.value_add));
    }
    EXPECT_EQ(copy._need_rune_types, passive._need_rune_types);
    // The source's units still have their own levels: the stamping touches the copy alone.
    EXPECT_EQ(std::tuple(passive._units[0]._level, passive._units[1]._level), std::tuple(0, 7));

    // The skill's level goes to both units, while the three rune levels passed along are not used.
    copy.SetLevel(4, 5, 5, 5, nullptr);
    EXPECT_EQ(std::tuple(copy._level, copy._units[0]._level, copy._units[1]._level), std::tuple(4, 4, 4));
    EXPECT_EQ(copy._skill_runes[0].GetLevel(), 2) << "the runes keep their own levels";
    // Raising the copy's rune leaves the source's at 2, so the runes too are copied and not
    // shared.
    copy._skill_runes[0].SetLevel(5);
    EXPECT_EQ(passive._skill_runes[0].GetLevel(), 2);

    SkillPassive empty;
    // A passive skill without units still accepts a level, and its description is the opening
    // colour code alone.
    empty.SetLevel(3, -1, -1, -1, nullptr);
    EXPECT_EQ(empty._level, 3);
    EXPECT_EQ(empty.GetDesc(0, false), "[888888]");
}

// Without its text the key shows, and a kind outside the list has the bare key.
TEST_F(SkillDataTest, APassiveEffectIsDescribedUnderTheNameOfItsKind) {
    for (const auto& [kind, key] : {std::pair{108, "passive_Leader_ShenXing"},
                                    {0, "passive_ReduceDamageByShiQi"},
                                    {27, "passive_AddPhysicResist"},
                                    {28, "passive_"},
                                    {99, "passive_"},
                                    {110, "passive_"}}) {
        // The expected error is announced before the lookup that reports it. The key is put in
        // quotes so that the bare 'passive_' is told apart from the longer keys that begin with
        // it.
        ExpectError("'" + std::string(key) + "'");
        EXPECT_EQ((PassiveUnit{._type = ePassiveType{kind}}.GetDesc(0)), key) << kind;
    }
}

}  // namespace

namespace {

// Works through the parts of a unit's text: a label for the occasion, a note for a chance, then
// the description. The argument asks for the first two; the passive and leader labels appear even
// without it.
TEST(SkillRuneTest, ARuneSaysItsLabelItsNoteAndItsText) {
    SkillRuneUnit mana = Growing(AddMPPercent, 10);
    mana._level = 5;
    const std::string restore = text::Format("rune_AddMPPercent_desc", "10");
    EXPECT_EQ(mana.GetDesc(true), text::Get("rune_every_attack") + restore);
    EXPECT_EQ(mana.GetDesc(false), restore);
    // With the chance at 100 the note was left out; at 40 it appears between the label and the
    // text. This unit grows by value, so level 5 does not alter the 40.
    mana._percent = 40;
    EXPECT_EQ(mana.GetDesc(true), text::Get("rune_every_attack") + text::Format("ui_rune_percent", "40") + restore);
    SkillRuneUnit damage = Growing(AddDamagePercent, 20);
    damage._level = 5;
    EXPECT_EQ(damage.GetDesc(true), text::Format("rune_AddDamagePercent_desc", "20")) << "no note for this kind";
    // At level 0 the chance is 25 * 0.5 = 12.5, while the fixed value 4 is written in full.
    SkillRuneUnit heal = ByChance(AddHPPercent, 4, 25);
    heal._level = 0;
    EXPECT_EQ(heal.GetDesc(true), text::Get("rune_every_attack") + text::Format("ui_rune_percent", "12.5") +
                                      text::Format("rune_AddHPPercent_desc", "4"));

    // 3 * 0.7 = 2.1 at level 2. The state's name carries its own colour, so the grey code follows
    // to bring the text's colour back.
    SkillRuneUnit bleed = Growing(AddStateToTarget, 3, eStateType::LiuXue);
    bleed._level = 2;
    EXPECT_EQ(bleed.GetDesc(false),
              text::Format("rune_AddStateToTarget_desc", "2.1", StateData::GetName(eStateType::LiuXue) + "[888888]"));
    // A unit that names a state writes its value in full, and a unit's state is the shield unless it says none.
    SkillRuneUnit stun = Growing(AddStateToTarget, 12.25f, eStateType::YunXuan);
    stun._level = 5;
    EXPECT_EQ(stun.GetDesc(false), text::Format("rune_AddStateToTarget_desc", "12.25",
                                                StateData::GetName(eStateType::YunXuan) + "[888888]"));
    // Leaving out the state is the point here: the HuDun default makes the value print as 3.25,
    // where a unit without a state is rounded to one decimal.
    SkillRuneUnit unstated{._type = AddDamagePercent, ._level = 5, ._value = 3.25f};
    EXPECT_EQ(unstated.GetDesc(false),
              text::Format("rune_AddDamagePercent_desc", "3.25", StateData::GetName(eStateType::HuDun) + "[888888]"));
    SkillRuneUnit vit = Growing(AddAttrVit, 10);
    vit._level = 5;
    EXPECT_EQ(vit.GetDesc(false), text::Get("rune_passive") + text::Format("rune_AddAttrVit_desc", "10"));
    SkillRuneUnit shield = Growing(Leader_AddHuDun, 20);
    shield._level = 5;
    EXPECT_TRUE(shield.GetDesc(false).starts_with(text::Get("rune_leader")));

    const SkillRune two{{mana, damage}};
    // A rune joins its units' texts with a full-width comma, and uses the form without occasion
    // and chance.
    EXPECT_EQ(two.GetDesc(), mana.GetDesc(false) + "，" + damage.GetDesc(false));

    // An index outside 0 to 2 gets the highest threshold, 10, so an unknown place opens no earlier
    // than the third rune.
    for (const auto& [index, level] : {std::pair{0, 4}, {1, 7}, {2, 10}, {3, 10}, {-1, 10}, {7, 10}})
        EXPECT_EQ(SkillRune::GetUnlockLv(index), level) << index;
    // Raising a rune from level n costs n + 1, so reaching level 5 costs 1 + 2 + 3 + 4 + 5 = 15 in
    // total. Levels of 0 or less cost nothing.
    EXPECT_EQ(SkillRune::GetLevelUpCost(0), 1);
    EXPECT_EQ(SkillRune::GetLevelUpCost(4), 5);
    for (const auto& [level, total] : {std::pair{5, 15}, {3, 6}, {1, 1}, {0, 0}, {-1, 0}})
        EXPECT_EQ(SkillRune::GetTotalCost(level), total) << level;
}

// A rune that counts whole targets or debuffs owns up to the rounding only while its value has a fraction, and
// counts one thing in the singular.
TEST(SkillRuneTest, ACountedRuneSaysRoundedDownOnlyOverAFraction) {
    // The value is 2 throughout, so level 0 gives exactly 1 and the singular, level 2 gives 1.4
    // with the rounding note, and level 5 gives 2 without it. AddDamagePercent also reaches 1.4
    // but gets no note, since a percentage is not counted in whole things.
    const struct {
        eSkillRuneType kind;
        int level;
        Language language;
        const char* desc;
    } cases[] = {
        {AttackMoreTarget, 0, Language::English, "Reaches 1 more target"},
        {AttackMoreTarget, 2, Language::English, "Reaches 1.4 more targets (rounded down)"},
        {AttackMoreTarget, 5, Language::English, "Reaches 2 more targets"},
        {RemoveDebuffForTarget, 0, Language::English, "Lifts 1 debuff from each target"},
        {RemoveDebuffForTarget, 3, Language::English, "Lifts 1.6 debuffs from each target (rounded down)"},
        {RemoveDebuffForTarget, 5, Language::English, "Lifts 2 debuffs from each target"},
        {RemoveSelfDebuff, 0, Language::English, "Shakes off 1 debuff"},
        {RemoveSelfDebuff, 4, Language::English, "Shakes off 1.8 debuffs (rounded down)"},
        {GetMoreArmorTarget, 0, Language::English, "Also shields 1 more ally in the back row"},
        {GetMoreArmorTarget, 5, Language::English, "Also shields 2 more allies in the back row"},
        {AddAttackCount, 0, Language::English, "Casts 1 more time"},
        {AddAttackCount, 10, Language::English, "Casts 3 more times"},
        {AddDamagePercent, 2, Language::English, "This skill deals 1.4% more damage"},
        {AttackMoreTarget, 0, Language::Chinese, "额外作用于1个目标"},
        {AttackMoreTarget, 1, Language::Chinese, "额外作用于1.2个目标（向下取整）"},
        {RemoveDebuffForTarget, 0, Language::Chinese, "为每个目标解除1个减益"},
        {RemoveDebuffForTarget, 5, Language::Chinese, "为每个目标解除2个减益"},
        {AddDamagePercent, 1, Language::Chinese, "本技能伤害提高1.2%"},
    };
    for (const auto& [kind, level, language, desc] : cases) {
        // The language is set before each text is built, because the rows mix two languages.
        text::SetLanguage(language);
        SkillRuneUnit unit = Growing(kind, 2);
        unit._level = level;
        EXPECT_EQ(unit.GetDesc(false), desc) << EnumName(kind) << " at level " << level;
    }
    // The language is shared and this suite has no fixture to put it back, so later tests in the
    // same run would otherwise get Chinese texts.
    text::SetLanguage(Language::English);
}

TEST_F(SkillDataTest, AnActionGrowsWithTheLevelAndASkillHasItsColourItsWordAndItsReach) {
    // At level 3 with an offset of 1 the growth counts four times: 50 + 4 * 5 = 70, its grown part
    // 20, and 1 + 4 * 0.25 = 2 for the duration.
    const SkillActionUnit action{._state_duration = 1, ._state_duration_add = 0.25f, ._value = 50, ._value_add = 5};
    EXPECT_EQ(action.GetValue(3, 1), 70);
    EXPECT_EQ(action.GetValueEx(3, 1), 20);
    EXPECT_EQ(action.GetStateDuration(3, 1), 2);

    EXPECT_EQ(SkillData::GetSkillColor(eSkillMainType::Anger), Color::Bytes(255, 128, 0));
    EXPECT_EQ(SkillData::GetSkillColor(eSkillMainType::Mana), Color::Bytes(0, 200, 255));
    EXPECT_EQ(SkillData::GetSkillColor(eSkillMainType::Basic), kWhite);
    EXPECT_EQ(SkillData::GetSkillColor(eSkillMainType::Derive), kWhite);
    EXPECT_EQ(SkillData::GetTypeName(eSkillMainType::Mana), text::Get("ui_skilltype_mana"));
    // These kinds have no word of their own, so a caller has to cope with an empty name.
    for (const eSkillMainType kind : {eSkillMainType::Passive, eSkillMainType::Leader, eSkillMainType::Derive})
        EXPECT_EQ(SkillData::GetTypeName(kind), "") << EnumName(kind);
    SkillData skill;
    skill._cast_type = eCastType::TargetFront;
    EXPECT_TRUE(skill.MeleeOrRange());
    skill._cast_type = eCastType::Stand;
    EXPECT_FALSE(skill.MeleeOrRange());

    // A copy stands on its own, but for the effects that it shares.
    skill = Mastered(Growing(AddDamagePercent, 20));
    // The owner is set so that the clone can be seen to drop it; whoever clones a skill must
    // assign the new owner.
    skill._owner = &hero(0);
    skill._actions.front()._effect = "fire_burst";
    SkillData copy = skill.Clone();
    EXPECT_EQ(copy._owner, nullptr);
    EXPECT_EQ(copy._level, skill._level);
    // Writes into the copy's action and rune, then reads the source: it still has 90 and level 5,
    // so neither list is shared.
    copy._actions.front()._value = 1;
    copy._skill_runes.front()._units.front()._level = 0;
    EXPECT_EQ(skill._actions.front()._value, 90);
    EXPECT_EQ(skill._skill_runes.front()._units.front()._level, 5);
    EXPECT_EQ(copy._actions.front()._effect, skill._actions.front()._effect);
}

}  // namespace
