/*
 * Pins the battle's damage rules to exact numbers: the chain of multipliers, the rolls for hit,
 * block and critical, the choice of targets, shields, thorns, and what a hit or a kill sets off.
 * Some tests set attributes and ask GetFinalDamage, FindTargets or a Check function directly;
 * others send a blow through TakeDamage or a whole cast, then read life, states and floating
 * numbers. Random draws are fixed beforehand where a roll is at stake. Curses, barriers, the
 * forced critical and the clock are shared outside the units, so tests that go through several
 * cases reset what the previous case left. Raw values such as 1001 are chosen so that dropped
 * fractions show.
 */
#include <optional>
#include <set>

#include "battle_test.h"
#include "combat/display/damage_show.h"
#include "combat/display/unit_hud_info_control.h"
#include "combat/states/jie_jie_manager.h"
#include "core/test_bed.h"
#include "core/utils.h"
#include "items/equipment/suit.h"
#include "items/souls/hun_zhu.h"
#include "items/souls/mo_hun.h"
#include "platform/base/random.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "story/map_buff_manager.h"
#include "support/draws.h"
#include "world/avatar/player_control.h"

using enum eStateType;
using DamageTest = BattleTest;

TEST_F(DamageTest, APhysicalChainDropsEveryFraction) {
    Begin({0}, 1, eEnemyGroupType::Rare);
    CharAttribute &attack = hero()._charAttribute, &defence = enemy()._charAttribute;
    // The factors in order, each followed by dropping the fraction: broken armour 1.5, armour 500
    // / (500 + 225) times resistance 0.88, bonus 1.15, curse 0.85, parry 0.65, elite 1.2. The 225
    // is the armour of 300 less the 25 % that is ignored. One multiplication at the end would give
    // another result.
    attack.Ignore_Armor = 25;
    attack.AddPhysicDamagePercent = 15;
    attack._enhance_boss = 20;
    defence._armor = 300;
    defence._phy_res = 12;
    enemy().AddState(PoJia, 0, 9, 0);
    enemy().AddState(ZhaoJia, 35, 1, 0);
    MapBuffManager::Instance()->AddMapBuff(eMapBuffType::TiePi, 1, 0);
    // Broken armour 1504, armour and resistance 912, bonus 1048, curse 890, parry 578, elite 693.
    EXPECT_EQ(CharControl::GetFinalDamage(1003, hero(), enemy(), eDamageType::Physic, 1), 693);
    EXPECT_FALSE(enemy().HaveState(ZhaoJia)) << "the parry is spent at once";
    // Even a negative raw value comes out as 1, the least a hit can do.
    EXPECT_EQ(CharControl::GetFinalDamage(-5, hero(), enemy(), eDamageType::Physic, 1), 1);
}

TEST_F(DamageTest, AnElementalChainOnAHero) {
    Begin({0}, 1);
    // The enemy strikes here, so the hero's resistances and the barrier of the heroes' side come
    // into play. The factors are 1.1 for the weakness, 200 / (200 + 90) for the resistance, 1.33,
    // 0.7 because fire does less to the frozen, 0.75, 1.45 and 0.9.
    enemy()._charAttribute.Fire_damage_percent = 33;
    enemy()._charAttribute.AddDamageForDongJie = 45;
    hero()._charAttribute._fire_res = 90;
    hero()._charAttribute.ReduceAllDamage = 10;
    hero().AddState(RuoHuo, 0, 9, 0);
    hero().AddState(DongJie, 1, 9, 0);
    JieJieManager::Instance()->AddJieJie(JieJie_HanBing, 25, 9, nullptr, 0, 0);
    // Weakness 854, resistance 588, bonus 782, frozen 547, barrier 410, against the frozen 594, less overall 534.
    EXPECT_EQ(CharControl::GetFinalDamage(777, enemy(), hero(), eDamageType::Fire, 1), 534);
}

TEST_F(DamageTest, AHitPassesThroughBlockCritAndStatesInOrder) {
    Begin({0}, 1);
    CharAttribute &attack = hero()._charAttribute, &defence = enemy()._charAttribute;
    // Equal minimum and maximum take the draw out of the attack value, so the skill's 145 % of 173
    // is 250 each time.
    attack._damage_min = attack._damage_max = 173;
    attack._crit_damage = 185;
    attack.Fire_damage = 11;
    defence._armor = 100;
    defence._fire_res = 50;
    defence._block_rate = 90;
    hero()._skills = {Skill(145)};
    TestBed::Instance()->_force_crit = true;
    // Each state has its step in the chain: fear halves 277 to 138, the war cry adds 30 % for 179,
    // and the counter triples that to 537. The tempering's 44 matches a quarter of the 179 from
    // before the counter.
    hero().AddState(WeiJu, 1, 1, 0);
    hero().AddState(ZhanHou, 30, 2, 0);
    hero().AddState(CuiHuo, 25, 1, 0);
    hero().AddState(FanJi, 1, 2, 0);
    Random::Shared().Seed(1);  // under which the block holds
    CastAndWait(hero());
    // Raw 250, blocked 150, critical 277, fear 138, war cry 179, counter 537, armour 447.
    // Beside it, fire 11 and 44 from tempering, resisted to 44.
    EXPECT_EQ(Lost(enemy()), 447 + 44);
    // The war cry had two uses and keeps one. It is the single state left, so the counter is gone
    // after one cast although it too was given 2.
    EXPECT_EQ(hero().GetStateUseTime(ZhanHou), 1);
    EXPECT_EQ(hero().GetStateCount(true) + hero().GetStateCount(false), 1) << "the others are spent";
}

TEST_F(DamageTest, ACriticalHitHealsItsWholeShareOfLife) {
    Begin({0}, 1);
    hero()._charAttribute.CritAddHPPercent = 20;
    // Starting from 1000 leaves room for the whole heal, so the cap at full life cannot hide a
    // wrong amount.
    hero().SetHp(1000);
    TestBed::Instance()->_force_crit = true;
    CastAndWait(hero());
    EXPECT_EQ(hero().GetHP(), 1000 + 2000) << "a fifth of 10000, not a hair less";
}

TEST_F(DamageTest, TheGuardsTheHurtAndTheSpentManaShareTheBlow) {
    Begin({0, 1, 2, 3, 4}, 4);
    // Wind meets neither armour nor a resistance in these tests, which leaves the shares under
    // test as the only factors. The last argument is the part of the caster's mana that was there
    // before the cast.
    auto wind = [&](CharControl& caster, CharControl& target, float pre_mp_percent = 1) {
        return CharControl::GetFinalDamage(1001, caster, target, eDamageType::Wind, pre_mp_percent);
    };
    // A guard takes double, less 0.3 for each other living guard; everyone else 0.3 less for each guard.
    hero(1)._charAttribute.TakeDamageForOther = hero(2)._charAttribute.TakeDamageForOther = true;
    // Two guards stand: the one struck takes 2 - 0.3 = 1.7 times 1001, which is 1701. The others
    // take 1 - 0.6 = 0.4, which is 400.
    EXPECT_EQ(wind(enemy(), hero(1)), 1701);
    EXPECT_EQ(wind(enemy(), hero(0)), 400);
    // Writing the life directly skips what a death would set off, so the unit stays in the list as
    // a fallen one.
    hero(2)._charState._hp = 0;
    EXPECT_EQ(wind(enemy(), hero(1)), 2002) << "a fallen guard guards nobody";
    hero(2)._charState._hp = 10'000;
    hero(3)._charAttribute.TakeDamageForOther = true;
    EXPECT_EQ(wind(enemy(), hero(0)), 100) << "three guards leave a tenth";
    hero(3)._charAttribute.TakeDamageForOther = hero(4)._charAttribute.TakeDamageForOther = true;
    EXPECT_EQ(wind(enemy(), hero(0)), 1) << "four guards leave nothing";

    // Whole tenths of life lost, each worth the rune's percent, up to 90.
    enemy().SetHp(3'500);
    // At 3500 of 10000 life 65 % is lost, which counts as six whole tenths: 6 × 10 = 60 % less,
    // leaving 400. With a rune of 20 the sum would be 120, and the limit of 90 leaves 100.
    GiveRune(enemy(), eSkillRuneType::ReduceDamageByHPCut, 10);
    EXPECT_EQ(wind(hero(), enemy()), 400);
    enemy()._passive_runes.front()._value = 20;
    EXPECT_EQ(wind(hero(), enemy()), 100);
    enemy()._passive_runes.clear();

    enemy()._charAttribute.ReduceDamageWhenHaveDebuff = 10;
    // Three debuffs at 10 each take 30 %. At 40 each they would take 120 %, and the floor of 5 %
    // leaves 50.
    for (const eStateType debuff : {ShiMing, RuoLiao, ChiHuan}) enemy().AddState(debuff, 1, 9, 0);
    EXPECT_EQ(wind(hero(), enemy()), 700);
    enemy()._charAttribute.ReduceDamageWhenHaveDebuff = 40;
    EXPECT_EQ(wind(hero(), enemy()), 50) << "never below 5 %";
    // The three debuffs stay on this enemy, so the attribute has to go back to 0 for the checks
    // that follow.
    enemy()._charAttribute.ReduceDamageWhenHaveDebuff = 0;

    // Slot 4 is directly behind slot 1, where enemy(0) stands. The cover below depends on that
    // placing.
    EXPECT_EQ(enemy(3).GetTeamPos(), 4);
    GiveRune(enemy(0), eSkillRuneType::PassiveBlockBehind, 120);
    EXPECT_EQ(wind(hero(), enemy(3)), 100) << "the one in front covers at most 90 %";

    // Mana counts as it was before the skill paid.
    hero()._charAttribute.AddDamageByMPPercent = 50;
    // With 80 % of the mana there, a bonus of 50 % counts for 40 %, and 1001 becomes 1401.
    EXPECT_EQ(wind(hero(), enemy(), 0.8f), 1401);
    hero()._charAttribute.AddDamageByMPPercent = 0;
    hero()._charAttribute.AddDamageByMPLost = true;
    // With 80 % of the mana gone, the bonus for lost mana comes to 20 %.
    EXPECT_EQ(wind(hero(), enemy(), 0.2f), 1201);
    hero()._charAttribute.AddDamageByMPLost = false;

    GiveRune(enemy(3), eSkillRuneType::PassiveBlockBehind, 120);
    EXPECT_EQ(wind(hero(), enemy(0)), 1001) << "the one behind covers nobody";
    enemy(3)._passive_runes.clear();

    // The icy body of the one in front shields the one behind, while it lives.
    enemy(0)._passive_runes.clear();
    enemy(0).AddState(HanBingZhiQu, 20, 9, 0);
    Step();
    EXPECT_EQ(wind(hero(), enemy(3)), 800);
    enemy(0)._charState._hp = 0;
    EXPECT_EQ(wind(hero(), enemy(3)), 1001);
}

TEST_F(DamageTest, RollsSucceedUpToTheirChanceInclusive) {
    Begin({0}, 1);
    CharAttribute &attack = hero()._charAttribute, &defence = enemy()._charAttribute;
    attack._crit_rate = 30;
    attack.Add_Crit_rate_to_liuxue_target = 10;
    attack.AddDamageForBengJie = 1;
    enemy().AddState(LiuXue, 1, 9, 0);
    enemy().AddState(BengJie, 1, 9, 0);
    defence._block_rate = 90;
    using Roll = bool (*)(const CharControl&, const CharControl&);
    // An enemy dodges half as well: 40 % becomes 20 %, so hits land up to 80. Criticals: 30, 10 and 10 for BengJie.
    const std::tuple<Roll, float, const char*> cases[] = {
        {BattleControl::CheckValidHit, 80, "hit"},
        {BattleControl::CheckBlock, 90, "block"},
        {BattleControl::CheckCrit, 50, "critical"},
    };
    defence._dodge = 40;
    // Each roll is tried at exactly its chance, which must succeed, and at the next draw above it,
    // which must fail. Together they pin both the value and the side on which the bound falls.
    for (const auto& [roll, chance, name] : cases) {
        NextFloatDraw(0, 100, chance);
        EXPECT_TRUE(roll(hero(), enemy())) << name << " at " << chance;
        NextFloatDraw(0, 100, DrawAbove(0, 100, chance));
        EXPECT_FALSE(roll(hero(), enemy())) << name << " above " << chance;
    }

    defence._dodge = 0;
    hero().AddState(ShiMing, 1, 9, 0);
    // Blindness halves the full rate to 50, so a draw just above that misses even without any
    // dodge.
    NextFloatDraw(0, 100, DrawAbove(0, 100, 50));
    EXPECT_FALSE(BattleControl::CheckValidHit(hero(), enemy())) << "the blind hit half as often";
    attack._hit_rate = defence._block_rate = 0;
    NextFloatDraw(0, 100, 0);
    EXPECT_TRUE(BattleControl::CheckValidHit(hero(), enemy())) << "a draw of 0 lands even so";
    NextFloatDraw(0, 100, 0);
    EXPECT_TRUE(BattleControl::CheckBlock(hero(), enemy()));

    // The sheet's 90 is already at its cap. With 20 from the hawk's eye and the two bonuses of 10
    // the chance is 130, so even the highest draw succeeds; a cap applied last would let it fail.
    attack._crit_rate = 90;
    hero().AddState(YingYan, 20, 9, 0);
    NextFloatDraw(0, 100, 100);
    EXPECT_TRUE(BattleControl::CheckCrit(hero(), enemy())) << "bonuses pass the cap";
}

TEST_F(DamageTest, ShieldsAbsorbInTurnAndThornsAnswerOnlyWhatGetsThrough) {
    Begin({0}, 1);
    enemy()._charAttribute._thorns = 50;
    enemy().AddState(YuanSuHuDun, 30, 0, 0);
    enemy().AddState(HuDun, 100, 0, 0);
    auto strike = [&](int64_t damage, eDamageType type) {
        enemy().TakeDamage({.damage = damage, .damage_type = type, .damage_source = &hero(), .melee_or_range = true});
    };
    // A physical hit passes the element shield by and is taken whole by the plain one, which keeps
    // 40. Nothing got through, so the thorns stay quiet.
    strike(60, eDamageType::Physic);
    EXPECT_EQ(enemy().GetStateValue(YuanSuHuDun), 30);
    EXPECT_EQ(Lost(hero()), 0);
    // Of 90 fire the element shield takes 30 and the plain one its last 40. The remaining 20 reach
    // the enemy, and thorns of 50 % send 10 back.
    strike(90, eDamageType::Fire);
    EXPECT_EQ(enemy().GetStateCount(true), 0);
    EXPECT_EQ(Lost(enemy()), 20);
    EXPECT_EQ(Lost(hero()), 10);
}

TEST_F(DamageTest, ThePhoenixRevivesOnce) {
    Begin({0, 1}, 1);
    hero()._charState.SetMoHun(MoHun::GenerateMoHunBuType(eMoHunType::BuSiNiao));
    hero().TakeDamage({.damage = 20'000});
    EXPECT_FALSE(hero().IsDead());
    // The same deadly hit a second time finds the revival used up, and the hero leaves the list.
    hero().TakeDamage({.damage = 20'000});
    EXPECT_TRUE(hero().IsDead());
    EXPECT_EQ(battle()._hero_list.size(), 1);
}

TEST_F(DamageTest, TargetsFollowTheFormation) {
    using enum eSkillTarget;
    using enum eSkillType;
    Begin({0}, 6);
    // This enemy stands in slot 3. Its low life makes it the answer to the rule of lowest life in
    // the table.
    enemy(4).SetHp(5);
    const std::tuple<eSkillTarget, eSkillType, std::vector<int>> cases[] = {
        {EnemyFront, DamageTarget, {1}}, {EnemyFront, DamageThrough, {1, 4}},     {EnemyFront, DamageLine, {1, 0, 2}},
        {EnemyBack, DamageThrough, {3}}, {EnemyBackAll, DamageTarget, {4, 3, 5}}, {TeammateBack, Heal, {1}},
        {TeammateExceptSelf, Heal, {}},  {EnemySoldier, DamageTarget, {}},        {EnemyHPLow, DamageTarget, {3}},
    };
    // Slots 0 to 2 are the front row and 3 to 5 the back row, with slot n + 3 behind slot n. So a
    // blow through slot 1 goes on to 4, and one along the line starts with the nearest and takes
    // the rest of the row.
    for (const auto& [rule, kind, slots] : cases) {
        std::vector<int> found;
        for (CharControl* unit : battle().FindTargets(hero(), {._type = kind, ._target = rule}, SkillData(), false))
            found.push_back(unit->GetTeamPos());
        // Slots 3 and 5 are equally far.
        if (rule == EnemyBack && found == std::vector{5}) found = {3};
        EXPECT_EQ(found, slots) << EnumName(rule) << " " << EnumName(kind);
    }
}

TEST_F(DamageTest, NearestAndFarthestHaveTheirBounds) {
    using enum eSkillTarget;
    Begin({0}, 1);
    Object &caster = hero().GetBattleAction()->object(), &foe = enemy().GetBattleAction()->object();
    const Vec3 start = foe.WorldPosition();
    // Front-row distances: sideways counts four times over.
    const std::tuple<Vec3, eSkillTarget, bool> cases[] = {
        {{9'999, 0, 0}, EnemyFront, true}, {{10'000, 0, 0}, EnemyFront, false}, {{0, 0, 2'500}, EnemyFront, false},
        {{0, 0, 0}, EnemyBack, false},     {{0.5f, 0, 0}, EnemyBack, true},
    };
    for (const auto& [offset, rule, found] : cases) {
        // Moving the caster back by the offset puts the foe exactly that far away. The nearest
        // search takes distances below 10000, and 2500 sideways counts as exactly that. The
        // farthest search needs more than 0, so a foe on the very same spot is not found.
        caster.SetWorldPosition(start - offset);
        EXPECT_EQ(battle().FindTargets(hero(), {._target = rule}, SkillData(), false).size(), found ? 1 : 0)
            << EnumName(rule) << " at " << offset.x << ", " << offset.z;
    }
}

TEST_F(DamageTest, ACastWithNobodyToHitEndsNormally) {
    Begin({0}, 1);
    // The battle is marked as busy with an action before its only foe falls, so that the casts
    // below begin with nobody to hit. CastAndWait has to return all the same.
    battle()._waiting_action = battle()._casting_action = true;
    enemy().TakeDamage({.damage = 20'000});
    for (const eSkillTarget rule : {eSkillTarget::EnemyFront, eSkillTarget::EnemyFrontRandom}) {
        hero()._skills = {Skill(100, rule)};
        CastAndWait(hero());
    }
}

TEST_F(DamageTest, RepeatsAndDerivedBallsFollowABasicAttack) {
    Begin({0}, 1);
    // Two extra casts make three hits of 100. Each brings 6 anger, hence 18.
    hero()._charAttribute.AddBasicAttackCastTime = 2;
    CastAndWait(hero());
    EXPECT_EQ(Lost(enemy()), 300);
    EXPECT_EQ(hero()._charState._anger, 18);

    hero()._charAttribute.AddBasicAttackCastTime = 0;
    hero()._charAttribute.AttackCastIceBall = 1;
    CastAndWait(hero());
    // The loss adds up over both casts: 300 from before, 100 from this attack, and the rest from
    // the ball. The ball brings no anger, so only 6 are added.
    EXPECT_GT(Lost(enemy()), 400);
    EXPECT_EQ(hero()._charState._anger, 24);
}

TEST_F(DamageTest, RunesActOnTheRepetitionsOfTheFirstActionAndTeamRunesOnTheHeroes) {
    Begin({0, 1, 2}, 2);
    // Growth is set to false, so the value passed in is the one that acts, whatever the levels.
    auto rune = [](SkillData& skill, eSkillRuneType type, float value) {
        skill._level = 10;
        skill._skill_runes.push_back(
            {._units = {{._type = type, ._level = 5, ._value = value, ._grow_value_or_percent = false}}});
    };
    // A healing of nothing on the whole team, three times over, then once more by a second action.
    auto skill = Skill(0, eSkillTarget::TeammateAll);
    skill->_type = eSkillMainType::Derive;  // which gains no anger of its own
    skill->_actions.front()._type = eSkillType::Heal;
    skill->_actions.front()._cast_time = 3;
    // The second action is copied from the first before its own repetitions are cut to one, so it
    // differs in nothing else.
    skill->_actions.push_back(skill->_actions.front());
    skill->_actions.back()._cast_time = 1;
    rune(*skill, eSkillRuneType::AddAngerForTarget, 3);
    rune(*skill, eSkillRuneType::AddHPForTarget, 10);
    rune(*skill, eSkillRuneType::AddHPPercent, 5);
    rune(*skill, eSkillRuneType::AddHuDunForTeam, 20);  // a fifth of each one's own life
    hero()._skills = {skill};
    for (CharControl* unit : battle()._hero_list) {
        // A life of 12345 makes the dropped fractions visible: 10 % is 1234, 5 % is 617 and 20 %
        // is 2469. The low starting life keeps the heals clear of the cap.
        unit->_charAttribute.SetLife(12'345);
        unit->SetHp(1'000);
        unit->_charState._anger = 0;
    }
    hero(2)._charState._hp = 0;
    CastAndWait(hero());
    RunFor(1);
    EXPECT_EQ(hero(1)._charState._anger, 3) << "once, at the first repetition";
    EXPECT_EQ(hero(1).GetHP(), 1'000 + 3 * 1'234) << "each repetition of the first action, none of the second";
    // The caster is healed as a target like the others and also gets the 5 % rune, each three
    // times.
    EXPECT_EQ(hero().GetHP(), 1'000 + 3 * 1'234 + 3 * 617);
    EXPECT_EQ(hero(1).GetStateValue(HuDun), 3 * 2'469);
    // The fallen hero is still on the team, and the rune for the team has to pass over him.
    EXPECT_FALSE(hero(2).HaveState(HuDun)) << "not for the fallen";

    // An enemy's haste for its team is for its own side; the mana for the team goes to the heroes whatever the side.
    auto rally = Skill(0, eSkillTarget::Self);
    rally->_type = eSkillMainType::Derive;
    rally->_actions.front()._type = eSkillType::Heal;
    rune(*rally, eSkillRuneType::AddActionForTeam, 20);
    rune(*rally, eSkillRuneType::AddMPForTeam, 10);
    enemy()._skills = {rally};
    // A tenth of 255 is 25.5, of which 25 arrive.
    hero(1)._charAttribute._mana = 255;
    hero(1).SetMp(0);
    CastAndWait(enemy());
    RunFor(1);
    EXPECT_EQ(gauge(enemy(0)), 20);
    EXPECT_EQ(gauge(enemy(1)), 20);
    // The haste of 20 went to both enemies and to no hero.
    EXPECT_EQ(gauge(hero(1)), 0);
    EXPECT_EQ(hero(1)._charState._mp, 25);
}

TEST_F(DamageTest, EachRuleFindsItsUnitsInTheirOrder) {
    using enum eSkillTarget;
    Begin({0, 1, 2, 3, 4}, 6);
    // Turns units into their slots, so the expectations read as places in the formation. The order
    // is kept, because the order of targets is part of what is tested.
    auto slots = [](const Units& units) {
        std::vector<int> found;
        for (const CharControl* unit : units) found.push_back(unit->GetTeamPos());
        return found;
    };
    // The count is the total wanted. An action stores only the targets beyond the first, hence the
    // count - 1.
    auto find = [&](CharControl& caster, eSkillTarget rule, int count = 1, eSkillType kind = eSkillType::DamageTarget,
                    bool from_soul = false) {
        return slots(battle().FindTargets(caster, {._type = kind, ._target = rule, ._target_count_add = count - 1},
                                          SkillData(), from_soul));
    };
    // The enemies stand in slots 1, 0, 2, 4, 3, 5: the one in slot 4 is the fourth.
    EXPECT_EQ(find(enemy(3), TeammateSameRow), (std::vector{1, 4}));
    // The two rule names are easily confused: SameRow is the lane from front to back, here slots 1
    // and 4, while SameLine is the rank across, here 4, 3 and 5 in list order.
    EXPECT_EQ(find(enemy(3), TeammateSameLine), (std::vector{4, 3, 5}));
    EXPECT_EQ(find(enemy(3), TeammateSameLineExceptSelf), (std::vector{3, 5}));
    EXPECT_EQ(battle().GetForwardUnit(enemy(3)), &enemy(0));
    EXPECT_EQ(battle().GetForwardUnit(enemy(0)), nullptr) << "nobody stands before the front row";

    // Through a front foe to the one behind, though that one has fallen and is still listed.
    enemy(3)._charState._hp = 0;
    EXPECT_EQ(battle().GetForwardUnit(enemy(3)), &enemy(0));
    // The queries differ about the fallen. This one wants a living unit behind, while the blow
    // through below still takes the fallen one in slot 4.
    EXPECT_EQ(battle().GetBackwardUnit(enemy(0)), nullptr) << "a fallen unit stands behind nobody";
    EXPECT_EQ(find(hero(), EnemyFront, 1, eSkillType::DamageThrough), (std::vector{1, 4}));
    EXPECT_EQ(slots(battle().GetFrontBackUnit(false, false)), (std::vector{4, 3, 5})) << "the fallen included";
    enemy(3)._charState._hp = 10'000;

    // Two draws choose among three, then among the two that are left.
    ASSERT_TRUE(draws::Next({draws::Int(1, 0, 6), draws::Int(1, 0, 5), draws::Int(0, 0, 4)}));
    // Each chosen foe leaves the pool. From 1, 0, 2, 4, 3, 5 index 1 is slot 0; from 1, 2, 4, 3, 5
    // index 1 is slot 2; from 1, 4, 3, 5 index 0 is slot 1.
    EXPECT_EQ(find(hero(), EnemyRandom, 3), (std::vector{0, 2, 1}));

    // The lowest life comes first, and the list is left in that order.
    for (const auto& [index, hp] : {std::pair{0, 300}, {1, 100}, {2, 200}, {3, 900}, {4, 800}, {5, 700}})
        enemy(index).SetHp(hp);
    // Sorting happens in the battle's own enemy list, not in a copy. Later rules that go by list
    // order therefore see the new order, as the checks of the whole list show.
    EXPECT_EQ(find(hero(), EnemyHPLow, 2), (std::vector{0, 2}));
    EXPECT_EQ(slots(battle()._enemy_list), (std::vector{0, 2, 1, 5, 3, 4}));
    EXPECT_EQ(find(hero(), EnemyHPHigh, 1), (std::vector{4}));
    EXPECT_EQ(slots(battle()._enemy_list), (std::vector{4, 3, 5, 1, 2, 0}));

    // The nearest heroes by the order of the caster's slot, the fallen skipped and the caster last.
    constexpr std::array<std::array<int, 6>, 6> kNear = {{{1, 3, 2, 4, 5, 0},
                                                          {0, 3, 4, 2, 5, 1},
                                                          {1, 5, 0, 4, 3, 2},
                                                          {4, 0, 5, 1, 2, 3},
                                                          {3, 5, 1, 0, 2, 4},
                                                          {4, 2, 3, 1, 0, 5}}};
    CharControl* caster = &hero();
    const auto& near_order = kNear.at(caster->GetTeamPos());
    // Slots without a hero are dropped from the expected order, since the team has five heroes for
    // six places.
    std::vector<int> standing;
    for (const int slot : near_order) {
        if (battle().GetHeroByTeamPos(slot)) standing.push_back(slot);
    }
    EXPECT_EQ(find(*caster, TeammateNear, 6), standing);
    CharControl* first_near = battle().GetHeroByTeamPos(standing.front());
    first_near->_charState._hp = 0;
    // With the nearest one fallen, a request for two takes the second and third of the order
    // instead of coming back one short.
    EXPECT_EQ(find(*caster, TeammateNear, 2), (std::vector(standing.begin() + 1, standing.begin() + 3)));
    first_near->_charState._hp = 10'000;

    // A basic attack of the thousand swords hits every foe, whatever its rule; not when a soul casts it.
    hero()._suit_data.emplace_back(eSuitType::WanJianQiFa, 4);
    // Without a value above 0 the suit would do nothing and the checks below would prove nothing.
    ASSERT_GT(hero().GetSuitValue(eSuitType::WanJianQiFa), 0);
    EXPECT_EQ(find(hero(), Self).size(), 6);
    EXPECT_EQ(find(hero(), Self, 1, eSkillType::DamageTarget, true), (std::vector{hero().GetTeamPos()}));
    EXPECT_EQ(find(hero(), PreTarget).size(), 6);
    // The finds above passed a default SkillData, which counts as a basic attack. With the type
    // Mana the rule Self means the caster again.
    SkillData mana;
    mana._type = eSkillMainType::Mana;
    EXPECT_EQ(slots(battle().FindTargets(hero(), {._target = Self}, mana, false)), (std::vector{hero().GetTeamPos()}))
        << "nor for a skill other than the basic attack";
}

TEST_F(DamageTest, EachRuleChoosesFromTheFormationItIsGiven) {
    using enum eSkillTarget;
    using enum eSkillType;
    Begin({0, 1}, 6);
    // With the caster at the origin, the x and z in each row are the distances themselves.
    hero().GetBattleAction()->object().SetWorldPosition({0, 0, 0});
    struct Placed {
        // The slot decides the row and the lane: below 3 is the front, and -1 counts as front too,
        // as the row about no slot shows.
        int slot;
        float x = 0, z = 0;
        int64_t hp = 100;
    };
    // The units stand as given, in that order, on one side: the caster's foes, or its friends with the caster
    // among them at `caster`. Expected units are named by their place in that side.
    struct Row {
        // Says which rule the row is about, and is printed when the row fails.
        const char* what;
        std::vector<Placed> side;
        eSkillTarget rule;
        eSkillType kind = DamageTarget;
        std::vector<int> found;
        // The place of the caster in the side for rules about friends. -1 means that the hero
        // casts at the side as his foes.
        int caster = -1;
    };
    // Example for the first row: the foe at x 10 is 10 away, while the one at x 2 and z 3 counts
    // as 12 or more because of its sideways part. Measured plainly the second would be nearer, at
    // under 4.
    const Row rows[] = {
        {"sideways counts four times over", {{0, 10, 0}, {1, 2, 3}}, EnemyFront, DamageTarget, {0}},
        {"the first of two as near", {{0, 5, 0}, {2, 5, 0}}, EnemyFront, DamageTarget, {0}},
        {"the first of two as far", {{0, 5, 0}, {2, 5, 0}}, EnemyBack, DamageTarget, {0}},
        {"a far front row before a near back row", {{3, 0.5f, 0}, {0, 900, 0}}, EnemyFront, DamageTarget, {1}},
        {"the fallen are passed over", {{0, 1, 0, 0}, {1, 3, 0}}, EnemyFront, DamageTarget, {1}},
        {"nobody near when all have fallen", {{0, 1, 0, 0}, {1, 3, 0, 0}}, EnemyFront, DamageTarget, {}},
        {"nobody behind the back row", {{0, 0, 0, 0}, {3, 2, 0}}, EnemyFront, DamageThrough, {1}},
        {"the living rest of the row, in order",
         {{2, 1, 0, 0}, {4, 2, 0}, {0, 6, 0}, {1, 3, 0}},
         EnemyFront,
         DamageLine,
         {3, 2}},
        {"no slot stands in front, the fallen too", {{-1}, {4}, {2, 0, 0, 0}}, EnemyFrontAll, DamageTarget, {0, 2}},
        {"the back row of those", {{-1}, {4}, {2, 0, 0, 0}}, EnemyBackAll, DamageTarget, {1}},
        {"an empty front row gives the whole side", {{5}, {3, 0, 0, 0}}, EnemyFrontAll, DamageTarget, {0, 1}},
        {"all foes, the fallen too", {{0}, {1, 0, 0, 0}}, EnemyAll, DamageTarget, {0, 1}},
        {"the lowest life, the fallen first",
         {{0, 0, 0, 500}, {1, 0, 0, 0}, {2, 0, 0, 200}},
         EnemyHPLow,
         DamageTarget,
         {1}},
        {"the single hero names nobody", {{0}}, EnemySingleHero, DamageTarget, {}},
        {"the heroes among the foes name nobody", {{0}}, EnemyAllHero, DamageTarget, {}},
        {"the previous targets are not looked for", {{0}}, PreTarget, DamageTarget, {}},
        {"an unknown rule names nobody", {{0}}, eSkillTarget(999), DamageTarget, {}},
        {"the caster's row, the fallen too", {{1}, {5, 0, 0, 0}, {4}, {3}}, TeammateSameLine, Heal, {1, 2, 3}, 2},
        {"the row without the caster", {{1}, {5, 0, 0, 0}, {4}, {3}}, TeammateSameLineExceptSelf, Heal, {1, 3}, 2},
        {"the caster's lane", {{1}, {5, 0, 0, 0}, {4}, {3}}, TeammateSameRow, Heal, {0, 2}, 2},
        {"all but the caster, the fallen too", {{1}, {5, 0, 0, 0}, {4}, {3}}, TeammateExceptSelf, Heal, {0, 1, 3}, 2},
        {"the heroes among the friends name nobody", {{1}, {4}}, TeammateHero, Heal, {}, 1},
    };
    for (const Row& row : rows) {
        Units side;
        for (size_t i = 0; i < row.side.size(); ++i) {
            // The list may still be the shorter one of the previous row, yet enemy(i) has to name
            // the same unit as at the start.
            CharControl& unit = enemy(int(i));
            unit._charState._enemy_position = row.side[i].slot;
            unit._charState._hp = row.side[i].hp;
            // Choosing among random targets looks at the previewed life, so it is brought in line
            // with the life just written.
            unit.ResetPreviewHP();
            unit.GetBattleAction()->object().SetWorldPosition({row.side[i].x, 0, row.side[i].z});
            side.push_back(&unit);
        }
        // The rules read the battle's own list, so the row is installed there, in the order given.
        battle()._enemy_list = side;
        CharControl& caster = row.caster < 0 ? hero() : *side.at(row.caster);
        Units expected;
        for (const int index : row.found) expected.push_back(side.at(index));
        EXPECT_EQ(battle().FindTargets(caster, {._type = row.kind, ._target = row.rule}, SkillData(), false), expected)
            << row.what;
    }
}

TEST_F(DamageTest, RandomRulesDrawFromWhomTheyMay) {
    using enum eSkillTarget;
    Begin({0}, 3);
    for (CharControl* foe : battle()._enemy_list) foe->ResetPreviewHP();
    auto find = [&](eSkillTarget rule, int count) {
        return battle().FindTargets(hero(), {._target = rule, ._target_count_add = count - 1}, SkillData(), false);
    };
    // The order in which random targets come out is open here, so they are compared as sets.
    auto as_set = [](const Units& units) { return std::set<const CharControl*>(units.begin(), units.end()); };
    const std::set<const CharControl*> first_two = {&enemy(0), &enemy(1)};

    // Each foe once, however many are asked for.
    battle()._enemy_list = {&enemy(0), &enemy(1)};
    const Units both = find(EnemyRandom, 3);
    EXPECT_EQ(both.size(), 2);
    EXPECT_EQ(as_set(both), first_two);

    // The doomed are left for the others, and are drawn when nobody else is left.
    battle()._enemy_list = {&enemy(0), &enemy(1), &enemy(2)};
    // A previewed life of 0 marks a foe that hits already under way will kill. Two are asked for
    // and two others are there, so the doomed one must not be drawn.
    enemy(0)._preview_hp = 0;
    EXPECT_EQ(as_set(find(EnemyRandom, 2)), (std::set<const CharControl*>{&enemy(1), &enemy(2)}));
    // Now both are doomed, one by the preview and one by its real life. The rule still has to name
    // one of them rather than nobody.
    battle()._enemy_list = {&enemy(0), &enemy(1)};
    enemy(1)._charState._hp = 0;
    enemy(1).ResetPreviewHP();
    const Units doomed = find(EnemyRandom, 1);
    ASSERT_EQ(doomed.size(), 1);
    EXPECT_TRUE(first_two.contains(doomed.front()));

    // One of the front row, or of the whole side when nobody stands in front.
    enemy(0)._charState._enemy_position = 3;
    // Slots 3 and 4 are both in the back row, so the pool is the whole side. The fixed draw of 1
    // from two picks the second in the list, although that one has fallen.
    enemy(1)._charState._enemy_position = 4;
    NextIntDraw(0, 2, 1);
    EXPECT_EQ(find(EnemyFrontRandom, 1), Units{&enemy(1)});
}

TEST_F(DamageTest, TheRulesOfLeastLifeReorderTheSide) {
    using enum eSkillTarget;
    Begin({0}, 3);
    auto find = [&](CharControl& caster, eSkillTarget rule, int count) {
        return battle().FindTargets(caster, {._target = rule, ._target_count_add = count - 1}, SkillData(), false);
    };
    // The fallen have the least life of all.
    enemy(0).SetHp(500);
    enemy(1)._charState._hp = 0;
    enemy(2).SetHp(200);
    // Against foes the rule goes by points of life: 0, then 200, then 500. The whole list is
    // sorted, not just the two that were asked for.
    EXPECT_EQ(find(hero(), EnemyHPLow, 2), (Units{&enemy(1), &enemy(2)}));
    EXPECT_EQ(battle()._enemy_list, (Units{&enemy(1), &enemy(2), &enemy(0)}));

    // Among friends, by the share of each one's life.
    for (const auto& [index, hp, life] : {std::tuple{0, 50, 100}, {1, 300, 1'000}, {2, 90, 100}}) {
        // The shares are 50 %, 30 % and 90 %. By points the second enemy would come last with 300,
        // by share it comes first, so the two measures cannot be mistaken for each other.
        enemy(index)._charAttribute.SetLife(life);
        enemy(index).SetHp(hp);
    }
    // Puts the original order back, so that the change of order seen below comes from this call.
    battle()._enemy_list = {&enemy(0), &enemy(1), &enemy(2)};
    EXPECT_EQ(find(enemy(0), TeammateHPLow, 2), (Units{&enemy(1), &enemy(0)}));
    EXPECT_EQ(battle()._enemy_list, (Units{&enemy(1), &enemy(0), &enemy(2)}));
}

TEST_F(DamageTest, TheFormationQueriesFindTheLivingNeighbourAndTheFirstInASlot) {
    Begin({0}, 4);
    for (const auto& [index, slot] : {std::pair{0, 1}, {1, 4}, {2, 2}, {3, 5}})
        enemy(index)._charState._enemy_position = slot;
    // Lanes 1-4 and 2-5 are now filled, with the front of the second one fallen.
    enemy(2)._charState._hp = 0;
    EXPECT_EQ(battle().GetForwardUnit(enemy(1)), &enemy(0));
    EXPECT_EQ(battle().GetForwardUnit(enemy(3)), nullptr) << "the one in front has fallen";
    EXPECT_EQ(battle().GetBackwardUnit(enemy(0)), &enemy(1));
    EXPECT_EQ(battle().GetBackwardUnit(enemy(2)), &enemy(3)) << "whether or not the one in front stands";

    // The first in the slot, fallen or not.
    enemy(0)._charState._enemy_position = 2;
    // Enemies are put into the hero list on purpose, because the lookup goes by that list and the
    // slot. Two of them share slot 2, and the one listed first is returned although it has fallen.
    // The unit in slot 5 is not in the list, so nothing is found there.
    battle()._hero_list = {&enemy(2), &enemy(0), &enemy(1)};
    EXPECT_EQ(battle().GetHeroByTeamPos(2), &enemy(2));
    EXPECT_EQ(battle().GetHeroByTeamPos(5), nullptr);
}

namespace {

// A soul of the fifth star holding a fire gem of the fifth star, worth 30 against bosses.
std::shared_ptr<MoHun> FireGemSoul() {
    // The gem belongs to fire and is worth its 30 only to a hit of that kind. The rows about fire
    // and wind against a boss differ by exactly this.
    const auto soul = MoHun::GenerateMoHunBuType(eMoHunType::KuLou);
    soul->_star = 5;
    soul->_hunzhu_info = HunZhu::GetHunZhuInfo(eEquipMatItemType::HunZhu7, 5);
    return soul;
}

}  // namespace

TEST_F(DamageTest, EachKindMeetsItsOwnDefenceAndTheCommonStepsCountBothLists) {
    using enum eDamageType;
    Begin({0, 1}, 3, eEnemyGroupType::Boss);
    // One case: the kind and raw value of the hit, what to set on the two units beforehand, and
    // the damage that must come out.
    struct Row {
        const char* what;
        eDamageType kind;
        int64_t raw;
        std::function<void(CharControl& hero, CharControl& foe)> set_up;
        int64_t dealt;
    };
    // The figures follow one pattern. Armour lets 50 × level / (50 × level + armour) through, with
    // the caster's level: 500 armour leaves half at level 10, and 1000 / 1500 at level 20, which
    // is 666. Elemental resistance uses 20 × level instead, so 100 leaves half at level 5.
    const Row rows[] = {
        {"armour against the caster's level", Physic, 1000,
         [](CharControl&, CharControl& foe) { foe._charAttribute._armor = 500; }, 500},
        {"piercing past all of it", Physic, 1000,
         [](CharControl& hero, CharControl& foe) {
             // Piercing of 150 % stops at the whole armour. If it went on, the armour would turn
             // negative and raise the damage above 1000.
             foe._charAttribute._armor = 500;
             hero._charAttribute.Ignore_Armor = 150;
         },
         1000},
        {"resistance keeps a tenth at most", Physic, 1234,
         [](CharControl&, CharControl& foe) { foe._charAttribute._phy_res = 90; }, 123},
        {"broken and cracked armour", Physic, 1001,
         [](CharControl&, CharControl& foe) {
             // Each of the two states gives 50 % and the two add up, so 1001 doubles to 2002.
             // Multiplied they would give 2252.
             foe.AddState(eStateType::PoJia, 0, 9, 0);
             foe.AddState(eStateType::BengJie, 0, 9, 0);
         },
         2002},
        {"cracked against lightning", Lighting, 1001,
         [](CharControl&, CharControl& foe) { foe.AddState(eStateType::BengJie, 0, 9, 0); }, 1501},
        {"fire resistance at level 5, then weakness", Fire, 1000,
         [](CharControl& hero, CharControl& foe) {
             hero._charState._level = 5;
             foe._charAttribute._fire_res = 100;
             foe.AddState(eStateType::RuoHuo, 0, 9, 0);
         },
         550},
        {"fire against a boss of the mind", Fire, 2000,
         [](CharControl& hero, CharControl& foe) {
             // Resistance 50 at level 10 leaves 1600, the fire bonus makes it 2000 and the bonus
             // against bosses 2400. The suit on the target accounts for the remaining half.
             foe._charAttribute._fire_res = 50;
             hero._charAttribute.Fire_damage_percent = 25;
             hero._charAttribute._enhance_boss = 20;
             foe._suit_data.emplace_back(eSuitType::UltraInt, 4);
         },
         1200},
        {"the magic ward spares the physical", Physic, 1001,
         [](CharControl&, CharControl& foe) { GiveRune(foe, eSkillRuneType::ReduceMagicDamage, 30); }, 1001},
        {"the magic ward", Wind, 1001,
         [](CharControl&, CharControl& foe) { GiveRune(foe, eSkillRuneType::ReduceMagicDamage, 30); }, 700},
        // Two heroes against three enemies: each of these counts whatever side the units are on.
        {"the outnumbered caster strikes harder", Wind, 1001,
         [](CharControl& hero, CharControl&) { hero._charAttribute.AddDamageIfEnemyMore = 10; }, 1101},
        {"the outnumbered target takes less", Wind, 1001,
         [](CharControl&, CharControl& foe) { foe._charAttribute.ReduceTakeDamageIfEnemyMore = 20; }, 800},
        {"for each of the enemies", Wind, 1001,
         [](CharControl& hero, CharControl&) { hero._charAttribute.AddDamageForEnemyCount = 10; }, 1301},
        {"piercing takes its share of the armour", Physic, 1000,
         [](CharControl& hero, CharControl& foe) {
             foe._charAttribute._armor = 1000;
             hero._charAttribute.Ignore_Armor = 50;
         },
         500},
        {"armour guards less against a higher level", Physic, 1000,
         [](CharControl& hero, CharControl& foe) {
             foe._charAttribute._armor = 500;
             hero._charState._level = 20;
         },
         666},
        {"resistance past its cap", Physic, 1234,
         [](CharControl&, CharControl& foe) { foe._charAttribute._phy_res = 95; }, 123},
        {"armour and resistance drop one fraction between them", Physic, 1007,
         [](CharControl&, CharControl& foe) {
             // A quarter gets past the armour and 70 % of that past the resistance: 1007 × 0.175 =
             // 176.2. If the fraction were dropped in between, 251 × 0.7 would give 175.
             foe._charAttribute._armor = 1500;
             foe._charAttribute._phy_res = 30;
         },
         176},
        {"broken armour is nothing to lightning", Lighting, 1001,
         [](CharControl&, CharControl& foe) { foe.AddState(eStateType::PoJia, 0, 9, 0); }, 1001},
        {"the desperate strike harder at full life too", Physic, 1000,
         [](CharControl& hero, CharControl&) {
             // The two bonuses multiply, 1.5 × 1.5, and the first one counts here although the
             // caster has lost no life.
             hero._charAttribute.AddDamageWhenHPLowHalf = 50;
             hero._charAttribute.AddPhysicDamagePercent = 50;
         },
         2250},
        {"half of the life lost", Physic, 1000,
         [](CharControl& hero, CharControl&) {
             // Half the life is lost, and half of that share is the bonus: 25 %.
             hero.SetHp(5'000);
             hero._charAttribute.AddPhysicDamageByHPLost = 1;
         },
         1250},
        {"physical bonuses leave fire alone", Fire, 1000,
         [](CharControl& hero, CharControl&) {
             hero.SetHp(5'000);
             hero._charAttribute.AddDamageWhenHPLowHalf = 50;
             hero._charAttribute.AddPhysicDamageByHPLost = 1;
             hero._charAttribute.AddPhysicDamagePercent = 50;
         },
         1000},
        {"fire resisted, then the caster's bonus, then the enemies' ward", Fire, 1001,
         [](CharControl& hero, CharControl& foe) {
             // 1001 is halved to 500, raised by a quarter to 625 and cut by 15 % to 531.
             hero._charState._level = 5;
             foe._charAttribute._fire_res = 100;
             hero._charAttribute.Fire_damage_percent = 25;
             MapBuffManager::Instance()->AddMapBuff(eMapBuffType::FangHuo, 1, -1);  // 15 %
         },
         531},
        {"the magic ward against poison", Poison, 1000,
         [](CharControl&, CharControl& foe) { GiveRune(foe, eSkillRuneType::ReduceMagicDamage, 20); }, 800},
        {"the magic ward against a hit of no kind", None, 1000,
         [](CharControl&, CharControl& foe) { GiveRune(foe, eSkillRuneType::ReduceMagicDamage, 20); }, 800},
        {"the magic ward at most 90", Wind, 1005,
         [](CharControl&, CharControl& foe) { GiveRune(foe, eSkillRuneType::ReduceMagicDamage, 95); }, 100},
        {"buffs are no debuffs", Wind, 1010,
         [](CharControl&, CharControl& foe) {
             // Both states are helpful ones. If they counted, 60 % would be taken off and 404
             // would be left.
             foe._charAttribute.ReduceDamageWhenHaveDebuff = 30;
             foe.AddState(eStateType::YingYan, 10, 2, 0);
             foe.AddState(eStateType::JiLi, 10, 2, 0);
         },
         1010},
        {"frozen against dark", Dark, 1001,
         [](CharControl&, CharControl& foe) { foe.AddState(eStateType::DongJie, 1, 9, 0); }, 700},
        {"frozen against lightning", Lighting, 1001,
         [](CharControl&, CharControl& foe) { foe.AddState(eStateType::DongJie, 1, 9, 0); }, 700},
        {"frozen against cold", Cold, 1001,
         [](CharControl&, CharControl& foe) { foe.AddState(eStateType::DongJie, 1, 9, 0); }, 1001},
        {"frozen against a blow", Physic, 1001,
         [](CharControl&, CharControl& foe) { foe.AddState(eStateType::DongJie, 1, 9, 0); }, 1001},
        {"weaknesses add up before they multiply", Wind, 1001,
         [](CharControl& hero, CharControl& foe) {
             // The target bleeds and burns but is not poisoned, so 20 and 30 add up to 50 %.
             // Multiplied one after the other they would give 1561, and with the poison bonus
             // 1901.
             hero._charAttribute.Add_damage_to_liuxue_target = 20;
             hero._charAttribute.Add_damage_to_fire_target = 30;
             hero._charAttribute.Add_damage_to_poison_target = 40;
             foe.AddState(eStateType::LiuXue, 1, 9, 0);
             foe.AddState(eStateType::RanShao, 1, 9, 0);
         },
         1501},
        {"a boss takes the soul gem of the hit's kind", Fire, 1000,
         [](CharControl& hero, CharControl&) {
             // The attribute and the gem add up to 60 % before they are applied.
             hero._charAttribute._enhance_boss = 30;
             hero._charState.SetMoHun(FireGemSoul());  // 30 more
         },
         1600},
        {"wind has no soul gem", Wind, 1001,
         [](CharControl& hero, CharControl&) {
             hero._charAttribute._enhance_boss = 30;
             hero._charState.SetMoHun(FireGemSoul());
         },
         1301},
        {"the bonus against bosses at most 90", Wind, 1001,
         [](CharControl& hero, CharControl&) { hero._charAttribute._enhance_boss = 95; }, 1901},
        {"only bosses and elites", Fire, 1000,
         [](CharControl& hero, CharControl& foe) {
             // The same caster as in the fire row against a boss, but the target is a plain enemy,
             // so neither bonus counts.
             hero._charAttribute._enhance_boss = 30;
             hero._charState.SetMoHun(FireGemSoul());
             foe.SetEnemyIdentity(eCharIdentity::Enemy);
         },
         1000},
        {"a float keeps 24 bits", Wind, 123'456'789, [](CharControl&, CharControl&) {}, 123'456'792},
        {"nothing still hurts", Wind, 0, [](CharControl&, CharControl&) {}, 1},
    };
    // The expected 1600 is built on this value, so a change in the gem table is reported here and
    // not as an error in the chain.
    ASSERT_EQ(HunZhu::GetHunZhuValue(eEquipMatItemType::HunZhu7, 5), 30);
    const auto soul = hero()._charState.GetMoHun();
    for (const Row& row : rows) {
        // The rows run on the same two units, so whatever a row may have set is undone first:
        // attributes, suits, soul, identity, curses and level. A new row that touches anything
        // else has to be matched by a reset here.
        for (CharControl* unit : battle().AllUnits()) {
            Blank(*unit);
            unit->_suit_data.clear();
        }
        hero()._charState.SetMoHun(soul);
        enemy().SetEnemyIdentity(eCharIdentity::Boss);
        MapBuffManager::Instance()->RemoveAllBuff();
        hero()._charState._level = 10;
        row.set_up(hero(), enemy());
        Step();
        EXPECT_EQ(CharControl::GetFinalDamage(row.raw, hero(), enemy(), row.kind, 1), row.dealt) << row.what;
    }
    ASSERT_TRUE(enemy().isElite());
}

TEST_F(DamageTest, BarriersGuardsAndSlownessShieldTheHeroesSideAloneWhileTheListsCountWhateverTheSide) {
    using enum eDamageType;
    Begin({0, 1}, 3);
    struct Row {
        const char* what;
        bool at_hero;  // the enemy strikes the hero; else the hero strikes the enemy
        eDamageType kind;
        int64_t raw;
        std::function<void(CharControl& hero, CharControl& foe)> set_up;
        int64_t dealt;
    };
    // The strength and the guard against blows are separate arguments. The strength of 30 stays
    // the same, so the rows about blows show that only the second one counts for them.
    auto ice_barrier = [](float physical_cut) {
        JieJieManager::Instance()->AddJieJie(JieJie_HanBing, 30, 9, nullptr, physical_cut, 0);
    };
    const Row rows[] = {
        {"the ice barrier against fire", true, Fire, 1001, [&](CharControl&, CharControl&) { ice_barrier(0); }, 700},
        {"the ice barrier's strength is not its guard against blows", true, Physic, 1001,
         [&](CharControl&, CharControl&) { ice_barrier(0); }, 1001},
        {"the ice barrier's guard against blows", true, Physic, 1001,
         [&](CharControl&, CharControl&) { ice_barrier(50); }, 500},
        {"the ice barrier does not guard enemies", false, Fire, 1001,
         [&](CharControl&, CharControl&) { ice_barrier(50); }, 1001},
        {"the slowed hero takes half", true, Wind, 1001,
         [](CharControl& hero, CharControl&) { hero._charAttribute.ReduceTakeDamageBySpeedDown = true; }, 500},
        {"not a slowed enemy", false, Wind, 1001,
         [](CharControl&, CharControl& foe) { foe._charAttribute.ReduceTakeDamageBySpeedDown = true; }, 1001},
        {"an enemy that guards takes no more", false, Wind, 1000,
         [](CharControl&, CharControl& foe) { foe._charAttribute.TakeDamageForOther = true; }, 1000},
        {"the fire ward of the map guards enemies only", true, Fire, 1001,
         [](CharControl& hero, CharControl& foe) {
             // This is the 625 from the fire case of the test before. With the map's 15 % applied
             // as well it would be 531, so the result shows that the curse leaves hits on heroes
             // alone.
             foe._charState._level = 5;
             foe._charAttribute.Fire_damage_percent = 25;
             hero._charAttribute._fire_res = 100;
             MapBuffManager::Instance()->AddMapBuff(eMapBuffType::FangHuo, 1, -1);
         },
         625},
        {"an outnumbering enemy strikes harder too", true, Wind, 1001,
         [](CharControl&, CharControl& foe) { foe._charAttribute.AddDamageIfEnemyMore = 20; }, 1201},
    };
    for (const Row& row : rows) {
        for (CharControl* unit : battle().AllUnits()) {
            Blank(*unit);
            unit->_charState._level = 10;
        }
        // Barriers and curses belong to their managers, not to the units, so blanking the units
        // does not remove them.
        JieJieManager::Instance()->ClearAllJieJie();
        MapBuffManager::Instance()->RemoveAllBuff();
        row.set_up(hero(), enemy());
        Step();
        EXPECT_EQ(row.at_hero ? CharControl::GetFinalDamage(row.raw, enemy(), hero(), row.kind, 1)
                              : CharControl::GetFinalDamage(row.raw, hero(), enemy(), row.kind, 1),
                  row.dealt)
            << row.what;
    }
}

TEST_F(DamageTest, EvenSidesOutnumberNobody) {
    Begin({0, 1, 2}, 3);
    hero()._charAttribute.AddDamageIfEnemyMore = 20;
    enemy()._charAttribute.ReduceTakeDamageIfEnemyMore = 20;
    // Three against three. If even sides counted as outnumbered, 1001 would come out as 960.
    EXPECT_EQ(CharControl::GetFinalDamage(1001, hero(), enemy(), eDamageType::Wind, 1), 1001);
}

TEST_F(DamageTest, AParryLosesAUseOnEveryHitThatItSoftens) {
    Begin({0}, 1);
    auto wind = [&](int64_t raw) { return CharControl::GetFinalDamage(raw, hero(), enemy(), eDamageType::Wind, 1); };
    enemy().AddState(ZhaoJia, 30, 2, 0);
    Step();
    // 30 % less leaves 700, and one of the two uses is gone.
    EXPECT_EQ(wind(1001), 700);
    EXPECT_EQ(enemy().GetStateUseTime(ZhaoJia), 1);
    enemy().RemoveAllState();
    enemy().AddState(ZhaoJia, 50, 1, 0);
    Step();
    // Half of 1 drops to 0 and is raised to the least damage of 1. The parry looks useless on such
    // a hit, yet it pays its use.
    EXPECT_EQ(wind(1), 1);
    Step();
    EXPECT_FALSE(enemy().HaveState(ZhaoJia)) << "spent on a hit that came to nothing";
    enemy().AddState(ZhaoJia, 0.5f, 2, 0);
    Step();
    // A strength below 1 counts as none. Taken as half a percent it would have made 995.
    EXPECT_EQ(wind(1001), 1001);
    EXPECT_EQ(enemy().GetStateUseTime(ZhaoJia), 2) << "a parry of nothing is not spent";
}

TEST_F(DamageTest, TheHelplessAreHitWithoutADrawAndDodgeIsHalvedForEnemiesAndCapped) {
    using enum eStateType;
    Begin({0, 1}, 1);
    for (const eStateType held : {DongJie, MeiHuo}) {
        enemy().RemoveAllState();
        enemy().AddState(held, 0, 9, 0);
        Step();
        enemy()._charAttribute._dodge = 90;
        // Comparing the generator's state before and after proves that no number was drawn. That
        // matters because an extra draw would shift each later roll.
        const Random::State before = Random::Shared().state();
        EXPECT_TRUE(BattleControl::CheckValidHit(hero(), enemy())) << EnumName(held);
        EXPECT_EQ(Random::Shared().state(), before) << EnumName(held) << " drew";
    }
    enemy().RemoveAllState();
    // Full piercing hits before blindness or dodge are looked at.
    hero().AddState(ShiMing, 1, 9, 0);
    enemy().AddState(CanYing, 0, 9, 0);
    Step();
    hero()._charAttribute._hit_rate = 10;
    // The attacker is blind with a rate of 10 and the target is blurred, so a hit that needs no
    // draw can come from the piercing alone. 150 must act like 100.
    for (const float piercing : {100.f, 150.f}) {
        hero()._charAttribute.IgnoreDodge = piercing;
        const Random::State before = Random::Shared().state();
        EXPECT_TRUE(BattleControl::CheckValidHit(hero(), enemy())) << piercing;
        EXPECT_EQ(Random::Shared().state(), before) << piercing << " drew";
    }
    hero()._charAttribute.IgnoreDodge = 0;
    hero()._charAttribute._hit_rate = 100;
    hero().RemoveAllState();
    enemy().RemoveAllState();
    Step();
    // the dodging unit and its dodge, a blur on it, the attacker's piercing; the highest draw that still hits. An
    // enemy's dodge is halved before the blur adds its half, and the sum capped before the piercing.
    const std::tuple<CharControl*, float, bool, float, float> cases[] = {
        {&enemy(), 90, false, 0, 55}, {&enemy(), 90, true, 0, 10},   {&hero(1), 90, false, 0, 10},
        {&hero(1), 90, true, 0, 10},  {&hero(1), 90, false, 50, 55}, {&enemy(), 60, true, 0, 20},
        {&hero(1), 90, true, 50, 55}, {&hero(1), 95, false, 0, 10},
    };
    // Traced for the enemy with dodge 90 and a blur: 90 is halved to 45, the blur adds 50, and 95
    // is capped at 90, which leaves hits up to 10. The hero with dodge 90, a blur and piercing 50
    // is capped at 90 first and then halved to 45, hence 55.
    for (const auto& [target, dodge, blur, piercing, limit] : cases) {
        // The attacker comes from the other side, because the halving depends on the side of the
        // one who dodges.
        CharControl& attacker = target == &enemy() ? hero() : enemy();
        target->RemoveAllState();
        if (blur) target->AddState(CanYing, 0, 9, 0);
        Step();
        target->_charAttribute._dodge = dodge;
        attacker._charAttribute.IgnoreDodge = piercing;
        NextFloatDraw(0, 100, limit);
        EXPECT_TRUE(BattleControl::CheckValidHit(attacker, *target)) << dodge << blur << piercing;
        NextFloatDraw(0, 100, DrawAbove(0, 100, limit));
        EXPECT_FALSE(BattleControl::CheckValidHit(attacker, *target)) << dodge << blur << piercing;
        attacker._charAttribute.IgnoreDodge = 0;
    }
}

TEST_F(DamageTest, AHeroHitsByHisOwnRateUpToCertaintyOthersAlwaysAndTheBlindHalfAsOftenABossThreeQuarters) {
    using enum eCharIdentity;
    Begin({0}, 1);
    struct Row {
        const char* what;
        bool hero_attacks;
        eCharIdentity identity;
        eMoHunType soul;
        bool blind;
        float hit, dodge;
        float limit;  // the highest draw that still hits
    };
    const Row rows[] = {
        {"a blind hero", true, Hero, eMoHunType::KuLou, true, 100, 0, 50},
        {"a hero's rate past certainty", true, Hero, eMoHunType::KuLou, false, 150, 50, 75},
        {"a blind boss", false, Boss, eMoHunType::KuLouZhangLao, true, 100, 0, 75},
        {"a blind leader without a boss's soul", false, Boss, eMoHunType::KuLou, true, 100, 0, 50},
        {"an enemy whatever its rate", false, Enemy, eMoHunType::KuLou, false, 40, 0, 100},
    };
    // The second row shows where the cap sits: a rate of 150 is cut to 100 before the enemy's
    // halved dodge of 25 comes off, so 75 is the limit. Without the cap even the highest draw
    // would hit.
    for (const Row& row : rows) {
        CharControl& attacker = row.hero_attacks ? hero() : enemy();
        CharControl& target = row.hero_attacks ? enemy() : hero();
        for (CharControl* unit : {&hero(), &enemy()}) unit->RemoveAllState();
        if (row.blind) attacker.AddState(ShiMing, 1, 9, 0);
        Step();
        // When the hero attacks, the identity in the row is his own, so the target is made a plain
        // enemy.
        enemy().SetEnemyIdentity(row.identity == Hero ? Enemy : row.identity);
        // Being named a boss is not enough for the milder blindness: the rows with identity Boss
        // differ only in the soul, and with it 75 turns into 50.
        enemy()._enemy_mohun = row.soul;
        attacker._charAttribute._hit_rate = row.hit;
        target._charAttribute._dodge = row.dodge;
        NextFloatDraw(0, 100, row.limit);
        EXPECT_TRUE(BattleControl::CheckValidHit(attacker, target)) << row.what;
        // With a limit of 100 there is no higher draw that could miss.
        if (row.limit < 100) {
            NextFloatDraw(0, 100, DrawAbove(0, 100, row.limit));
            EXPECT_FALSE(BattleControl::CheckValidHit(attacker, target)) << row.what;
        }
        attacker._charAttribute._hit_rate = 100;
        target._charAttribute._dodge = 0;
    }
}

TEST_F(DamageTest, BlockAndCriticalChancesAreCappedBeforeTheBonusesThatPassTheCap) {
    Begin({0}, 1);
    CharAttribute &attack = hero()._charAttribute, &defence = enemy()._charAttribute;
    // A block is the target's alone: it is capped at 90, and neither the attacker nor a freeze moves it.
    defence._block_rate = 100;
    hero().AddState(ShiMing, 1, 9, 0);
    attack.IgnoreDodge = 100;
    attack._crit_rate = 90;
    enemy().AddState(DongJie, 1, 9, 0);
    Step();
    // The block rate was set to 100, so a block at 90 and none just above it show the cap.
    // Blindness, piercing and the freeze are all present and shift nothing.
    NextFloatDraw(0, 100, 90);
    EXPECT_TRUE(BattleControl::CheckBlock(hero(), enemy()));
    NextFloatDraw(0, 100, DrawAbove(0, 100, 90));
    EXPECT_FALSE(BattleControl::CheckBlock(hero(), enemy())) << "the cap";
    hero().RemoveAllState();
    enemy().RemoveAllState();
    attack.IgnoreDodge = 0;
    Step();

    attack.Add_Crit_rate_to_fire_target = 30;
    attack.Add_Crit_rate_to_liuxue_target = 25;
    struct Row {
        const char* what;
        float crit;
        std::vector<std::pair<eStateType, float>> attacker_states, target_states;
        float chance;
    };
    const Row rows[] = {
        {"the sheet's rate is capped first", 120, {}, {}, 90},
        {"a bonus against a state the target lacks", 10, {}, {{ZhongDu, 1}}, 10},
        {"against the burning", 10, {}, {{RanShao, 1}}, 40},
        {"against the burning and bleeding", 10, {}, {{RanShao, 1}, {LiuXue, 1}}, 65},
        {"the hawk's eye, the old dragon's might and the exposed weakness",
         10,
         {{YingYan, 20}, {GuLongZhiLi, 15}},
         {{RuoDianBaoLu, 5}},
         50},
    };
    // The last row adds up as 10 + 20 + 15 + 5 = 50, with bonuses from states on both units. The
    // first one shows that the sheet's 120 is cut to 90 on its own.
    for (const Row& row : rows) {
        hero().RemoveAllState();
        enemy().RemoveAllState();
        Step();
        for (const auto& [state, amount] : row.attacker_states) hero().AddState(state, amount, 3, 0);
        for (const auto& [state, amount] : row.target_states) enemy().AddState(state, amount, 9, 0);
        Step();
        attack._crit_rate = row.crit;
        NextFloatDraw(0, 100, row.chance);
        EXPECT_TRUE(BattleControl::CheckCrit(hero(), enemy())) << row.what;
        NextFloatDraw(0, 100, DrawAbove(0, 100, row.chance));
        EXPECT_FALSE(BattleControl::CheckCrit(hero(), enemy())) << row.what;
    }
    // The last row gave the attacker this state with three uses. Two rolls later it still has
    // three, so checking for a critical can be repeated without cost.
    EXPECT_EQ(hero().GetStateUseTime(YingYan), 3) << "the roll spends no use";

    attack._crit_rate = 0;
    TestBed::Instance()->_force_crit = true;
    const Random::State before = Random::Shared().state();
    EXPECT_TRUE(BattleControl::CheckCrit(hero(), enemy()));
    EXPECT_EQ(Random::Shared().state(), before) << "forced without a draw";
    // The switch is shared, so it is turned off again where it is no longer wanted.
    TestBed::Instance()->_force_crit = false;
}

TEST_F(DamageTest, TheCurseOfCriticalsHelpsTheEnemiesAndABarrierTheHeroes) {
    Begin({0}, 1);
    MapBuffManager::Instance()->AddMapBuff(eMapBuffType::BaoJi, 1, -1);
    // The curse's strength is read from the manager instead of being written down, so the test
    // holds when the table changes.
    const float curse = MapBuffManager::Instance()->GetBuffValue(eMapBuffType::BaoJi);
    ASSERT_GT(curse, 0);
    JieJieManager::Instance()->AddJieJie(JieJie_HanBing, 10, 9, nullptr, 0, 20);
    for (CharControl* unit : {&hero(), &enemy()}) unit->_charAttribute._crit_rate = 10;
    // Both effects are active during both rolls. The enemy gets the curse but not the barrier's
    // 20, and the hero the other way round.
    const std::pair<CharControl*, float> cases[] = {{&enemy(), 10 + curse}, {&hero(), 10 + 20}};
    for (const auto& [attacker, chance] : cases) {
        CharControl& target = attacker == &hero() ? enemy() : hero();
        NextFloatDraw(0, 100, chance);
        EXPECT_TRUE(BattleControl::CheckCrit(*attacker, target)) << chance;
        NextFloatDraw(0, 100, DrawAbove(0, 100, chance));
        EXPECT_FALSE(BattleControl::CheckCrit(*attacker, target)) << chance;
    }
    hero().AddState(RuoDianBaoLu, 5, 9, 0);
    Step();
    // The draw lies just above the chance that held before, so it can succeed only through the 5
    // that the new state adds.
    NextFloatDraw(0, 100, DrawAbove(0, 100, 10 + curse));
    EXPECT_TRUE(BattleControl::CheckCrit(enemy(), hero())) << "an exposed weakness adds its own";
}

namespace {

// The words of every floating number over the unit.
std::vector<std::string> Numbers(const CharControl& unit) {
    std::vector<std::string> shown;
    for (const DamageShow* number : unit.GetBattleUnitHud()->object().GetAllBelow<DamageShow>()) {
        for (const Label* label : number->object().GetAllBelow<Label>()) shown.push_back(label->text());
    }
    return shown;
}

// How many times the unit stands in that list.
long Listed(const Units& list, const CharControl& unit) {
    // Compares addresses, not contents. Counting instead of searching also reveals a unit that was
    // entered twice.
    return std::ranges::count_if(list, [&](const Ref<CharControl>& listed) { return listed.get() == &unit; });
}

// The front of a number's text may carry a prefix or colour marks, so checks often look at the end
// alone.
bool EndsWith(const std::vector<std::string>& texts, const std::string& end) {
    return std::ranges::any_of(texts, [&](const std::string& text) { return text.ends_with(end); });
}

}  // namespace

TEST_F(DamageTest, AHitSaysWhatShieldsTookAndCountsTowardsTheCastsTotal) {
    Begin({0}, 2);
    enemy().AddState(HuDun, 300, 0, 0);
    Step();
    battle()._skill_total_damage = 0;
    // Collects what the battle reports for single hits. The shield's 300 must be missing from it,
    // as from the total of the cast.
    std::vector<int64_t> singles;
    battle()._single_damage_dealt.Connect(*this, [&](int64_t lost) { singles.push_back(lost); });
    enemy().TakeDamage({.damage = 500, .is_block = true, .damage_source = &hero()});
    Step();
    EXPECT_EQ(Lost(enemy()), 200);
    EXPECT_FALSE(enemy().HaveState(HuDun));
    EXPECT_TRUE(EndsWith(Numbers(enemy()), "(" + text::Get("ui_block") + ")(" + text::Get("ui_hudun_absorb") +
                                               Utils::GetNumberStr(300.0, 2) + ")"));
    EXPECT_EQ(battle()._skill_total_damage, 200);
    EXPECT_EQ(singles, std::vector<int64_t>{200});

    // Hidden numbers stay hidden over enemies, except against the dummies; over heroes they always show.
    DataControl::SetHideDamageShow(true);
    // Compared by count, since numbers from earlier hits may still be floating.
    const size_t before = Numbers(enemy(1)).size();
    enemy(1).TakeDamage({.damage = 10});
    hero().TakeDamage({.damage = 10});
    Step();
    EXPECT_EQ(Numbers(enemy(1)).size(), before);
    EXPECT_FALSE(Numbers(hero()).empty());
    battle().SetMuZhuang();
    enemy(1).TakeDamage({.damage = 10});
    Step();
    EXPECT_GT(Numbers(enemy(1)).size(), before);
    // The setting outlasts the battle, so it is switched back.
    DataControl::SetHideDamageShow(false);
}

TEST_F(DamageTest, WhatAHitBreaksAndWhatAKillOrADodgeBrings) {
    Begin({0}, 2);
    hero()._charState._anger = 0;
    hero()._charAttribute.TakeDamageExtraAnger = 1.5f;
    hero().TakeDamage({.damage = 10, .damage_source = &enemy()});
    // Neither this hit, which is no direct attack, nor the next one, which has no source, brings
    // anger. The extra 1.5 counts as 1 on top of the 4 of the first hit.
    hero().TakeDamage({.damage = 10, .damage_source = &enemy(), .direct_attack = false});
    hero().TakeDamage({.damage = 10});
    Step();
    EXPECT_EQ(hero()._charState._anger, 5) << "four and one more, for the direct attack only";

    enemy().AddState(MeiHuo, 1, 9, 0);
    Step();
    enemy().TakeDamage({.damage = 10});
    Step();
    EXPECT_TRUE(enemy().HaveState(MeiHuo)) << "a hit of nobody's leaves the charm";
    enemy().TakeDamage({.damage = 10, .damage_source = &hero()});
    Step();
    EXPECT_FALSE(enemy().HaveState(MeiHuo)) << "a blow breaks it";

    enemy().AddState(ChiRe, 10, 9, 0);
    // Equal bounds fix the striker's own attack value at 800. The burning takes its strength from
    // that, not from the 10 of the blow.
    hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 800;
    Step();
    enemy().TakeDamage({.damage = 10, .damage_source = &hero()});
    Step();
    EXPECT_EQ(hero().GetStateValue(RanShao), 800) << "the burning heat sets the striker alight";

    // Healing after a physical blow, and after a kill.
    GiveRune(enemy(1), eSkillRuneType::AddHPAfterBeHit, 10);
    // The rune gives back a tenth of the blow, 123 of 1234. It comes with a short delay, hence the
    // wait.
    enemy(1).TakeDamage({.damage = 1234, .damage_source = &hero()});
    RunFor(0.2f);
    EXPECT_EQ(Lost(enemy(1)), 1234 - 123);
    hero()._charAttribute.SetLife(5000);
    hero().SetHp(1000);
    hero()._charAttribute.AddHPAfterKill = 10;
    // A tenth of the killer's life of 5000 comes back: 1000 becomes 1500.
    enemy(1).TakeDamage({.damage = 20'000, .damage_source = &hero()});
    RunFor(0.2f);
    EXPECT_EQ(hero().GetHP(), 1500);

    // A dodge quickens the dodger, and the suit of the nimble prepares a counter.
    GiveRune(enemy(), eSkillRuneType::AddActionAfterDodge, 15);
    enemy()._charAttribute.DodgeAddAction = true;
    enemy()._suit_data.emplace_back(eSuitType::YiShenShiDan, 4);
    ASSERT_GT(enemy().GetSuitValue(eSuitType::YiShenShiDan), 0);
    gauge(enemy()) = 0;
    enemy().OnDodgeAttack(0.1f);
    RunFor(0.2f);
    // The 15 of the rune and 10 from the attribute. The gauge was emptied first so that nothing
    // else is in the sum.
    EXPECT_EQ(gauge(enemy()), 25);
    EXPECT_EQ(enemy().GetStateUseTime(FanJi), 1);
}

TEST_F(DamageTest, TheNightsVariantSoftensBlowsOnEnemiesOnly) {
    Begin({0}, 1);
    MapBuffManager::Instance()->AddMapBuff(eMapBuffType::YongYeZuZhou_YB, 30, -1);
    enemy().TakeDamage({.damage = 1001});
    // Neither hit names a source, so the cut goes by the side of the target alone.
    hero().TakeDamage({.damage = 1001});
    Step();
    EXPECT_EQ(Lost(enemy()), 400) << "less 60 %";
    EXPECT_EQ(Lost(hero()), 1001);
}

TEST_F(DamageTest, ThornsAnswerMeleeBlowsByWhatGotThroughAndABlastTakesAShareOfEachLife) {
    Begin({0, 1}, 2);
    // the thorns, the attacker's guard against them, melee or not, what got through; what comes back
    const std::tuple<float, float, bool, int64_t, int64_t> cases[] = {
        {200, 0, true, 100, 200}, {200, 100, true, 100, 0}, {200, 0, false, 100, 0}, {1, 0, true, 50, 1},
        {1, 50, true, 50, 0},     {150, 0, true, 33, 49},   {150, 30, true, 33, 34},
    };
    // The answer is at least 1 before the guard takes its share: 1 % of 50 is raised to 1, and a
    // guard of 50 then brings it down to 0. For the last case 150 % of 33 is 49, and 30 % less is
    // 34.
    for (const auto& [thorns, guard, melee, blow, back] : cases) {
        hero().SetHp(10'000);
        enemy().SetHp(10'000);
        enemy()._charAttribute._thorns = thorns;
        hero()._charAttribute.Reduce_bounce_damage = guard;
        enemy().TakeDamage({.damage = blow, .damage_source = &hero(), .melee_or_range = melee});
        Step();
        EXPECT_EQ(Lost(hero()), back) << thorns << " " << guard << " " << melee << " " << blow;
    }
    enemy()._charAttribute._thorns = 0;

    // The blast of a dying enemy takes a tenth of each front-row hero's own life, past any resistance.
    const Units front = battle().GetFrontBackUnit(true, true);
    // The lives are noted before the blast, because each hero loses a share of his own life and
    // not of the enemy's.
    std::vector<int64_t> lives;
    for (CharControl* unit : front) {
        unit->_charAttribute._fire_res = 500;
        lives.push_back(unit->_charAttribute.Life());
        unit->SetHp(unit->_charAttribute.Life());
    }
    GiveRune(enemy(), eSkillRuneType::ZiBao, 10);
    enemy().TakeDamage({.damage = 20'000});
    Step();
    for (size_t i = 0; i < front.size(); ++i) {
        // Repeats the calculation in float and in the same order, since another order could drop a
        // different fraction.
        EXPECT_EQ(front[i]->_charAttribute.Life() - front[i]->GetHP(),
                  Truncate<int64_t>(10 * static_cast<float>(lives[i]) * 0.01f))
            << i;
    }
}

TEST_F(DamageTest, OnlyAChangeOfLifeOrManaThatIsSavedWritesTheHerosLevelRecord) {
    Begin({0, 3}, 1);
    hero(3).SetHp(100);
    // The counter rises by one with each write of the record, so differences show exactly which
    // calls saved.
    const int saved = hero(3)._charState._save_v;
    // The second argument decides about saving: the same change of life or mana with false leaves
    // the counter alone.
    hero(3).AddHP(10, false, false, 0);
    hero(3).AddMP(-1, false, false, 0);
    EXPECT_EQ(hero(3)._charState._save_v, saved);
    hero(3).AddHP(10, true, false, 0);
    EXPECT_EQ(hero(3)._charState._save_v, saved + 1);
    hero(3).AddMP(-1, true, false, 0);
    EXPECT_EQ(hero(3)._charState._save_v, saved + 2);
    hero(3).AddMP(0, true, false, 0);
    hero(3).AddAnger(-30, eAddAngerSource::MapAttack);
    hero(3).AddAnger(30, eAddAngerSource::Extra);
    EXPECT_EQ(hero(3)._charState._save_v, saved + 2) << "no change of mana, and anger is saved with the rest";
}

TEST_F(DamageTest, AHealUnderAHiddenDisplayStillHealsAndGlowsButShowsNoNumber) {
    Begin({0}, 1);
    hero().SetHp(100);
    Object& hud = hero().GetBattleUnitHud()->object();
    hud.SetActive(false);
    Step();
    // The argument true includes objects under a hidden parent. Without it a number created under
    // the hidden display would go unnoticed.
    const size_t numbers = hud.GetAllBelow<DamageShow>(true).size();
    const size_t effects = hero()._battle_hero->object().children().size();
    EXPECT_EQ(hero().AddHP(300, false, true, 0), 300);
    Step();
    EXPECT_EQ(hero().GetHP(), 400);
    EXPECT_EQ(hud.GetAllBelow<DamageShow>(true).size(), numbers);
    EXPECT_GT(hero()._battle_hero->object().children().size(), effects) << "the glow of the heal";
    hud.SetActive(true);
    EXPECT_EQ(hero().AddHP(300, false, true, 0), 300);
    Step();
    EXPECT_GT(hud.GetAllBelow<DamageShow>(true).size(), numbers);
}

TEST_F(DamageTest, AWeakenedHealingOfNoStrengthHealsInFull) {
    Begin({0}, 1);
    hero().SetHp(100);
    // A value of 0.5 counts as no weakness at all, though the state is there. Only from 1 on is
    // the heal halved, so 400 heals 400 first and 200 after.
    hero().AddState(RuoLiao, 0.5f, 9, 0);
    Step();
    ASSERT_TRUE(hero().HaveState(RuoLiao));
    EXPECT_EQ(hero().AddHP(400, false, false, 0), 400);
    hero().AddState(RuoLiao, 1, 9, 0);
    Step();
    EXPECT_EQ(hero().AddHP(400, false, false, 0), 200);
    EXPECT_EQ(hero().GetHP(), 700);
}

TEST_F(DamageTest, AShieldSpentToNothingGoesAndAHitItTakesWholeShowsNoughtAndBringsNoAnger) {
    using enum eDamageType;
    Begin({0}, 1);
    const std::string absorb = "(" + text::Get("ui_hudun_absorb"), block = "(" + text::Get("ui_block") + ")";
    // One hit against given shields, with everything it must leave behind: life, both shields,
    // anger and the exact text of the number.
    struct Row {
        const char* what;
        float element, shield;  // the element shield and the plain one; 0 for none
        Hit hit;
        int64_t hp;
        float element_after, shield_after;
        int anger;
        std::optional<std::string> number;  // none: nothing is shown
    };
    // In the second row the element shield takes 200 of the 500 and the plain one the other 300,
    // keeping 700. The text then has no digits before the colour mark, only the sum absorbed.
    const Row rows[] = {
        {"a smaller shield is used up", 0, 300, {.damage = 500}, 800, 0, 0, 4, "200[ffffff]" + absorb + "300)"},
        {"the element shield first, then the plain one, and nothing gets through",
         200,
         1000,
         {.damage = 500, .damage_type = Fire},
         1000,
         0,
         700,
         0,
         "[ffffff]" + absorb + "500)"},
        {"a shield equal to the hit", 0, 500, {.damage = 500}, 1000, 0, 0, 0, "[ffffff]" + absorb + "500)"},
        {"a blocked hit says so", 0, 0, {.damage = 300, .is_block = true}, 700, 0, 0, 4, "300[ffffff]" + block},
        {"a hit of nothing shows nothing", 0, 0, {.damage = 0}, 1000, 0, 0, 0, std::nullopt},
        {"a hit of nothing with a prefix shows it", 0, 0, {.damage = 0, .o_prefix = "X"}, 1000, 0, 0, 0, "X[ffffff]"},
    };
    for (const Row& row : rows) {
        // The numbers are compared as a complete list, so those of the previous row have to be
        // gone.
        RunFor(2);  // the last numbers fade
        hero().RemoveAllState();
        hero()._charAttribute.SetLife(1000);
        hero().SetHp(1000);
        hero()._charState._anger = 0;
        if (row.element > 0) hero().AddState(YuanSuHuDun, row.element, 0, 0);
        if (row.shield > 0) hero().AddState(HuDun, row.shield, 0, 0);
        Step();
        battle()._skill_total_damage = 0;
        Hit hit = row.hit;
        hit.damage_source = &enemy();
        hero().TakeDamage(hit);
        Step();
        EXPECT_EQ(hero().GetHP(), row.hp) << row.what;
        EXPECT_EQ(hero().GetStateValue(YuanSuHuDun), row.element_after) << row.what;
        EXPECT_EQ(hero().GetStateValue(HuDun), row.shield_after) << row.what;
        EXPECT_EQ(hero().HaveState(HuDun), row.shield_after > 0) << row.what << ": no shield of nothing is left";
        // The 4 anger for being struck come only when life was lost. A hit that the shields take
        // whole brings none.
        EXPECT_EQ(hero()._charState._anger, row.anger) << row.what;
        EXPECT_EQ(battle()._skill_total_damage, 1000 - row.hp) << row.what;
        EXPECT_EQ(Numbers(hero()), row.number ? std::vector{*row.number} : std::vector<std::string>{}) << row.what;
    }
}

TEST_F(DamageTest, LifeStopsAtNoughtOrForADummyAtOneWhileTheNumberAndTheTotalTakeTheWholeHit) {
    Begin({0}, 2);
    struct Row {
        const char* what;
        int64_t hp;
        bool dummy;
        int64_t damage, hp_after;
        bool listed;
    };
    const Row rows[] = {
        {"an overkill", 100, false, 250, 0, false},
        {"a training dummy", 50, true, 1000, 1, true},
    };
    for (const Row& row : rows) {
        // The first enemy falls in its row, so the dummy has to be another one.
        CharControl& target = row.dummy ? enemy(1) : enemy(0);
        if (row.dummy) target._enemy_mohun = eMoHunType::MuZhuang;
        target.SetHp(row.hp);
        battle()._skill_total_damage = 0;
        target.TakeDamage({.damage = row.damage, .damage_source = &hero()});
        Step();
        EXPECT_EQ(target.GetHP(), row.hp_after) << row.what;
        EXPECT_EQ(Listed(battle()._enemy_list, target), row.listed ? 1 : 0) << row.what;
        // The total takes the 250 and the 1000 of the hits, not the 100 and 49 points of life that
        // were really there to lose.
        EXPECT_EQ(battle()._skill_total_damage, row.damage) << row.what;
        EXPECT_TRUE(EndsWith(Numbers(target), std::to_string(row.damage) + "[ffffff]")) << row.what;
    }
}

TEST_F(DamageTest, TheNightsVariantCutsWhatGetsPastTheShieldsByTwiceItsLevelUpToFourFifths) {
    Begin({0}, 1);
    struct Row {
        bool at_enemy;
        int level;
        int64_t damage;
        float shield;
        int64_t lost;
    };
    // Level 10 cuts 20 %, so 999 leaves 799. Level 50 would cut everything and stops at 80 %,
    // leaving 200 of 1001. In the third row the shield takes its 200 first and the cut applies to
    // the remaining 800; the other way round 600 would be lost.
    const Row rows[] = {
        {true, 10, 999, 0, 799},
        {true, 50, 1001, 0, 200},
        {true, 10, 1000, 200, 640},
        {false, 10, 999, 0, 999},
    };
    for (const Row& row : rows) {
        // The earlier curse is removed first, so that each row fights under its own level only.
        MapBuffManager::Instance()->RemoveAllBuff();
        MapBuffManager::Instance()->AddMapBuff(eMapBuffType::YongYeZuZhou_YB, row.level, -1);
        CharControl& target = row.at_enemy ? enemy() : hero();
        target._charAttribute.SetLife(5000);
        target.SetHp(5000);
        if (row.shield > 0) target.AddState(HuDun, row.shield, 0, 0);
        Step();
        battle()._skill_total_damage = 0;
        target.TakeDamage({.damage = row.damage, .damage_source = row.at_enemy ? &hero() : &enemy()});
        Step();
        EXPECT_EQ(target.GetHP(), 5000 - row.lost) << row.level << " " << row.damage;
        EXPECT_EQ(battle()._skill_total_damage, row.lost) << row.level << " " << row.damage;
    }
}

TEST_F(DamageTest, PreviewLifeCountsThePlainShieldAndFallsAtOnceWhileAPendingHitLandsInFullOnTheLiving) {
    Begin({0}, 2);
    enemy().SetHp(1000);
    enemy().AddState(HuDun, 300, 0, 0);
    enemy().AddState(YuanSuHuDun, 400, 0, 0);
    Step();
    enemy().ResetPreviewHP();
    EXPECT_EQ(enemy()._preview_hp, 1300) << "the element shield does not count";
    enemy().TakeDamage({.damage = 800, .duration = 0.5f, .damage_source = &hero()});
    // The preview drops when the hit is announced, while life and both shields stay as they are
    // until it lands half a second later.
    EXPECT_EQ(enemy()._preview_hp, 500);
    EXPECT_FALSE(enemy().IsPreviewDead());
    enemy().TakeDamage({.damage = 500, .duration = 0.5f, .damage_source = &hero()});
    EXPECT_EQ(enemy()._preview_hp, 0);
    EXPECT_TRUE(enemy().IsPreviewDead());
    EXPECT_EQ(enemy().GetHP(), 1000);
    EXPECT_EQ(enemy().GetStateValue(HuDun), 300);
    EXPECT_EQ(enemy().GetStateValue(YuanSuHuDun), 400);

    // Already doomed by the preview, still alive when the first hit lands; the second finds it fallen.
    RunFor(1);
    // Puts the clock back to full speed, so that the waits below match the 0.2 and 0.4 seconds of
    // the two hits.
    timing::SetScale(1);
    CharControl& doomed = enemy(1);
    doomed.SetHp(300);
    doomed._preview_hp = -200;
    battle()._skill_total_damage = 0;
    doomed.TakeDamage({.damage = 500, .duration = 0.2f, .damage_source = &hero()});
    doomed.TakeDamage({.damage = 400, .duration = 0.4f, .damage_source = &hero()});
    // The preview is not held at 0: -200 less 500 and 400 is -1100. A doomed foe still accepts
    // further hits.
    EXPECT_EQ(doomed._preview_hp, -1100);
    RunFor(0.3f);
    EXPECT_EQ(doomed.GetHP(), 0);
    EXPECT_EQ(Listed(battle()._enemy_list, doomed), 0);
    RunFor(0.3f);
    // The second hit came due after the fall, so it neither counts nor shows a number.
    EXPECT_EQ(battle()._skill_total_damage, 500);
    EXPECT_EQ(Numbers(doomed).size(), 1u);
}

TEST_F(DamageTest, AToughEnemyTurnsUnstoppableOnceWhenItsLifeFirstFallsToHalf) {
    Begin({0}, 1);
    enemy()._charAttribute.SetLife(1001);  // half of it is 500.5
    enemy().SetHp(1001);
    enemy()._bati_halfhp = true;
    enemy().TakeDamage({.damage = 500, .damage_source = &hero()});
    Step();
    // 501 is still above the half of 500.5, so the flag must survive. The second attempt lands on
    // 500 and sets it off.
    EXPECT_EQ(enemy().GetHP(), 501);
    EXPECT_FALSE(enemy().HaveState(BaTi));
    EXPECT_TRUE(enemy()._bati_halfhp);

    enemy().SetHp(1001);
    enemy().AddState(LiuXue, 1, 9, 0);
    Step();
    enemy().TakeDamage({.damage = 501, .damage_source = &hero()});
    Step();
    EXPECT_EQ(enemy().GetHP(), 500);
    EXPECT_TRUE(enemy().HaveState(BaTi));
    EXPECT_FALSE(enemy().HaveState(LiuXue)) << "its debuffs are shed";
    EXPECT_FALSE(enemy()._bati_halfhp);

    // The state is taken away by hand, so that the last blow would show a second outbreak if the
    // flag had not been used up.
    enemy().RemoveAllState();
    Step();
    enemy().TakeDamage({.damage = 100, .damage_source = &hero()});
    Step();
    EXPECT_EQ(enemy().GetHP(), 400);
    EXPECT_FALSE(enemy().HaveState(BaTi)) << "once only";
}

TEST_F(DamageTest, ThePhoenixBringsBackItsShareOfLife) {
    Begin({0, 1}, 1);
    hero()._charState.SetMoHun(MoHun::GenerateMoHunBuType(eMoHunType::BuSiNiao));
    const float share = hero().GetMoHunValue(eMoHunType::BuSiNiao);
    ASSERT_GT(share, 0);
    hero()._charAttribute.SetLife(1001);
    hero().SetHp(100);
    hero().TakeDamage({.damage = 200, .damage_source = &enemy()});
    Step();
    // The share is a percentage of full life, 1001, with the fraction dropped. The life of 100
    // before the blow plays no part.
    EXPECT_EQ(hero().GetHP(), Truncate<int64_t>(share / 100 * 1001.f));
    EXPECT_TRUE(hero()._revive_phoenix);
    // The revived hero must stand in the list exactly once, neither removed by the fall nor
    // entered again.
    EXPECT_EQ(Listed(battle()._hero_list, hero()), 1);
}

TEST_F(DamageTest, ThornsAnswerWhatGotPastTheShieldAndAnswerTheKillingBlowToo) {
    Begin({0}, 2);
    enemy()._charAttribute._thorns = enemy(1)._charAttribute._thorns = 100;
    enemy().AddState(HuDun, 60, 0, 0);
    Step();
    enemy().TakeDamage({.damage = 100, .damage_source = &hero(), .melee_or_range = true});
    Step();
    // The shield takes 60 of the 100, so thorns of 100 % return 40.
    EXPECT_EQ(Lost(hero()), 40);

    hero().SetHp(10'000);
    enemy(1).SetHp(30);
    enemy(1).TakeDamage({.damage = 50, .damage_source = &hero(), .melee_or_range = true});
    Step();
    EXPECT_TRUE(enemy(1).IsDead());
    // The dying enemy had 30 life left, yet the thorns answer the whole 50 that got through.
    EXPECT_EQ(Lost(hero()), 50);
}

TEST_F(DamageTest, AKillRestoresTheKillersManaAndTheRuneHealsOnlyAfterABlow) {
    Begin({0}, 2);
    hero()._charAttribute.SetLife(2000);
    hero().SetHp(500);
    hero()._charAttribute._mana = 200;
    hero().SetMp(0);
    hero()._charAttribute.AddHPAfterKill = 10;
    hero()._charAttribute.AddMPAfterKill = 25;
    enemy(1).SetHp(1000);
    // This hit leaves the enemy alive. It shows that the rewards wait for the kill and not for the
    // blow.
    enemy(1).TakeDamage({.damage = 100, .damage_source = &hero()});
    RunFor(0.2f);
    EXPECT_EQ(hero().GetHP(), 500) << "no kill, no reward";
    EXPECT_EQ(hero()._charState._mp, 0);
    enemy(1).SetHp(100);
    enemy(1).TakeDamage({.damage = 100, .damage_source = &hero()});
    RunFor(0.2f);
    // A tenth of 2000 life and a quarter of 200 mana, both measured on the full amounts of the
    // killer.
    EXPECT_EQ(hero().GetHP(), 700);
    EXPECT_EQ(hero()._charState._mp, 50);

    GiveRune(enemy(), eSkillRuneType::AddHPAfterBeHit, 50);
    enemy()._charAttribute.SetLife(1000);
    enemy().SetHp(1000);
    enemy().TakeDamage({.damage = 301, .damage_type = eDamageType::Fire, .damage_source = &hero()});
    RunFor(0.2f);
    EXPECT_EQ(enemy().GetHP(), 699) << "fire heals nothing";
    enemy().SetHp(1000);
    enemy().TakeDamage({.damage = 301, .damage_source = &hero()});
    RunFor(0.2f);
    // The blow takes 301 and half of it, 150, comes back, so 1000 ends at 849.
    EXPECT_EQ(enemy().GetHP(), 849);
}

TEST_F(DamageTest, TheBurningHeatSetsOnlyALivingStrikerAlight) {
    Begin({0, 1}, 1);
    enemy().AddState(ChiRe, 1, 9, 0);
    hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 77;
    Step();
    // The striker is marked as fallen but remains a valid source, so the burning has to check his
    // life itself. The next hit, which has no source, must start no fire either.
    hero()._charState._hp = 0;
    enemy().TakeDamage({.damage = 100, .damage_source = &hero()});
    enemy().TakeDamage({.damage = 100});
    Step();
    EXPECT_FALSE(hero().HaveState(RanShao));
    hero().SetHp(10'000);
    enemy().TakeDamage({.damage = 100, .damage_source = &hero()});
    Step();
    EXPECT_EQ(hero().GetStateValue(RanShao), 77);
}

TEST_F(DamageTest, TheStrikersFireMeltsByADrawUpToItsValueAndTheNightSoulFreezesBelowIts) {
    using enum eDamageType;
    Begin({0}, 1);
    hero()._suit_data.emplace_back(eSuitType::KuangAoHuoShen, 4);
    const float melt = hero().GetSuitValue(eSuitType::KuangAoHuoShen);
    ASSERT_GT(melt, 0);
    // The suit rolls from 0 to 100 and a draw equal to its value still melts. The soul further
    // down rolls from 0 to 1 and needs a draw below its value, so an equal one fails.
    for (const auto& [draw, melts] : {std::pair{melt, true}, {DrawAbove(0, 100, melt), false}}) {
        enemy().RemoveAllState();
        Step();
        NextFloatDraw(0, 100, draw);
        enemy().TakeDamage({.damage = 300, .damage_type = Fire, .damage_source = &hero()});
        Step();
        EXPECT_EQ(enemy().HaveState(RongHua), melts) << draw;
    }
    hero()._suit_data.clear();
    hero()._charState.SetMoHun(MoHun::GenerateMoHunBuType(eMoHunType::YeMoPenBingZhe));
    const float freeze = hero().GetMoHunValue(eMoHunType::YeMoPenBingZhe);
    ASSERT_GT(freeze, 0);
    for (const auto& [draw, freezes] : {std::pair{freeze / 100, false}, {freeze / 100 - 0.0001f, true}}) {
        enemy().RemoveAllState();
        Step();
        NextFloatDraw(0, 1, draw);
        enemy().TakeDamage({.damage = 300, .damage_type = Cold, .damage_source = &hero()});
        Step();
        EXPECT_EQ(enemy().HaveState(DongJie), freezes) << draw;
    }
    enemy().RemoveAllState();

    // The frost soul shields its wearer by a share of the cold that got through; the demon tree's soul pushes the
    // critically struck back.
    hero()._charState.SetMoHun(MoHun::GenerateMoHunBuType(eMoHunType::YongYeBingWei));
    const float ward = hero().GetMoHunValue(eMoHunType::YongYeBingWei);
    ASSERT_GT(ward, 0);
    enemy().TakeDamage({.damage = 300, .damage_type = Cold, .damage_source = &hero()});
    Step();
    // No shield was on the enemy, so all 300 got through. The wearer of the soul gets the shield,
    // not the one who was struck.
    EXPECT_EQ(hero().GetStateValue(HuDun), Truncate<int64_t>(ward * 300 / 100));
    hero()._charState.SetMoHun(MoHun::GenerateMoHunBuType(eMoHunType::YeMoGuShu));
    const float push = hero().GetMoHunValue(eMoHunType::YeMoGuShu);
    ASSERT_GT(push, 0);
    for (const bool crit : {false, true}) {
        gauge(enemy()) = 50;
        enemy().TakeDamage({.damage = 300, .is_crit = crit, .damage_source = &hero()});
        Step();
        // The push takes the soul's value off the gauge and stops at 0. Without a critical the
        // gauge stays where it was put.
        EXPECT_EQ(gauge(enemy()), crit ? std::max(0.f, 50 - push) : 50) << crit;
    }
}

TEST_F(DamageTest, TheLastFoeFallsInSlowMotionAndEveryFallenLeavesItsList) {
    Begin({0, 1}, 2);
    // The slow motion shows as the slowed clock, a twentieth of a second after the fall.
    const auto closes_in_on = [this](const CharControl&) {
        // Sets the clock to full speed before the wait, so a slowdown left over from an earlier
        // fall is not taken for a new one.
        timing::SetScale(1);
        RunFor(0.06f);
        return timing::Scale() < 1;
    };
    hero(1).Dead();
    EXPECT_EQ(Listed(battle()._hero_list, hero(1)), 0);
    EXPECT_FALSE(closes_in_on(hero(1)));
    CharControl& first = enemy(0);
    first.Dead();
    EXPECT_EQ(Listed(battle()._enemy_list, first), 0);
    EXPECT_EQ(battle()._enemy_list.size(), 1u);
    EXPECT_FALSE(closes_in_on(first)) << "another foe still stands";
    // enemy(1) still names the second foe although the battle's list has already lost the first
    // one.
    CharControl& last = enemy(1);
    last.Dead();
    EXPECT_TRUE(battle()._enemy_list.empty());
    EXPECT_TRUE(closes_in_on(last)) << "the slow motion of the last kill";
}

TEST_F(DamageTest, ABlastIsFireThatTheElementShieldTakes) {
    Begin({0, 1}, 1);
    const Units front = battle().GetFrontBackUnit(true, true);
    ASSERT_FALSE(front.empty());
    CharControl& shielded = *front.back();
    // A tenth of 5005 is 500 with the fraction dropped. The element shield takes 200 of it, so the
    // hero loses 300.
    shielded._charAttribute.SetLife(5005);
    shielded.SetHp(5005);
    shielded.AddState(YuanSuHuDun, 200, 0, 0);
    Step();
    GiveRune(enemy(), eSkillRuneType::ZiBao, 10);
    enemy().Dead();
    Step();
    EXPECT_EQ(shielded.GetHP(), 5005 - 300);
    EXPECT_FALSE(shielded.HaveState(YuanSuHuDun));
    EXPECT_TRUE(EndsWith(Numbers(shielded), "300[ffffff](" + text::Get("ui_hudun_absorb") + "200)"));
    // The number begins with the word for the blast, which tells it from an ordinary hit of 300.
    EXPECT_TRUE(std::ranges::any_of(Numbers(shielded),
                                    [](const std::string& shown) { return shown.starts_with(text::Get("ui_zibao")); }));
}

TEST_F(DamageTest, QuickNumbersStackSixtyApartOverFiveRowsAndStartAgainAfterAFifthOfQuiet) {
    Begin({0}, 1);
    timing::SetScale(1);
    // Strikes at the given moments, counted in seconds from the first, and returns the height at
    // which each new number starts.
    auto heights = [&](const std::vector<float>& times) {
        // Lets the numbers of the previous series disappear, so that the first one starts at the
        // bottom again.
        RunFor(2);
        std::vector<float> found;
        float now = 0;
        for (const float at : times) {
            if (at > now) RunFor(at - now);
            now = at;
            const size_t before = enemy().GetBattleUnitHud()->object().GetAllBelow<DamageShow>().size();
            enemy().TakeDamage({.damage = 1});
            const auto numbers = enemy().GetBattleUnitHud()->object().GetAllBelow<DamageShow>();
            EXPECT_EQ(numbers.size(), before + 1);
            // The newest number is the last of those found, which is why the count is checked
            // first.
            found.push_back(numbers.back()->object().position.y);
        }
        return found;
    };
    // The gaps of 0.05 seconds stack the numbers, and the gap of 0.3 starts a new pile.
    EXPECT_EQ(heights({0, 0.05f, 0.10f, 0.40f}), (std::vector<float>{0, 60, 120, 0}));
    // Five rows reach from 0 to 240. The sixth number returns to 0 although only 0.02 seconds have
    // passed since the fifth.
    EXPECT_EQ(heights({0, 0.02f, 0.04f, 0.06f, 0.08f, 0.10f}), (std::vector<float>{0, 60, 120, 180, 240, 0}));
}
