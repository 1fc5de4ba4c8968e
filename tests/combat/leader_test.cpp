/*
 * Casts leader runes in a fight and reads what they leave on the units: states, anger, mana,
 * gauges and gestures. Several tests call CastLeaderSkill directly, so the caster need not wear
 * the rune; the last one puts runes on a hero and an enemy and lets the start of the fight cast
 * them. Anger is read at once, while states, gauges and mana are read after about 0.3 s of play.
 * Many amounts are picked so that a dropped fraction, a cap or a tie shows in the result.
 */
#include "battle_test.h"
#include "combat/display/unit_hud_info_control.h"
#include "combat/states/battle_state_control.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "units/skills/skill_define.h"
#include "units/stats/global_skill_manager.h"
#include "units/unit_template.h"
#include "world/avatar/player_control.h"

using enum eSkillRuneType;
using LeaderTest = BattleTest;

namespace {

// Returns -1 for a unit without the state, so a missing state cannot be mistaken for one with an
// amount of 0.
int64_t Amount(const CharControl& unit, eStateType type) {
    const BattleStateControl* entry = unit.GetBattleUnitHud()->FindState(type);
    return entry ? entry->GetState()._value : -1;
}

// Makes a rune whose value counts as written: 40 means 40, with no scaling by the rune's level.
SkillRuneUnit Fixed(eSkillRuneType type, float value) {
    return {._type = type, ._value = value, ._grow_value_or_percent = false};
}

}  // namespace

TEST_F(LeaderTest, BattleStartEffectsTruncateTheirAmounts) {
    Begin({0, 1}, 3);
    const Units heroes = battle().GetFrontBackUnit(true, true), enemies = battle().GetFrontBackUnit(false, true);
    // front() on an empty list is undefined, so the test must stop here if either row is empty.
    ASSERT_FALSE(heroes.empty() || enemies.empty());
    // A tenth of 1505 is 150.5 and a tenth of 2005 is 200.5, so rounding up would give 151 and 201
    // where truncation gives 150 and 200.
    heroes.front()->_charAttribute.SetLife(1505);
    for (CharControl* unit : enemies) unit->_charAttribute.SetLife(2005);
    // Equal bounds take the chance out of the damage roll: 40 % of 253 is 101.2, which becomes
    // 101.
    hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 253;

    // A rune just opened is at half strength, and so is every rune of an enemy.
    battle().CastLeaderSkill(hero(), {._type = Leader_AddHuDun, ._level = 0, ._value = 20});
    battle().CastLeaderSkill(enemy(), {._type = Leader_AddHuDun, ._level = -1, ._value = 20});
    battle().CastLeaderSkill(hero(), Fixed(Leader_AddRanShaoToEnemy, 40));
    RunFor(0.3f);
    EXPECT_EQ(Amount(*heroes.front(), eStateType::HuDun), 150) << "10 % of 1505";
    for (CharControl* unit : enemies) {
        EXPECT_EQ(Amount(*unit, eStateType::HuDun), 200) << "10 % of 2005";
        EXPECT_EQ(Amount(*unit, eStateType::RanShao), 101) << "253 x 40 %";
    }

    // Clears whatever the first part of the fight left, so that the sums start from known figures:
    // 0 + 7.5 is cut to 7, and 95 + 7.5 stops at the cap of 100.
    for (CharControl* unit : battle().AllUnits()) unit->_charState._anger = 0;
    hero(1)._charState._anger = 95;
    battle().CastLeaderSkill(hero(), Fixed(Leader_MapAttackAddAnger, 7.5f));
    EXPECT_EQ(hero()._charState._anger, 7);
    EXPECT_EQ(hero(1)._charState._anger, 100);
    EXPECT_EQ(enemy()._charState._anger, 0);
}

TEST_F(LeaderTest, TheStunFallsOnTheFirstOfTheStrongest) {
    Begin({0}, 3);
    // Units 1 and 2 tie at 800, above the 500 of unit 0. Despite the rune's name the choice is
    // fixed: the highest health wins, and the earlier unit wins a tie.
    for (const auto& [index, hp] : {std::pair{0, 500}, {1, 800}, {2, 800}}) enemy(index).SetHp(hp);
    battle().CastLeaderSkill(hero(), Fixed(Leader_StunRandomEnemy, 2));
    RunFor(0.3f);
    EXPECT_FALSE(enemy(0).HaveState(eStateType::YunXuan) || enemy(2).HaveState(eStateType::YunXuan));
    EXPECT_TRUE(enemy(1).HaveState(eStateType::YunXuan));
}

TEST_F(LeaderTest, ATeamWideValueCountsOnlyWhileItsOwnerStandsInTheTeam) {
    Begin({0}, 1);
    // The store is a single shared instance that outlives this test, which is why the hero's entry
    // is cleared again at the end.
    GlobalSkillManager& store = *GlobalSkillManager::Instance();
    EXPECT_EQ(store.GetValueByKey("Exp"), 0);
    store.AddByKey("Exp", 5, &hero());
    EXPECT_EQ(store.GetValueByKey("Exp"), 5);
    store.ClearByChar(&hero());
    EXPECT_EQ(store.GetValueByKey("Exp"), 0);
    store.AddByKey("Exp", 8, &hero());
    EXPECT_EQ(store.GetValueByKey("Exp"), 8);
    // Nothing is cleared here: the value of 8 stops counting merely because its owner has fallen.
    hero().SetHp(0);
    EXPECT_EQ(store.GetValueByKey("Exp"), 0);
    store.ClearByChar(&hero());
}

TEST_F(LeaderTest, TheFirstLeaderRuneLeadsAndTheOpposingFrontRowIsTheWholeSideWhenEmpty) {
    Begin({0, 1}, 5);
    // The dodge rune comes first but is no leader rune, so it is passed over; of the two leader
    // runes the earlier one wins.
    hero()._passive_runes = {Fixed(PassiveAddDodge, 1), Fixed(Leader_AddHuDun, 1), Fixed(Leader_StunToFront, 1)};
    ASSERT_TRUE(hero().GetLeaderSkill());
    EXPECT_EQ(hero().GetLeaderSkill()->_type, Leader_AddHuDun);
    hero()._passive_runes = {Fixed(eSkillRuneType{27}, 1)};
    EXPECT_FALSE(hero().GetLeaderSkill()) << "the old map-damage kind leads nothing";

    // The numbering of enemy() does not shift when a unit is removed, so 3 and 4 still name the
    // two at the back.
    for (int i = 0; i < 3; ++i) battle().RemoveUnit(enemy(i));  // the front row leaves
    // This state wards off control: unit 4 is a target of the stun like unit 3, but gets the
    // immunity message instead of the state.
    enemy(4).AddState(eStateType::BaTi, 1, 2, 0);
    Step();
    battle().CastLeaderSkill(hero(), Fixed(Leader_StunToFront, 1.5f));
    RunFor(0.3f);
    EXPECT_TRUE(enemy(3).HaveState(eStateType::YunXuan)) << "a back-row foe, for no one stands in front";
    EXPECT_FALSE(enemy(4).HaveState(eStateType::YunXuan));
    const auto labels = enemy(4).GetBattleUnitHud()->object().GetAllBelow<Label>();
    EXPECT_TRUE(std::ranges::any_of(
        labels, [](const Label* label) { return label->text() == text::Get("tip_bati_immune_control"); }));

    // The own side's gauges and mana, and none of the other side's.
    hero(1)._charAttribute._mana = 123;
    hero(1).SetMp(0);
    battle().CastLeaderSkill(hero(), Fixed(Leader_AddActionToAll, 30));
    battle().CastLeaderSkill(hero(), Fixed(Leader_MapAttackAddMP, 20));
    RunFor(0.35f);
    EXPECT_EQ(gauge(hero()), 30);
    EXPECT_EQ(gauge(hero(1)), 30);
    EXPECT_EQ(gauge(enemy(3)), 0);
    EXPECT_EQ(hero(1)._charState._mp, 24);
    // Twenty hundredths in single precision: a point short of a fifth of 10000.
    hero(1)._charAttribute._mana = 10'000;
    // Empties the mana again, or the 24 points of the first cast would be added to the result.
    hero(1).SetMp(0);
    battle().CastLeaderSkill(hero(), Fixed(Leader_MapAttackAddMP, 20));
    RunFor(0.35f);
    EXPECT_EQ(hero(1)._charState._mp, 1999);
}

TEST_F(LeaderTest, EveryLeaderKindLeadsAndNoOtherDoes) {
    Begin({0}, 1);
    // The first twelve numbers lead. Of the rest, 32, 52, 68 and 84 each lie right beside a
    // leading number, so a range that is one too wide is caught, and 27 is the old map-damage
    // kind.
    for (const int kind : {33, 43, 44, 45, 46, 47, 48, 49, 50, 51, 69, 83, 32, 52, 68, 84, 27}) {
        hero()._passive_runes = {Fixed(eSkillRuneType{kind}, 1)};
        const bool leads = kind == 33 || (kind >= 43 && kind <= 51) || kind == 69 || kind == 83;
        EXPECT_EQ(hero().GetLeaderSkill() != nullptr, leads) << kind;
    }
}

// A kind that acts on the map or in the strike only shows the caster's gesture when the fight begins.
TEST_F(LeaderTest, AKindOfTheStrikeOrTheMapOnlyCheersAtTheStart) {
    Begin({0, 1}, 3);
    for (CharControl* unit : battle().AllUnits()) unit->_charState._anger = 0;
    for (const auto kind : {Leader_AddMapDamageCount50, Leader_AddMapAttackCritRate, Leader_AddMapAttackDamageToBack,
                            Leader_ShenXing, Leader_RunQuick}) {
        for (CharControl* caster : {&hero(), &enemy()}) {
            // Back to idle before each cast, or the gesture from the previous kind would pass for
            // a new one.
            caster->PlayAnim(ePlayerAnimState::Idle);
            battle().CastLeaderSkill(*caster, Fixed(kind, 50));
            EXPECT_EQ(caster->_battle_hero->_cur_anim_state,
                      caster == &hero() ? ePlayerAnimState::Cheer : ePlayerAnimState::Attack)
                << EnumName(kind);
        }
    }
    // Waits as long as other casts need to take effect, so that the zeros below mean nothing
    // happened and not that it was still to come.
    RunFor(0.35f);
    for (CharControl* unit : battle().AllUnits()) {
        EXPECT_EQ(
            std::tuple(unit->GetStateCount(true), unit->GetStateCount(false), gauge(*unit), unit->_charState._anger),
            std::tuple(0, 0, 0.f, 0));
    }
}

TEST_F(LeaderTest, TheLeadersRuneActsAtTheStartOfAFightButNotOfAStoryOne) {
    // Whatever the fight, the member that stands for the group on the map casts its own leader rune.
    for (const auto& [story, rune_on_shown] : {std::pair{false, true}, {false, false}, {true, true}}) {
        SetTeam({0}, 10);
        hero()._charAttribute.Add_map_attack_damage = 0;
        hero()._passive_runes = {Fixed(Leader_AddHuDun, 10)};
        EnemyGroupRecord group = MakeGroup({"skeletons/footman", "skeletons/footman"});
        // Both the template and its skills are copied before the change, because the originals are
        // held by shared pointers and an edit in place would reach their other users.
        auto stunning = std::make_shared<UnitTemplate>(*group._enemys[0]._enemy_obj);
        auto skills = std::make_shared<SkillDefine>(*stunning->_skill_define);
        const SkillRuneUnit damage{._type = AddDamagePercent, ._value = 10, ._state = eStateType::None};
        skills->_skills.front()._skill_runes = {{{Fixed(Leader_StunToFront, 2)}}, {{damage}}, {{damage}}};
        stunning->_skill_define = skills;
        // Unit 0 is the one shown on the map. With the rune on unit 1 the hero must stay free,
        // which shows that the group's other members do not cast theirs.
        group._enemys[rune_on_shown ? 0 : 1]._enemy_obj = stunning;
        group._show_index = 0;
        group._npc_event = story;
        StartBattle(std::move(group), 10);
        ASSERT_TRUE(RunUntil([] { return battle()._state == eBattleState::InBattle; }));
        // Long enough for the states to arrive and well within the 2 s of the stun.
        RunFor(0.5f);
        EXPECT_EQ(hero().HaveState(eStateType::HuDun), !story) << story;
        EXPECT_EQ(hero().HaveState(eStateType::YunXuan), rune_on_shown) << story << rune_on_shown;
        // A story fight has no strike to cut the enemies.
        for (CharControl* unit : battle()._enemy_list) {
            EXPECT_EQ(unit->GetHP() == unit->_charAttribute.Life(), story) << story;
        }
        Restart();
    }
}
