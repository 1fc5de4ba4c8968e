/*
 * Trains a hero's skills, runes and talents and checks what the steps cost, change, save and
 * report. The hero's SkillState record holds the levels that are saved; InitSkill builds the live
 * skills from it, and the upgrades change both. A test therefore sets the identity and the record
 * first, then calls InitSkill, then upgrades, and uses Restart where the levels have to come back
 * from the store. A rune level of -1 means locked, and 0 means open but not yet raised. Tips,
 * sounds, refunds and team rebuilds are caught through signals and the tip list.
 */
#include "core/sound_manager.h"
#include "items/equipment/equipment.h"
#include "items/materials/equip_mat_item.h"
#include "platform/store/store.h"
#include "platform/text/text.h"
#include "support/ground.h"
#include "support/hero_test.h"
#include "units/skills/skill_data.h"
#include "units/skills/skill_define.h"
#include "units/unit_surroundings.h"
#include "world/drops/map_drop_item.h"

using testing::ElementsAre;
using testing::Pair;

namespace {

// With Zhao Yun, whose basic attack has a damage rune, a passive dodge rune and a gauge rune.
struct SkillTrainingTest : HeroTest {
    SkillData& skill(int slot) { return *hero().GetSkillList().at(slot); }
    SkillState& stored(int slot) { return hero()._charState._skill_states.at(slot); }

    // The record has to be in place before InitSkill, which copies it into the live skill. At
    // level 70 the hero has 69 points, so points don't limit the tests that use this.
    void Train(int slot, SkillState state) {
        hero()._charState._level = 70;
        stored(slot) = state;
        hero().InitSkill();
    }
};

TEST_F(SkillTrainingTest, PointsBuyLevelsThatOpenRunesAndSurviveARestart) {
    int team_rebuilds = 0;
    UnitSurroundings::Instance()->team_skills_changed.Connect([&] { ++team_rebuilds; });
    hero()._charState._level = 5;
    // A hero has one point less than his level, here 4. The steps up to level 4 cost 1 each and
    // leave 1 point, and the next step costs 2, so the loop ends there.
    while (hero().UpgradeSkill(skill(0))) {
    }
    EXPECT_EQ(stored(0), (SkillState{4, 0, -1, -1}));
    EXPECT_EQ(hero()._charState.GetSkillPoint(), 1);
    EXPECT_EQ(last_tip(), text::Get("tip_no_skillpoint"));
    EXPECT_EQ(team_rebuilds, 3);
    const size_t tips = _tips.size();
    EXPECT_FALSE(hero().CanUpgradeSkill(skill(0), false));
    EXPECT_EQ(_tips.size(), tips) << "no tip unless asked";

    hero()._charState._level = 20;
    // The attributes are worked out before the training to give a baseline. Nothing resets them by
    // hand afterwards, so the higher dodge shows that the upgrades themselves bring an opened
    // passive rune into effect.
    hero().ResetAttribute();
    const float dodge = hero()._charAttribute.Dodge();
    while (hero().UpgradeSkill(skill(0))) {
    }
    // Level 10 takes 18 of the 19 points: three steps at 1, three at 2 and three at 3.
    EXPECT_EQ(hero()._charState.GetSkillPoint(), 1);
    EXPECT_EQ(last_tip(), text::Get("tip_max_level"));
    EXPECT_GT(hero()._charAttribute.Dodge(), dodge);

    Restart();
    EXPECT_EQ(stored(0), (SkillState{10, 0, 0, 0}));
    EXPECT_EQ(hero().GetPassiveValue(eSkillRuneType::PassiveAddDodge), 6);
    EXPECT_EQ(hero().GetStaticSkill()[0]._level, 1);
}

TEST_F(SkillTrainingTest, ALevelOpensTheRuneOfThatLevelAndLeavesTheOthers) {
    // Runes open at skill levels 4, 7 and 10, going from locked at -1 to 0. Runes already raised
    // keep their level, and the step to 5 leaves an open rune at 1 as it was.
    for (const auto& [before, after] : {std::pair{SkillState{3, -1, -1, -1}, SkillState{4, 0, -1, -1}},
                                        {SkillState{6, 2, -1, -1}, SkillState{7, 2, 0, -1}},
                                        {SkillState{9, 2, 3, -1}, SkillState{10, 2, 3, 0}},
                                        {SkillState{4, 1, -1, -1}, SkillState{5, 1, -1, -1}},
                                        // a record that calls an open rune locked has it opened by the next level
                                        {SkillState{5, -1, -1, -1}, SkillState{6, 0, -1, -1}}}) {
        Train(1, before);
        ASSERT_TRUE(hero().UpgradeSkill(skill(1)));
        EXPECT_EQ(stored(1), after) << before._level;
    }
}

TEST_F(SkillTrainingTest, ASkillRisesBelowTheCapWhenThePointsCoverItsStep) {
    // A step costs 1 point below level 4, 2 from level 4 and 3 from level 7. At level 7 a skill
    // has used 3 + 6 = 9 points, so a hero at 12 has 2 of his 11 left and is refused, while one at
    // 13 has the 3 needed.
    const struct {
        std::vector<int> levels;  // of the first skills, the others at 1
        int hero_level, cap;
        bool allowed;
        const char* tip;
    } cases[] = {
        {{1}, 1, 10, false, "tip_no_skillpoint"},    {{1}, 2, 10, true, nullptr},
        {{4}, 5, 10, false, "tip_no_skillpoint"},    {{4}, 6, 10, true, nullptr},
        {{7}, 12, 10, false, "tip_no_skillpoint"},   {{7}, 13, 10, true, nullptr},
        {{4, 4}, 8, 10, false, "tip_no_skillpoint"},  // the other skill's points are spent too
        {{10}, 1, 10, false, "tip_max_level"},        // the cap is asked first, however short the points
        {{5}, 50, 5, false, "tip_max_level"},        {{4}, 50, 5, true, nullptr},
    };
    for (const auto& [levels, hero_level, cap, allowed, tip] : cases) {
        // All skills go back to untrained for each row, because points spent on another skill
        // count as well and would carry over from the row before.
        std::ranges::fill(hero()._charState._skill_states, SkillState::Untrained());
        for (int slot = 0; slot < std::ssize(levels); ++slot) stored(slot) = {levels[slot], -1, -1, -1};
        hero()._charState._level = hero_level;
        data()._max_Skill_Level = cap;
        hero().InitSkill();
        const std::string row = "skill at " + std::to_string(levels[0]) + ", hero at " + std::to_string(hero_level);
        _tips.clear();
        EXPECT_EQ(hero().CanUpgradeSkill(skill(0), true), allowed) << row;
        EXPECT_EQ(_tips, tip ? std::vector{text::Get(tip)} : std::vector<std::string>{}) << row;
        EXPECT_EQ(hero().CanUpgradeSkill(skill(0), false), allowed) << row;
        EXPECT_EQ(_tips.size(), tip ? 1u : 0u) << row << ": no tip unless asked";
        if (allowed) continue;

        // A refused upgrade changes and saves nothing.
        const SkillState before = stored(0);
        const int version = data().GetSaveVersion(), marks = hero()._charState._save_v;
        EXPECT_FALSE(hero().UpgradeSkill(skill(0))) << row;
        EXPECT_EQ(stored(0), before) << row;
        EXPECT_EQ(skill(0).GetLevel(), levels[0]) << row;
        EXPECT_EQ(data().GetSaveVersion(), version) << row;
        EXPECT_EQ(hero()._charState._save_v, marks) << row;
    }
}

TEST_F(SkillTrainingTest, AnUpgradeIsSavedAndHeardBeforeTheTeamIsRebuilt) {
    std::vector<std::string> events;
    SoundManager::SoundAsked().Connect(*this, [&](const std::string& name) { events.push_back(name); });
    UnitSurroundings::Instance()->team_skills_changed.Connect([&] { events.push_back("team"); });
    Train(0, {3, -1, -1, -1});
    const int version = data().GetSaveVersion();
    store::Set("hero0_state", "");
    store::Set("hero0_level", "");
    ASSERT_TRUE(hero().UpgradeSkill(skill(0)));
    EXPECT_NE(store::Get<std::string>("hero0_state"), "");
    EXPECT_NE(store::Get<std::string>("hero0_level"), "");
    EXPECT_EQ(data().GetSaveVersion(), version + 1);
    ASSERT_TRUE(hero().UpgradeSkillRuneLv(skill(0), 0));
    EXPECT_EQ(data().GetSaveVersion(), version + 2);
    EXPECT_THAT(events, ElementsAre("HeroLvUp", "team", "HeroGetExp", "team"));
    events.clear();
    hero().ResetSkillPoint();
    EXPECT_THAT(events, ElementsAre("team", "tip"));

    // A hero outside the team leaves the map's team alone.
    data().UnlockHero(1, 20);
    events.clear();
    ASSERT_TRUE(hero(1).UpgradeSkill(*hero(1).GetSkillList().at(0)));
    EXPECT_THAT(events, ElementsAre("HeroLvUp"));
}

TEST_F(SkillTrainingTest, ARuneRisesOnceItsSkillHasOpenedIt) {
    for (const auto& [state, rune, allowed] : {std::tuple{SkillState{6, 2, -1, -1}, 1, false},
                                               {SkillState{7, 2, 5, -1}, 1, false},
                                               {SkillState{7, 2, 4, -1}, 1, true},
                                               {SkillState{10, 2, 2, 2}, 3, false}}) {
        Train(0, state);
        EXPECT_EQ(hero().CanUpgradeRuneSkill(&skill(0), rune), allowed) << state._level;
    }
    EXPECT_FALSE(hero().CanUpgradeRuneSkill(nullptr, 0));
}

TEST_F(SkillTrainingTest, OnlyAnOpenRuneRisesAndOnlyToFive) {
    // The record calls the first rune locked although the level has opened it; every payment still buys a level.
    Train(0, {6, -1, -1, -1});
    int bought = 0;
    while (hero().UpgradeSkillRuneLv(skill(0), 0)) ++bought;
    // The rune counts as 0 here and not as -1, so five payments reach level 5; from -1 a sixth
    // would be needed.
    EXPECT_EQ(bought, 5);
    // Rune 0 is at its top, runes 1 and 2 are still closed at skill level 6, and -1 and 3 are
    // outside the range.
    for (const int rune : {-1, 1, 2, 3}) EXPECT_FALSE(hero().UpgradeSkillRuneLv(skill(0), rune)) << rune;
    EXPECT_TRUE(_tips.empty()) << "a refused rune says nothing";
    EXPECT_FALSE(hero().CanUpgradeRuneSkill(nullptr, 0));
    Restart();
    EXPECT_EQ(stored(0), (SkillState{6, 5, -1, -1}));
}

TEST_F(SkillTrainingTest, AnUpgradedSkillKeepsItsOwnerAndSoItsDiscount) {
    Train(1, {3, -1, -1, -1});
    ASSERT_TRUE(hero().UpgradeSkill(skill(1)));
    EXPECT_EQ(skill(1)._owner, &hero());
    ASSERT_TRUE(hero().UpgradeSkillRuneLv(skill(1), 0));
    // The discount is found through the skill's owner, so a skill that lost its owner in an
    // upgrade would ask the full price. At 50 percent the cost is half of _mana_cost.
    hero()._charAttribute._reduce_mp_cost = 50;
    EXPECT_EQ(skill(1).GetManaCost(), skill(1)._mana_cost / 2);
}

TEST_F(SkillTrainingTest, AResetRefundsWhatTheRunesCost) {
    std::vector<std::pair<eEquipMatItemType, int>> refunds;
    UnitSurroundings::Instance()->item_refunded.Connect([&](std::shared_ptr<ItemBase> item, float, bool) {
        const auto& material = dynamic_cast<EquipMatItem&>(*item);
        refunds.emplace_back(material._type, material._count);
    });
    Train(0, {10, 3, 5, 0});
    hero().ResetSkillPoint();
    // A rune at 3 gives back 6, which is 1 + 2 + 3, and one at 5 gives back 15, or 1 + 2 + 3 + 4 +
    // 5. The rune at 0 gives no refund.
    EXPECT_THAT(refunds, ElementsAre(Pair(eEquipMatItemType::SkillRune_YeHuo, 6),
                                     Pair(eEquipMatItemType::SkillRune_MianBing, 15)));
    EXPECT_TRUE(hero().GetPassiveList().empty());
    EXPECT_EQ(last_tip(), text::Format("tip_hero_reset_skill", hero().GetName()));
    Restart();
    EXPECT_EQ(stored(0), SkillState::Untrained());
    EXPECT_EQ(hero()._charState.GetSkillPoint(), 69);
}

TEST_F(SkillTrainingTest, EachRefundFallsATenthOfASecondLaterWithItsSound) {
    int drop_sounds = 0;
    SoundManager::SoundAsked().Connect(*this, [&](const std::string& name) { drop_sounds += name == "DropItem"; });
    Train(0, {10, 3, 5, 0});
    hero().ResetSkillPoint();
    const auto fallen = [] {
        return std::ranges::count_if(GroundDrops(), [](MapDropItem* drop) { return drop->object().active(); });
    };
    ASSERT_EQ(GroundDrops().size(), 2u);
    RunFor(0.08f);
    EXPECT_EQ(fallen(), 0);
    EXPECT_EQ(drop_sounds, 0);
    // The two runs add up to 0.12 seconds, which passes the tenth at which both drops fall.
    RunFor(0.04f);
    EXPECT_EQ(fallen(), 2);
    EXPECT_EQ(drop_sounds, 2);
}

TEST_F(SkillTrainingTest, AnEnemyStaysAtLevelOneWithEveryPassiveAtHalfStrength) {
    // The identity has to be set before Train, as InitSkill looks at it to decide whether the
    // stored levels apply.
    hero()._charIdentity = eCharIdentity::Boss;
    Train(0, {10, 5, 5, 5});
    EXPECT_EQ(skill(0).GetLevel(), 1);
    EXPECT_EQ(skill(0).GetRuneValue(eSkillRuneType::AddDamagePercent), 0);
    EXPECT_EQ(hero().GetPassiveValue(eSkillRuneType::PassiveAddDodge), 6);
    EXPECT_EQ(hero().GetPassiveValue(eSkillRuneType::AddAttrStr), 10);
}

// The player's side takes its stored levels and draws on its open runes; an enemy stays at level 1 and draws on
// every rune, and an enemy's item does neither.
TEST_F(SkillTrainingTest, EachSideTakesItsLevelsAndTheRunesItDrawsOn) {
    using enum eCharIdentity;
    using enum eSkillRuneType;
    // Each rune holds one passive of its own kind, so the kinds in the passive list show which
    // runes were drawn on. The record {7, 3, 0, -1} opens the first two and leaves the third
    // locked.
    SkillData pattern;
    pattern._skill_runes = {{{{._type = PassiveAddDodge, ._value = 10}}},
                            {{{._type = AddAttrStr, ._value = 10}}},
                            {{{._type = AddAttrVit, ._value = 10}}}};
    hero()._skill_define = std::make_shared<SkillDefine>(SkillDefine{{pattern}});
    stored(0) = {7, 3, 0, -1};
    const SkillState trained{7, 3, 0, -1}, untrained = SkillState::Untrained();
    const std::vector<eSkillRuneType> open{PassiveAddDodge, AddAttrStr}, all{PassiveAddDodge, AddAttrStr, AddAttrVit};
    for (const auto& [identity, live, passives] : {std::tuple{Hero, trained, open},
                                                   {Player_summon, trained, open},
                                                   {Player_item, trained, open},
                                                   {Enemy, untrained, all},
                                                   {Enemy_summon, untrained, all},
                                                   {Elites, untrained, all},
                                                   {Boss, untrained, all},
                                                   {Enemy_item, untrained, std::vector<eSkillRuneType>{}}}) {
        hero()._charIdentity = identity;
        hero().InitSkill();
        ASSERT_EQ(hero().GetSkillList().size(), 1u);
        const SkillData& copy = skill(0);
        // For an enemy the live runes read as locked although their passives are in the list, so
        // the rune levels alone don't tell which passives apply.
        EXPECT_EQ((SkillState{copy.GetLevel(), copy._skill_runes[0].GetLevel(), copy._skill_runes[1].GetLevel(),
                              copy._skill_runes[2].GetLevel()}),
                  live)
            << EnumName(identity);
        EXPECT_EQ(copy._owner, &hero()) << EnumName(identity);
        std::vector<eSkillRuneType> kinds;
        for (const SkillRuneUnit& unit : hero().GetPassiveList()) kinds.push_back(unit._type);
        EXPECT_EQ(kinds, passives) << EnumName(identity);
    }
    EXPECT_EQ(stored(0), trained);
}

TEST_F(SkillTrainingTest, EverySkillAddsItsPassiveUnitsAndTheFirstOfAKindCounts) {
    const auto dodging = [](float dodge, SkillState state) {
        auto skill = std::make_shared<SkillData>();
        const SkillRuneUnit damage{._type = eSkillRuneType::AddDamagePercent, ._value = 20, ._state = eStateType::None};
        // The damage unit sits in every rune but isn't passive, so an enemy's value of 0 for it
        // shows that passives are drawn from locked runes and other units are not.
        skill->_skill_runes = {
            {{{._type = eSkillRuneType::PassiveAddDodge, ._value = dodge, ._state = eStateType::None}, damage}},
            {{damage}},
            {{damage}}};
        skill->SetLevel(state._level, state._rune0_lv, state._rune1_lv, state._rune2_lv, nullptr);
        return skill;
    };
    // A hero draws on the open runes only, an enemy on all of them at half strength.
    for (const auto& [enemy, state, dodge] : {std::tuple{true, SkillState{1, -1, -1, -1}, 5.f},
                                              {false, SkillState{3, -1, -1, -1}, 0.f},
                                              {false, SkillState{4, 0, -1, -1}, 5.f}}) {
        hero()._charIdentity = enemy ? eCharIdentity::Enemy : eCharIdentity::Hero;
        // The list is filled by hand and only InitPassive is called, since InitSkill would build
        // the skills again from the hero's definition.
        hero()._skills = {dodging(10, state)};
        hero().InitPassive();
        EXPECT_NEAR(hero().GetPassiveValue(eSkillRuneType::PassiveAddDodge), dodge, 1e-4) << state._level;
        if (enemy) {
            EXPECT_EQ(hero()._skills[0]->GetRuneValue(eSkillRuneType::AddDamagePercent), 0);
        }
    }

    hero()._charIdentity = eCharIdentity::Hero;
    // Both dodge units are in the list, but the value is the first one's 10, not 30 or the sum of
    // 40. At rune level 5 a unit counts in full, at level 0 by half, as in the 5 above.
    hero()._skills = {dodging(10, {4, 5, -1, -1}), dodging(30, {4, 5, -1, -1})};
    hero().InitPassive();
    EXPECT_EQ(std::ranges::count(hero()._passive_runes, eSkillRuneType::PassiveAddDodge, &SkillRuneUnit::_type), 2);
    EXPECT_NEAR(hero().GetPassiveValue(eSkillRuneType::PassiveAddDodge), 10, 1e-4);
    EXPECT_EQ(hero().GetPassiveValue(eSkillRuneType::PassiveAddDodge, eStateType::YunXuan), 0);
}

TEST_F(SkillTrainingTest, ATalentNeedsTheHerosLevelAndOneMasteredWayIn) {
    auto& gifts = hero()._gifts;
    // Adds talents by index until one has at least two ways in, so that mastering a single one can
    // be told from mastering all. The reference is taken after the loop because adding to the list
    // may move its elements.
    do {
        gifts.push_back({._index = static_cast<int>(gifts.size())});
    } while (gifts.back().GetUpGiftIndex().size() < 2);
    GiftData& talent = gifts.back();

    hero().UpgradeGift(talent);
    EXPECT_EQ(last_tip(), text::Format("tip_need_hero_lv", talent.UpgradeNeedLv()));
    hero()._charState._level = 1000;
    hero().UpgradeGift(talent);
    EXPECT_EQ(last_tip(), text::Get("tip_need_up_gift"));
    EXPECT_EQ(talent._level, 0);

    gifts.at(talent.GetUpGiftIndex().back())._level = GiftData::_MAX_LEVEL;
    store::Set("hero0_state", "");
    hero().UpgradeGift(talent);
    EXPECT_EQ(talent._level, 1);
    EXPECT_NE(store::Get<std::string>("hero0_state"), "") << "saved with the skills";
    // Twelve tries are more than the steps left from 1, so the last ones have to be refused and
    // leave the level at its top.
    for (int i = 0; i < 12; ++i) hero().UpgradeGift(talent);
    EXPECT_EQ(talent._level, GiftData::_MAX_LEVEL);
}

TEST_F(SkillTrainingTest, ATalentWaitsForItsLevelAndOneMasteredWayInAndStopsSilentlyAtItsTop) {
    // Talent 5 opens at hero level 20, so 19 is refused. Talent 8 has 5 and 6 as ways in: either
    // at 10 is enough, both at 9 are not. Talents 0 and 1 rise for a hero at level 1 with nothing
    // mastered, and a talent already at 10 is refused without a tip.
    const struct {
        int hero_level;
        std::vector<std::pair<int, int>> levels;  // by talent index, the others at 0
        int talent;
        bool allowed;
        std::string tip;
    } cases[] = {
        {19, {{2, 10}}, 5, false, text::Format("tip_need_hero_lv", 20)},
        {20, {{2, 10}}, 5, true, ""},
        {1, {{0, 9}}, 0, true, ""},
        {1, {{0, 10}}, 0, false, ""},
        {1, {}, 1, true, ""},
        {30, {{5, 10}, {6, 3}}, 8, true, ""},
        {30, {{5, 3}, {6, 10}}, 8, true, ""},
        {30, {{5, 9}, {6, 9}}, 8, false, text::Get("tip_need_up_gift")},
        {30, {{5, 10}, {6, 10}, {8, 10}}, 8, false, ""},
    };
    for (const auto& [hero_level, levels, talent, allowed, tip] : cases) {
        hero()._gifts.clear();
        for (int index = 0; index < 10; ++index) hero()._gifts.push_back({._index = index});
        for (const auto& [index, level] : levels) hero()._gifts[index]._level = level;
        hero()._charState._level = hero_level;
        const std::string row = "talent " + std::to_string(talent) + ", hero at " + std::to_string(hero_level);
        _tips.clear();
        EXPECT_EQ(hero().CanUpgradeGift(hero()._gifts[talent], true), allowed) << row;
        EXPECT_EQ(_tips, tip.empty() ? std::vector<std::string>{} : std::vector{tip}) << row;
        _tips.clear();
        EXPECT_EQ(hero().CanUpgradeGift(hero()._gifts[talent], false), allowed) << row;
        EXPECT_TRUE(_tips.empty()) << row << ": no tip unless asked";
    }
}

}  // namespace
