/*
 * Casts skills in a running battle of blank units and checks the exact damage, healing, anger,
 * mana, states and timing that follow. A typical test begins a battle, calls Fresh, changes a few
 * sheet fields, skills or runes, casts through one of the helpers and reads life, gauges or shown
 * tips. Rows of a test share one battle, so what Fresh leaves alone, such as barriers, souls and
 * map buffs, has to be cleared by the test itself. Expected figures follow the truncation of each
 * step, and where chance matters the draws are usually queued in the order in which the cast takes
 * them.
 */
#include <map>

#include "battle_test.h"
#include "combat/battle_math.h"
#include "combat/display/unit_hud_info_control.h"
#include "combat/states/battle_state_control.h"
#include "combat/states/jie_jie_manager.h"
#include "core/test_bed.h"
#include "core/utils.h"
#include "items/equipment/equipment.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/suit.h"
#include "items/materials/equip_mat_item.h"
#include "items/souls/hun_zhu.h"
#include "items/souls/mo_hun.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "story/map_buff_data.h"
#include "story/map_buff_manager.h"
#include "support/draws.h"

using enum eStateType;

namespace {

// The helpers that return nothing use ASSERT, which leaves the helper and lets the calling test go
// on. CastStuns returns a value, and ASSERT needs a void function, so it uses EXPECT.
class CastTest : public BattleTest {
protected:
    // Everyone blank again, at full life, with nothing of the last row left.
    void Fresh() {
        // Waits before blanking, since a hit still under way from the last row would otherwise
        // land on a unit that has just been reset.
        RunFor(1);
        // The flag sits on a singleton and stays as it was set, so a row that forces a critical
        // would pass it on to the next.
        TestBed::Instance()->_force_crit = false;
        for (CharControl* unit : battle().AllUnits()) {
            Blank(*unit);
            // Blank replaces the sheet, skills, passive runes, equipment, states, life and mana,
            // but not suits or anger, so those two are reset here. Level, morale, arrows, gems,
            // the soul, barriers and map buffs are left as they are, and a test that changes them
            // has to put them back between its rows.
            unit->_suit_data.clear();
            unit->_charState._anger = 0;
        }
        _tips.clear();
    }

    // A healing of nothing, of a kind that gains no anger of its own: only its runes make anything of the cast.
    static std::shared_ptr<SkillData> Rally(eSkillTarget target) {
        auto skill = Skill(0, target);
        skill->_type = eSkillMainType::Derive;
        skill->_actions.front()._type = eSkillType::Heal;
        return skill;
    }
    static void Rune(SkillData& skill, eSkillRuneType type, float value) {
        // Each call appends one rune and keeps the earlier ones. The skill is changed in place, so
        // a unit that already holds this shared skill has the rune too.
        skill._level = 10;
        skill._skill_runes.push_back(
            {._units = {{._type = type, ._level = 5, ._value = value, ._grow_value_or_percent = false}}});
    }

    // Casts the first skill, and tells whether the foe was stunned at any moment of it.
    bool CastStuns(CharControl& caster, CharControl& foe) {
        // The state is sampled at every check while the cast runs and then remembered, because a
        // short stun may be over before the cast is. Caster and foe may be the same unit, which is
        // how a stun on the striker himself is watched.
        bool stunned = false;
        const RoutineHandle cast = caster.Start(caster.CastSkill(0));
        EXPECT_TRUE(RunUntil([&] {
            stunned |= foe.HaveState(YunXuan);
            return !cast.running();
        }));
        RunFor(0.5f);
        return stunned;
    }

    // Casts the skill once with those options, and waits for every hit that it issued.
    void CastDataAndWait(CharControl& caster, std::shared_ptr<SkillData> skill, CastOptions options) {
        // Does not go through the caster's own skill list, so a cast can be tried as a repeat, as
        // a free one or as a soul's. The 0.3 s afterwards are for hits that land once the routine
        // has already finished.
        const RoutineHandle cast = caster.Start(caster.CastSkillData(std::move(skill), options));
        ASSERT_TRUE(RunUntil([&] { return !cast.running(); }));
        RunFor(0.3f);
    }

    static StateData& Record(const CharControl& unit, eStateType type) {
        // Dereferences what the display finds, so the unit must have the state when this is
        // called.
        return unit.GetBattleUnitHud()->FindState(type)->GetState();
    }

    static bool Shows(const CharControl& unit, const std::string& tip) {
        // A label has to equal the tip as a whole, colour tags and numbers included; containing it
        // is not enough.
        const auto labels = unit.GetBattleUnitHud()->object().GetAllBelow<Label>();
        return std::ranges::any_of(labels, [&](const Label* label) { return label->text() == tip; });
    }
    // A striker of a skill cast before its target walks out, in half a second, to half a unit this side of it and the
    // skill's offset further, `toward` being the way across the field from his side (1 for the heroes, -1 for foes).
    void ExpectToStandBefore(CharControl& caster, const CharControl& target, float offset, float toward) {
        // With both flags up the battle behaves as during an action, so no state ticks while the
        // position is being timed.
        battle()._waiting_action = battle()._casting_action = true;
        // The walk below is timed in seconds, so the clock has to run at its plain rate.
        timing::SetScale(1);
        auto skill = Skill(100);
        skill->_cast_type = eCastType::TargetFront;
        skill->_cast_offset_x = offset;
        caster._skills = {skill};
        const Vec3 foe = target.GetBattleAction()->object().WorldPosition();
        const RoutineHandle cast = caster.Start(caster.CastSkill(0));
        // Just after the half-second walk has ended, while the striker still stands before his
        // target and has not turned back.
        RunFor(0.55f);
        const Vec3 stand = caster.GetBattleAction()->object().WorldPosition();
        // A hero with an offset of 0.2 must stand at the foe's x + 0.7. Depth is taken over from
        // the target, so a striker leaves his own line to face it.
        EXPECT_NEAR(stand.x, foe.x + toward * (0.5f + offset), 0.01f);
        EXPECT_NEAR(stand.y, 0, 0.01f);
        EXPECT_NEAR(stand.z, foe.z, 0.01f);
        ASSERT_TRUE(RunUntil([&] { return !cast.running(); }));
    }
};

// A row puts a few effects on a blow and names the life lost. Most rows use 1001, an odd figure
// that makes truncation visible: a step cut at another point, or two steps swapped, often gives
// another number. With four foes the last stands in slot 4, alone in the back row, where the far
// shot further down needs him.
TEST_F(CastTest, EachHitIsRaisedAndCutInItsOrder) {
    Begin({0}, 4);
    struct Row {
        const char* what;
        float percent;
        std::function<void(CharControl& hero, CharControl& foe, SkillData& skill)> set_up;
        int64_t lost;
    };
    const Row rows[] = {
        {"raw, blocked, then critical", 150,
         [](CharControl&, CharControl& foe, SkillData&) {
             // This works out as 1501 after the 150 %, 900 after a block of 40 % and 1350 after a
             // critical of 150 %, each step truncated. Carried whole to the end, the same factors
             // would give 1351.
             foe._charAttribute._block_rate = 100;
             TestBed::Instance()->_force_crit = true;
         },
         1350},
        {"critical on the chilled", 100,
         [](CharControl& hero, CharControl& foe, SkillData&) {
             foe.AddState(BingLeng, 1, 9, 0);
             // The bonus is added to the critical percentage and not multiplied with it: 150 + 50
             // makes 200 %, so 1001 becomes 2002.
             hero._charAttribute.CritDamageWhenCold = 50;
             TestBed::Instance()->_force_crit = true;
         },
         2002},
        {"all or one, critical", 100,
         [](CharControl& hero, CharControl&, SkillData&) {
             // 6506 is 6.5 times 1001 with the half dropped. In the next row the same flag without
             // a critical leaves a blow of 1, whatever was rolled.
             hero._charAttribute.CritMoreOrOne = true;
             TestBed::Instance()->_force_crit = true;
         },
         6506},
        {"all or one, not critical", 100,
         [](CharControl& hero, CharControl&, SkillData&) { hero._charAttribute.CritMoreOrOne = true; }, 1},
        {"a share of the caster's life", 100,
         [](CharControl& hero, CharControl&, SkillData& skill) {
             // Ten percent of the caster's full life of 5000 adds 500 to the 1001.
             hero._charAttribute.SetLife(5000);
             Rune(skill, eSkillRuneType::AddDamagePercentByVit, 10);
         },
         1501},
        {"war cry and focus", 100,
         [](CharControl& hero, CharControl&, SkillData&) {
             // The two raises multiply: 1001 becomes 1201 and then 1321. Summed to 30 % they would
             // give 1301.
             hero.AddState(ZhanHou, 20, 1, 0);
             hero.AddState(NingShen, 10, 1, 0);
         },
         1321},
        {"a counter of two uses", 100,
         [](CharControl& hero, CharControl&, SkillData&) { hero.AddState(FanJi, 1, 2, 0); }, 3003},
        {"fear", 100, [](CharControl& hero, CharControl&, SkillData&) { hero.AddState(WeiJu, 1, 1, 0); }, 500},
        {"the foe's bark", 100, [](CharControl&, CharControl& foe, SkillData&) { foe.AddState(YuanGuShuPi, 30, 2, 0); },
         700},
        {"tempering adds fire beside", 100,
         [](CharControl& hero, CharControl&, SkillData&) { hero.AddState(CuiHuo, 30, 1, 0); }, 1001 + 300},
        {"the general's shield", 100,
         [](CharControl& hero, CharControl&, SkillData&) {
             // The blow is raised by half, from 1001 to 1501, for a wearer who has a shield up.
             hero._suit_data.emplace_back(eSuitType::DuYanDaJiang, 2);
             hero.AddState(HuDun, 500, 0, 0);
         },
         1501},
        {"a third, truncated", 33, [](CharControl&, CharControl&, SkillData&) {}, 330},
        {"two and a half, truncated", 250, [](CharControl&, CharControl&, SkillData&) {}, 2502},
        {"the share of life is added before the chilled target's rune raises it", 100,
         [](CharControl& hero, CharControl& foe, SkillData& skill) {
             // Adding first gives 1001 + 300 = 1301, and 20 % more is 1561. The other way round,
             // 1201 + 300 would be 1501.
             hero._charAttribute.SetLife(3000);
             Rune(skill, eSkillRuneType::AddDamagePercentByVit, 10);
             skill._skill_runes.push_back({._units = {{._type = eSkillRuneType::AddDamagePercentTargetHaveState,
                                                       ._level = 5,
                                                       ._value = 20,
                                                       ._state = BingLeng,
                                                       ._grow_value_or_percent = false}}});
             foe.AddState(BingLeng, 1, 9, 0);
         },
         1561},
        {"the chilled rune passes over a foe that is not chilled", 100,
         [](CharControl& hero, CharControl&, SkillData& skill) {
             // The same two runes against a foe without the chill: just the 300 from the caster's
             // life are added, which leaves 1301.
             hero._charAttribute.SetLife(3000);
             Rune(skill, eSkillRuneType::AddDamagePercentByVit, 10);
             skill._skill_runes.push_back({._units = {{._type = eSkillRuneType::AddDamagePercentTargetHaveState,
                                                       ._level = 5,
                                                       ._value = 20,
                                                       ._state = BingLeng,
                                                       ._grow_value_or_percent = false}}});
         },
         1301},
        {"two raising runes, each truncated in turn", 100,
         [](CharControl& hero, CharControl& foe, SkillData& skill) {
             // 333 raised by 20 % is 399.6, cut to 399; that raised by 50 % is 598.5, cut to 598.
             // A single truncation at the end would leave 599.
             hero._charAttribute._damage_min = hero._charAttribute._damage_max = 333;
             skill._level = 10;
             for (const auto& [state, value] : {std::pair{BingLeng, 20.f}, {ShiMing, 50.f}}) {
                 skill._skill_runes.push_back({._units = {{._type = eSkillRuneType::AddDamagePercentTargetHaveState,
                                                           ._level = 5,
                                                           ._value = value,
                                                           ._state = state,
                                                           ._grow_value_or_percent = false}}});
                 foe.AddState(state, 1, 9, 0);
             }
         },
         598},
        {"critical: the chill's bonus and the bonus of the hit's own element only", 100,
         [](CharControl& hero, CharControl& foe, SkillData& skill) {
             // The percentages sum to 150, 50 for the chill and 30 for fire, 230 in all, and
             // 2302.3 is cut to 2302. The 99 for cold and the 40 of CritValueIfFire stay out of
             // the sum.
             skill._actions.front()._damage_type = eDamageType::Fire;
             CharAttribute& sheet = hero._charAttribute;
             sheet._crit_damage = 150;
             sheet.CritDamageWhenCold = 50;
             sheet.Fire_damage_critvalue = 30;
             sheet.Cold_damage_critvalue = 99;
             sheet.CritValueIfFire = 40;
             foe.AddState(BingLeng, 1, 9, 0);
             TestBed::Instance()->_force_crit = true;
         },
         2302},
        {"all or one leaves the flat fire whole", 100,
         [](CharControl& hero, CharControl&, SkillData&) {
             // The flag brings the main hit down to 1, while the flat 100 is a hit of its own and
             // keeps its size.
             hero._charAttribute.CritMoreOrOne = true;
             hero._charAttribute.Fire_damage = 100;
         },
         1 + 100},
        {"the foe's bark cuts before the war cry raises", 100,
         [](CharControl& hero, CharControl& foe, SkillData&) {
             // A blow of 9 is small enough to tell the order. Cut by a fifth it is 7, and raised
             // by 30 % it is 9 again; raised first it would be 11 and then cut to 8.
             hero._charAttribute._damage_min = hero._charAttribute._damage_max = 9;
             foe.AddState(YuanGuShuPi, 20, 2, 0);
             hero.AddState(ZhanHou, 30, 1, 0);
         },
         9},
        {"the old dragon's might halves before the counter triples", 100,
         [](CharControl& hero, CharControl& foe, SkillData&) {
             // Half of 1001 is 500, and three times that is 1500. Tripled first, 3003 would halve
             // to 1501.
             foe.AddState(GuLongZhiLi, 1, 9, 0);
             hero.AddState(FanJi, 1, 2, 0);
         },
         1500},
    };
    for (const Row& row : rows) {
        Fresh();
        auto skill = Skill(row.percent);
        // Set before set_up runs, so that a row can put a damage of its own in place of the 1001.
        hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 1001;
        row.set_up(hero(), enemy(), *skill);
        hero()._skills = {skill};
        // One step lets the states added by the row settle before the cast begins.
        Step();
        CastAndWait(hero());
        RunFor(0.5f);
        EXPECT_EQ(Lost(enemy()), row.lost) << row.what;
    }

    // Loyalty: a share for each buff of the caster's.
    Fresh();
    hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 1001;
    hero()._suit_data.emplace_back(eSuitType::ZhongYiWuShuang, 4);
    // The suit's value is read from the content instead of being written down here, so the check
    // survives tuning. A value of 0 would make the check empty, hence the assertion.
    const float loyalty = hero().GetSuitValue(eSuitType::ZhongYiWuShuang);
    ASSERT_GT(loyalty, 0);
    for (const eStateType buff : {HuDun, DanQi, JiSu}) hero().AddState(buff, 1, 9, 0);
    Step();
    // The raise is counted per buff, so the test first makes sure that the three just added are
    // the only ones.
    ASSERT_EQ(hero().GetStateCount(true), 3);
    CastAndWait(hero());
    RunFor(0.5f);
    // Kept in single precision and in this grouping so that the truncation falls the same way.
    // With a suit value of 10, for instance, three buffs would give 1.3 times 1001, which is cut
    // to 1301.
    EXPECT_EQ(Lost(enemy()), Truncate<int64_t>((1 + 0.01f * (3 * loyalty)) * 1001.f));

    // The far shot: a foe outside the front row takes 1.3 times.
    Fresh();
    hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 1001;
    hero()._suit_data.emplace_back(eSuitType::BaiBuChuanYang, 4);
    ASSERT_GT(hero().GetSuitValue(eSuitType::BaiBuChuanYang), 0);
    // The back row holds only the fourth foe, in slot 4 behind the front slots 0 to 2, so the
    // target is certain.
    hero()._skills = {Skill(100, eSkillTarget::EnemyBack)};
    CastAndWait(hero());
    RunFor(0.5f);
    EXPECT_EQ(Lost(enemy(3)), 1301);
    // A soul's cast is not the wearer's own shot.
    enemy(3).SetHp(10'000);
    // The suit is still worn, yet with the soul's flag the same shot lands at its plain 1001. The
    // foe's life was refilled first so that Lost counts this cast alone.
    CastDataAndWait(hero(), Skill(100, eSkillTarget::EnemyBack), {.from_mohun_or_equipment = true});
    RunFor(0.5f);
    EXPECT_EQ(Lost(enemy(3)), 1001);

    // Fear brings a blow of 1 to nothing: the foe's bark is then not worn, and the blow still deals 1.
    for (const bool afraid : {false, true}) {
        Fresh();
        // Afraid, the 1 is halved to 0 and still lands as 1. Unafraid, 1001 is cut by 20 % to 800.
        // The uses left tell whether the bark was spent: 2 before, 1 once it has cut a blow.
        hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = afraid ? 1 : 1001;
        if (afraid) hero().AddState(WeiJu, 1, 1, 0);
        enemy().AddState(YuanGuShuPi, 20, 2, 0);
        Step();
        CastAndWait(hero());
        RunFor(0.5f);
        EXPECT_EQ(Lost(enemy()), afraid ? 1 : 800);
        EXPECT_EQ(enemy().GetStateUseTime(YuanGuShuPi), afraid ? 2 : 1) << afraid;
    }

    // Firm footing raises a basic attack only.
    Fresh();
    hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 1001;
    hero()._suit_data.emplace_back(eSuitType::WenGuGenJi, 4);
    const float footing = hero().GetSuitValue(eSuitType::WenGuGenJi);
    ASSERT_GT(footing, 0);
    // Both kinds strike with the same sheet and suit, so a difference can come only from the kind
    // of skill. There is no Fresh in between; just the foe's life is refilled.
    for (const eSkillMainType kind : {eSkillMainType::Basic, eSkillMainType::Mana}) {
        enemy().SetHp(10'000);
        hero()._skills = {Skill(100)};
        hero()._skills[0]->_type = kind;
        CastAndWait(hero());
        RunFor(0.5f);
        EXPECT_EQ(Lost(enemy()), kind == eSkillMainType::Basic ? Times(1001, 1 + 0.01f * footing) : 1001)
            << EnumName(kind);
    }
}

}  // namespace

namespace {

TEST_F(CastTest, WhatALandedHitBringsAndADodgedOneDoesNot) {
    Begin({0}, 1);
    Fresh();
    hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 1234;
    hero()._charAttribute.DrawLife = 10;
    hero()._charAttribute._stun_chance = 100;
    hero().SetHp(5000);
    // A hit rate of 0 against a draw of 100 makes the blow miss. Drain and a stun chance of 100
    // are set up as well, so the unchanged life and the missing stun show that a miss brings
    // neither.
    ASSERT_TRUE(draws::Next({draws::Any(), draws::Float(100, 0, 100)}));  // the damage roll, then the hit roll
    hero()._charAttribute._hit_rate = 0;
    EXPECT_FALSE(CastStuns(hero(), enemy()));
    EXPECT_EQ(Lost(enemy()), 0);
    EXPECT_EQ(hero().GetHP(), 5000) << "no drain";

    Fresh();
    hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 1234;
    hero()._charAttribute.DrawLife = 10;
    hero()._charAttribute._stun_chance = 30;
    hero()._charAttribute.Add_anger_after_crit = 3.9f;
    TestBed::Instance()->_force_crit = true;
    // A critical of 100 % leaves the damage at 1234, so it earns its anger without changing the
    // drain, which is a tenth of 1234 cut to 123. Of the 3.9 anger, 3 points count.
    hero()._charAttribute._crit_damage = 100;
    hero().SetHp(5000);
    hero()._charAttribute.IgnoreDodge = 100;  // which hits without a draw
    // The damage roll, the block's draw, then the stun's whole number below its chance.
    ASSERT_TRUE(draws::Next({draws::Any(), draws::Any(), draws::Int(29, 0, 100)}));
    EXPECT_TRUE(CastStuns(hero(), enemy()));
    EXPECT_EQ(Lost(enemy()), 1234);
    EXPECT_EQ(hero().GetHP(), 5123) << "a tenth of what it dealt";
    EXPECT_EQ(hero()._charState._anger, 3 + 6) << "three for the critical, six for the basic attack";
    // The stun of the first cast has to go, or CastStuns would find it again during the second.
    enemy().RemoveAllState();
    ASSERT_TRUE(draws::Next({draws::Any(), draws::Any(), draws::Int(30, 0, 100)}));
    EXPECT_FALSE(CastStuns(hero(), enemy())) << "a draw at the chance does not stun";

    // A block stuns whoever struck it.
    Fresh();
    enemy()._charAttribute._block_rate = 100;
    enemy()._charAttribute.BlockStun = 2;
    // The hero is passed as caster and as foe, since the block's stun falls on the one who struck.
    EXPECT_TRUE(CastStuns(hero(), hero())) << "the striker";
}

TEST_F(CastTest, AnActionClosesWithMoraleRegenerationAngerAndMana) {
    Begin({0}, 1);
    Fresh();
    // 1995 life is missing, and 10 % of that is 199.5, cut to 199. Likewise 10 % of 255 mana is
    // cut to 25. Morale starts one below its ceiling, so the first action reaches it and the
    // second has to stop there.
    hero()._charAttribute.SetLife(5000);
    hero().SetHp(3005);
    hero()._charAttribute.Life_by_loss_actionover = 10;
    hero()._charAttribute._mana = 255;
    hero().SetMp(100);
    hero()._charAttribute.BasicAttackAddMPPercent = 10;
    hero()._enemy_shiqi_max = 5;
    hero()._enemy_shiqi = 4;
    CastAndWait(hero());
    EXPECT_EQ(hero().GetHP(), 3005 + 199);
    EXPECT_EQ(hero()._charState._mp, 125);
    EXPECT_EQ(hero()._charState._anger, 6);
    EXPECT_EQ(hero()._enemy_shiqi, 5);
    CastAndWait(hero());
    EXPECT_EQ(hero()._enemy_shiqi, 5) << "never past its ceiling";

    // Changes the skill that the hero already holds, so the next cast differs from the first two
    // in its kind alone. The mana of 150 checked below is the starting 100 and two gains of 25;
    // the mana skill adds none.
    hero()._skills[0]->_type = eSkillMainType::Mana;
    hero()._charState._anger = 0;
    CastAndWait(hero());
    EXPECT_EQ(hero()._charState._anger, 5);
    EXPECT_EQ(hero()._charState._mp, 150) << "mana only after a basic attack";
    hero()._skills[0]->_type = eSkillMainType::Anger;
    hero()._charState._anger = kMaxAnger;
    CastAndWait(hero());
    EXPECT_EQ(hero()._charState._anger, 0) << "an anger skill spends all and earns none";

    enemy()._enemy_shiqi = 3;
    // The cut asks for 5 where there are only 3. Morale stops at 0, but the tip names the 5 asked
    // for and not the 3 taken.
    Utils::Instance()->Start(enemy().CutEnemyShiQi(5, 0), enemy());
    Step();
    EXPECT_EQ(enemy()._enemy_shiqi, 0);
    EXPECT_TRUE(Shows(enemy(), text::Get("tip_cut_shiqi") + "5"));
}

TEST_F(CastTest, CursesWeighOnTheHeroesAfterEachActionAndTheBlessingHealsTheEnemies) {
    using enum eMapBuffType;
    Begin({0}, 1);
    MapBuffManager& buffs = *MapBuffManager::Instance();
    // Fresh does not touch map buffs, so the curses added here are still in force for both casts
    // after it.
    for (const eMapBuffType curse : {RanJing, XiaoMi, ZhuoShang, YuHe}) buffs.AddMapBuff(curse, 1, -1);
    const float burn = buffs.GetBuffValue(RanJing), drain = buffs.GetBuffValue(XiaoMi),
                scorch = buffs.GetBuffValue(ZhuoShang), bless = buffs.GetBuffValue(YuHe);
    ASSERT_TRUE(burn > 0 && drain > 0 && scorch > 0 && bless > 0);
    Fresh();
    // Hero and enemy get the same life and mana, so that a difference after their actions can come
    // only from the side they are on.
    for (CharControl* unit : {&hero(), &enemy()}) {
        unit->_charAttribute.SetLife(5000);
        unit->SetHp(2000);
        unit->_charAttribute._mana = 255;
        unit->SetMp(255);
    }
    hero()._charState._anger = 50;
    CastAndWait(hero());
    const int burnt = Truncate(255 * burn * 0.01f);
    EXPECT_EQ(hero()._charState._mp, 255 - burnt);
    EXPECT_TRUE(Shows(hero(), fmt::format("{} [0044ff]MP -{}", text::Get("mapbuff_RanJing_name"), burnt)));
    // The 6 anger of the basic attack are earned as usual, and the curse takes its whole points
    // from the sum of 56.
    EXPECT_EQ(hero()._charState._anger, 50 + 6 - Truncate(drain));
    EXPECT_TRUE(Shows(hero(), fmt::format("{} [ff4400]{} - {}", text::Get("mapbuff_XiaoMi_name"), text::Get("ui_anger"),
                                          Truncate(drain))));
    RunFor(0.2f);
    // The loss is a share of the full life of 5000 and not of the 2000 he has: at 3 %, for
    // example, it would be 150.
    EXPECT_EQ(hero().GetHP(), 2000 - Truncate<int64_t>(scorch * 5000 * 0.01f));

    CastAndWait(enemy());
    RunFor(0.2f);
    // The 100 are the hero's blow from before. Had the enemy been healed after the hero's action
    // too, a second share would show here.
    EXPECT_EQ(enemy().GetHP(), 2000 - 100 + Truncate<int64_t>(bless * 5000 * 0.01f)) << "struck once, healed once";
    EXPECT_EQ(enemy()._charState._mp, 255) << "no curse on the enemies";
}

TEST_F(CastTest, SuitsActAfterTheWearersAction) {
    using enum eSuitType;
    Begin({0, 1}, 1);
    Fresh();
    // Each of these suits moves a figure of its own (life, anger, mana or a shield), so a single
    // cast can check all four side by side.
    for (const eSuitType suit : {UltraVit, KuangNuDouShi, DuYanDaJiang, WuJinYuanQuan})
        hero()._suit_data.emplace_back(suit, 4);
    hero()._charAttribute.SetLife(5000);
    hero().SetHp(1000);
    for (CharControl* unit : {&hero(), &hero(1)}) {
        unit->_charAttribute._mana = 255;
        // Starting from no mana, both heroes must end at exactly the suit's value, which shows
        // that the gift goes to the whole team and not to the wearer alone.
        unit->SetMp(0);
    }
    CastAndWait(hero());
    RunFor(0.2f);
    const auto value = [](eSuitType suit) { return hero().GetSuitValue(suit); };
    EXPECT_EQ(hero().GetHP(), 2000);
    EXPECT_EQ(hero()._charState._anger, 6 + Truncate(value(KuangNuDouShi)));
    // The shield is a share of the wearer's full life of 5000, not of the life he has at the
    // moment.
    EXPECT_EQ(hero().GetStateValue(HuDun), Truncate(value(DuYanDaJiang) * 5000 * 0.01f));
    for (const int index : {0, 1}) EXPECT_EQ(hero(index)._charState._mp, Truncate(value(WuJinYuanQuan))) << index;
}

TEST_F(CastTest, ACastPaysItsPriceOnceUnlessItIsFree) {
    Begin({0}, 1);
    Fresh();
    // This one skill object is used for most of the test. The hero holds it by pointer, so
    // changing its kind or its price here changes his next cast.
    auto skill = Skill(100);
    skill->_type = eSkillMainType::Mana;
    skill->_mana_cost = 20;
    hero()._skills = {skill};
    hero()._charAttribute._mana = hero()._charAttribute._mana = 255;
    hero()._charAttribute.AddDamageMPCostHP = 10;
    hero()._charAttribute.SetLife(5000);
    // 1500 life is less than the blood price of this cast, which is why the floor of 1 can be
    // seen.
    hero().SetHp(1500);
    hero().SetMp(50);
    CastAndWait(hero());
    EXPECT_EQ(hero()._charState._mp, 30);
    EXPECT_EQ(hero().GetHP(), 1) << "the blood price leaves one";

    hero()._charAttribute.AddDamageMPCostHP = 0;
    // With the blood price off, the 20 mana spent bring 2000 life, from 1 to 2001. The next cast
    // then has to leave that figure alone, because it is free.
    hero()._charAttribute.AddHPByCostMP = 1;
    CastAndWait(hero());
    EXPECT_EQ(hero()._charState._mp, 10);
    EXPECT_EQ(hero().GetHP(), 2001);

    GiveRune(hero(), eSkillRuneType::ChanceNoCostMP, 25);
    // 24.9 is below the chance of 25, so the cast is free. It goes through with 10 mana left
    // although the price is 20.
    NextFloatDraw(0, 100, 24.9f);
    CastAndWait(hero());
    EXPECT_EQ(hero()._charState._mp, 10) << "a free cast";
    EXPECT_EQ(hero().GetHP(), 2001) << "with nothing for the spell it did not pay";
    EXPECT_TRUE(Shows(hero(), text::Get("zhugeliang_passive1_name")));
    NextFloatDraw(0, 100, DrawAbove(0, 100, 25));
    // Filled to 30, so that a cast that pays its 20 ends at 10.
    hero().SetMp(30);
    CastAndWait(hero());
    EXPECT_EQ(hero()._charState._mp, 10) << "a draw at the chance pays";

    // Repeats pay nothing, and a skill without actions is not even paid for.
    hero()._charAttribute.AddBasicAttackCastTime = 2;
    hero().SetMp(50);
    hero()._passive_runes.clear();
    skill->_type = eSkillMainType::Basic;
    skill->_mana_cost = 0;
    // The bonus of 2 makes three strikes of 100 out of one. The foe has already been hit by the
    // casts above, so the loss is measured from here.
    const int64_t before = Lost(enemy());
    CastAndWait(hero());
    EXPECT_EQ(Lost(enemy()) - before, 300);
    // A copy, so that emptying its actions leaves the first skill as it was. Afterwards both the
    // 50 mana and the morale of 0 are unchanged: such a cast ends before it pays and before it
    // closes.
    auto nothing = std::make_shared<SkillData>(*skill);
    nothing->_actions.clear();
    nothing->_type = eSkillMainType::Mana;
    nothing->_mana_cost = 20;
    hero()._skills = {nothing};
    hero()._enemy_shiqi = 0;
    hero()._enemy_shiqi_max = 5;
    CastAndWait(hero());
    EXPECT_EQ(hero()._charState._mp, 50);
    EXPECT_EQ(hero()._enemy_shiqi, 0);
}

}  // namespace

namespace {

// A sword whose only attributes are these.
std::shared_ptr<Equipment> Converter(const std::vector<eEquipmentAttrType>& kinds) {
    auto piece = EquipmentGenerator::GenerateEquipment(10, 0, 0, eEquipmentType::Weapon_Sword, -1, 1, 0, 0, 0);
    // The generated attributes are thrown away, so that only the kinds passed in can turn the
    // element of a blow.
    piece->_data._attrs.clear();
    for (const eEquipmentAttrType kind : kinds)
        piece->_data._attrs.push_back({._type = kind, ._value1 = 100, ._level = 10, ._quality = 3});
    return piece;
}

TEST_F(CastTest, AHitTakesTheElementOfTheBarrierTheSoulsTheColdFlowAndTheSuitsInTurn) {
    using enum eSuitType;
    Begin({0}, 1);
    // Each element meets a resistance of its own, so that what is lost tells the element of the hit.
    auto resistant = [this] {
        // The four figures fit 200 / (200 + resistance): 200 / 400 is a half, 200 / 800 a quarter,
        // 200 / 2000 a tenth and 200 / 250 four fifths. No two elements share a result, and a
        // physical blow keeps its whole 1000.
        CharAttribute& sheet = enemy()._charAttribute;
        sheet._fire_res = 200;       // a half gets through at level 10
        sheet._cold_res = 600;       // a quarter
        sheet._lighting_res = 1800;  // a tenth
        sheet._shadow_res = 50;      // four fifths
    };
    struct Row {
        const char* what;
        eDamageType element;
        std::function<void()> set_up;
        int64_t lost;
    };
    const Row rows[] = {
        {"physical", eDamageType::Physic, [] {}, 1000},
        {"the fire barrier makes a hero's blow fire", eDamageType::Physic,
         [] { JieJieManager::Instance()->AddJieJie(JieJie_LieHuo, 10, 9, nullptr, 0, 0); }, 500},
        {"cold to dark to fire", eDamageType::Cold,
         [] {
             // The suits take their turns in a fixed order: cold to dark, dark to fire, fire to
             // lightning, lightning to cold. Each acts once, so one blow can pass through several
             // of them and be struck with the last element reached.
             hero()._suit_data = {{ColdToDark, 4}, {DarkToFire, 4}};
         },
         500},
        {"and on to lightning", eDamageType::Cold,
         [] {
             hero()._suit_data = {{ColdToDark, 4}, {DarkToFire, 4}, {FireToThunder, 4}};
         },
         100},
        {"all four come round to cold", eDamageType::Cold,
         [] {
             hero()._suit_data = {{ColdToDark, 4}, {DarkToFire, 4}, {FireToThunder, 4}, {ThunderToCold, 4}};
         },
         250},
        {"a suit of another source leaves the cold", eDamageType::Cold,
         [] {
             hero()._suit_data = {{DarkToFire, 4}};
         },
         250},
        {"lightning turns cold after the cold suit had its turn", eDamageType::Lighting,
         [] {
             // Taken in the order listed here, lightning would turn cold and then dark, and 800
             // would be lost. The 250 shows that the order of the list does not count.
             hero()._suit_data = {{ThunderToCold, 4}, {ColdToDark, 4}};
         },
         250},
        {"the piece turns a physical blow cold, over the barrier's fire", eDamageType::Physic,
         [] {
             // The barrier alone would make the blow fire and cost 500, as in the second row. The
             // piece of equipment acts after it, so cold is what arrives.
             JieJieManager::Instance()->AddJieJie(JieJie_LieHuo, 10, 9, nullptr, 0, 0);
             hero()._charState._equipments0[0] = Converter({eEquipmentAttrType::PhysicToColdDamage});
         },
         250},
        {"cold comes before dark and lightning on the piece", eDamageType::Physic,
         [] {
             using enum eEquipmentAttrType;
             // Cold is listed last and still wins, so the choice does not follow the order of the
             // attributes either.
             hero()._charState._equipments0[0] =
                 Converter({PhysicToLightingDamage, PhysicToShadowDamage, PhysicToColdDamage});
         },
         250},
        {"the piece's lightning", eDamageType::Physic,
         [] { hero()._charState._equipments0[0] = Converter({eEquipmentAttrType::PhysicToLightingDamage}); }, 100},
        {"the hell lord's fire", eDamageType::Physic,
         [] {
             const auto soul = MoHun::GenerateMoHunBuType(eMoHunType::HellLord);
             soul->_type_subs = {eMoHunType::YeMoLingZhu};
             hero()._charState.SetMoHun(soul);
         },
         500},
        {"the cold flow has the last word, and raises the cold", eDamageType::Physic,
         [] {
             const auto soul = MoHun::GenerateMoHunBuType(eMoHunType::HellLord);
             soul->_type_subs = {eMoHunType::YeMoLingZhu};
             hero()._charState.SetMoHun(soul);
             // The state turns the hell lord's fire into cold and raises it by 1 %: a quarter of
             // 1010 is 252.5, cut to 252.
             hero().AddState(HanLiu, 1, 1, 0);
         },
         252},
    };
    for (const Row& row : rows) {
        Fresh();
        // Barriers and the soul outlast Fresh, so what the last row set is taken away here. The
        // resistances must be given after Fresh, because Blank has just replaced the enemy's
        // sheet.
        JieJieManager::Instance()->ClearAllJieJie();
        hero()._charState.SetMoHun(nullptr);
        resistant();
        hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 1000;
        auto skill = Skill(100);
        skill->_actions.front()._damage_type = row.element;
        hero()._skills = {skill};
        row.set_up();
        Step();
        CastAndWait(hero());
        RunFor(0.5f);
        EXPECT_EQ(Lost(enemy()), row.lost) << row.what;
    }

    // The fire barrier is the heroes': an enemy's blow stays physical under it.
    Fresh();
    JieJieManager::Instance()->ClearAllJieJie();
    JieJieManager::Instance()->AddJieJie(JieJie_LieHuo, 10, 9, nullptr, 0, 0);
    // Turned to fire, the blow of 100 would come to 50 against this resistance; the full 100 lost
    // shows that it stayed physical.
    hero()._charAttribute._fire_res = 200;
    EXPECT_EQ(enemy().EquipmentForceDamageType(), eDamageType::None);
    CastAndWait(enemy());
    RunFor(0.5f);
    EXPECT_EQ(Lost(hero()), 100);
    // The manager is a singleton, so a barrier left standing could still act on whatever uses it
    // next.
    JieJieManager::Instance()->ClearAllJieJie();
}

}  // namespace

namespace {

// Some shares are taken as hundredths in single precision, a hair under the whole share; the percent heal divides.
TEST_F(CastTest, SharesInHundredthsFallAPointShortWhereThePercentHealDoesNot) {
    Begin({0, 1}, 1);
    Fresh();
    // Static, so that the lambdas in the cases can call it without capturing anything.
    static constexpr auto support = [](eSkillType kind, float value) {
        auto skill = Skill(value, eSkillTarget::Self);
        skill->_type = eSkillMainType::Derive;
        skill->_actions.front()._type = kind;
        return skill;
    };
    // All cases ask for 20 % of 10,000, starting from 1000 life and no mana. Taken in hundredths
    // the share comes out just under 2000 and is cut to 1999; divided by 100 it is 2000 exactly.
    const struct {
        const char* what;
        std::function<void()> set_up;
        int64_t hp, mp;
    } cases[] = {
        {"a percent heal", [] { hero()._skills = {support(eSkillType::HealPercent, 20)}; }, 1000 + 2000, 0},
        {"mana in hundredths", [] { hero()._skills = {support(eSkillType::AddMPPercent, 20)}; }, 1000, 1999},
        {"mana after a basic attack",
         [] {
             hero()._skills = {Skill(0)};  // a basic strike of nothing at the foe
             hero()._charAttribute.BasicAttackAddMPPercent = 20;
         },
         1000, 1999},
        {"life for the targets",
         [] {
             auto skill = support(eSkillType::Heal, 0);
             Rune(*skill, eSkillRuneType::AddHPForTarget, 20);
             hero()._skills = {skill};
         },
         1000 + 1999, 0},
    };
    for (const auto& c : cases) {
        Fresh();
        // Blank leaves a ceiling of 100 mana, far too low for a gain of 1999, so it is raised
        // before the cast.
        hero()._charAttribute._mana = 10'000;
        hero().SetMp(0);
        hero().SetHp(1000);
        c.set_up();
        CastAndWait(hero());
        EXPECT_EQ(hero().GetHP(), c.hp) << c.what;
        EXPECT_EQ(hero()._charState._mp, c.mp) << c.what;
    }
}

TEST_F(CastTest, SupportActionsHealShieldAndInflictByTheirRules) {
    // Five heroes, so that the back row has somebody for the widened shield to reach.
    Begin({0, 1, 2, 3, 4}, 1);
    Fresh();
    battle()._waiting_action = battle()._casting_action = true;  // no state ticks but by the test
    auto support = [](eSkillType kind, eSkillTarget target, float value, eStateType state = eStateType::None) {
        auto skill = Skill(value, target);
        skill->_type = eSkillMainType::Derive;  // no anger and no after-action of a basic attack
        skill->_actions.front()._type = kind;
        skill->_actions.front()._add_state_type = state;
        return skill;
    };
    // A heal of the caster's damage times the value.
    hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 1234;
    // 1234 at 150 % is 1851. Starting from 5000 leaves room for the whole heal under the ceiling
    // of 10,000.
    hero().SetHp(5000);
    hero()._skills = {support(eSkillType::Heal, eSkillTarget::Self, 150)};
    CastAndWait(hero());
    EXPECT_EQ(hero().GetHP(), 5000 + 1851);

    // A shield is a share of the caster's life; the rune widens it to the back row.
    hero()._charAttribute.SetLife(8000);
    auto shield = support(eSkillType::AddState, eSkillTarget::Self, 25, HuDun);
    Rune(*shield, eSkillRuneType::GetMoreArmorTarget, 1.9f);
    // The expected share is asked back from the skill after its level is set, so the check does
    // not assume that the 25 stays 25.
    shield->SetLevel(10, 5, -1, -1, nullptr);
    hero()._skills = {shield};
    CastAndWait(hero());
    RunFor(0.5f);
    EXPECT_EQ(hero().GetStateValue(HuDun), Truncate(8000 * shield->GetDamagePercent(0, true) / 100));
    int shielded_behind = 0;
    // Only units behind the front row are counted. Of the rune's 1.9, one whole target is added.
    for (CharControl* unit : battle()._hero_list) shielded_behind += !unit->IsFront() && unit->HaveState(HuDun);
    EXPECT_EQ(shielded_behind, 1) << "one more, drawn from the back row";

    // Burning from the first action is a share of the damage; from a later one, of the damage by level.
    hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 1000;
    auto burn = support(eSkillType::AddState, eSkillTarget::EnemyFront, 40, RanShao);
    burn->_actions.push_back(burn->_actions.front());
    // The second action differs from the first in its state only. The burning of the first is 40 %
    // of 1000. The bleeding of the second is half of 1000 times 12, which is 6000: it takes the
    // fixed half and not the 40 of the action.
    burn->_actions.back()._add_state_type = LiuXue;
    hero()._skills = {burn};
    hero()._charState._level = 45;
    CastAndWait(hero());
    EXPECT_EQ(enemy().GetStateValue(RanShao), 400);
    EXPECT_EQ(enemy().GetStateValue(LiuXue), Truncate(1000 * 12 * 0.5f)) << "the factor of a level in the forties";
    EXPECT_EQ(Record(enemy(), RanShao)._duration, 3);

    // A chance of 0.3 applies up to a draw of 0.3 (the generator's nearest below it).
    enemy().RemoveAllState();
    auto maybe = support(eSkillType::AddState, eSkillTarget::EnemyFront, 10, PoJia);
    maybe->_actions.front()._add_state_percent = 0.3f;
    maybe->_actions.front()._state_duration = 5;
    hero()._skills = {maybe};
    // One draw on either side of the chance. The state is removed and a step taken before each
    // cast, or one left from the round before would pass for a new one.
    for (const auto& [draw, applied] : {std::pair{0.2999999, true}, {0.31, false}}) {
        enemy().RemoveAllState();
        Step();
        // The chance's draw, then the resistance roll of the debuff.
        ASSERT_TRUE(draws::Next({draws::Float(draw), draws::Float(0.9)}));
        CastAndWait(hero());
        EXPECT_EQ(enemy().HaveState(PoJia), applied) << draw;
    }

    // The old tree's guard shields its wearer after the cast.
    enemy().RemoveAllState();
    // The shield given earlier in this test has to go, or it would be found along with the
    // guard's.
    hero().RemoveAllState();
    hero()._charAttribute.SetLife(5000);
    hero()._charState.SetMoHun(MoHun::GenerateMoHunBuType(eMoHunType::GuShuWeiShi));
    const float guard = hero().GetMoHunValue(eMoHunType::GuShuWeiShi);
    ASSERT_GT(guard, 0);
    // A heal of nothing, so that the shield seen afterwards can come only from the soul.
    hero()._skills = {support(eSkillType::Heal, eSkillTarget::Self, 0)};
    CastAndWait(hero());
    RunFor(0.5f);
    EXPECT_EQ(hero().GetStateValue(HuDun), Truncate(guard * 5000 * 0.01f));
    hero()._charState.SetMoHun(nullptr);
}

}  // namespace

namespace {

TEST_F(CastTest, RunesActOnEachLandedHitAndAtTheEndOfTheRepetition) {
    Begin({0}, 1);
    // Each row is one rune on a skill of level 10. set_up runs before the cast and may still
    // change the damage, and check reads the outcome once the hits have landed.
    struct Row {
        const char* what;
        eSkillRuneType rune;
        float value;
        eStateType state;
        std::function<void()> set_up;
        std::function<void()> check;
    };
    const Row rows[] = {
        {"morale cut", eSkillRuneType::CutShiQiToTarget, 300, eStateType::None,
         [this] {
             // The rune's value counts in hundredths of a point: 300 cuts 3, so 5 becomes 2.
             enemy()._enemy_shiqi_max = 5;
             enemy()._enemy_shiqi = 5;
         },
         [this] { EXPECT_EQ(enemy()._enemy_shiqi, 2); }},
        {"healing from a burning target", eSkillRuneType::AddHPTargetHaveState, 25, RanShao,
         [this] {
             // The target burns, so a quarter of the 1000 dealt comes back: 5000 becomes 5250.
             enemy().AddState(RanShao, 1, 3, 0);
             hero().SetHp(5000);
         },
         [this] { EXPECT_EQ(hero().GetHP(), 5250); }},
        {"a shield from the damage dealt", eSkillRuneType::GetArmorByDamage, 10, eStateType::None, [] {},
         [this] { EXPECT_EQ(hero().GetStateValue(HuDun), 100); }},
        {"bleeding by the damage of the level", eSkillRuneType::AddStateToTarget, 1, LiuXue,
         [this] { hero()._charState._level = 25; },
         [this] { EXPECT_EQ(enemy().GetStateValue(LiuXue), Truncate(1000 * 4 * 0.5f)); }},
        {"haste for the target", eSkillRuneType::AddSpeedForTarget, 30, eStateType::None, [] {},
         [this] {
             EXPECT_EQ(enemy().GetStateValue(JiSu), 30);
             EXPECT_EQ(Record(enemy(), JiSu)._duration, 2);
         }},
        {"shaking off a debuff", eSkillRuneType::RemoveSelfDebuff, 1.9f, eStateType::None,
         [this] {
             // Two debuffs against a value of 1.9: one is shaken off, and the fraction does not
             // count for a second.
             hero().AddState(PoJia, 1, 9, 0);
             hero().AddState(ShiMing, 1, 9, 0);
         },
         [this] { EXPECT_EQ(hero().GetStateCount(false), 1); }},
        {"half a debuff shakes off none", eSkillRuneType::RemoveSelfDebuff, 0.5f, eStateType::None,
         [this] {
             hero().AddState(PoJia, 1, 9, 0);
             hero().AddState(ShiMing, 1, 9, 0);
         },
         [this] { EXPECT_EQ(hero().GetStateCount(false), 2); }},
        {"no healing from a drain of less than one", eSkillRuneType::AddHPByDamage, 3, eStateType::None,
         [this] {
             // 3 % of a blow of 20 is 0.6, which is cut to 0, so the hero's life does not move at
             // all.
             hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 20;
             hero().SetHp(5000);
         },
         [this] {
             EXPECT_EQ(Lost(enemy()), 20);
             EXPECT_EQ(hero().GetHP(), 5000);
         }},
        {"lifting a debuff from the target", eSkillRuneType::RemoveDebuffForTarget, 1.9f, eStateType::None,
         [this] {
             enemy().AddState(PoJia, 1, 9, 0);
             enemy().AddState(ShiMing, 1, 9, 0);
         },
         [this] { EXPECT_EQ(enemy().GetStateCount(false), 1); }},
    };
    for (const Row& row : rows) {
        Fresh();
        battle()._waiting_action = battle()._casting_action = true;  // no state ticks but by the test
        hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 1000;
        auto skill = Skill(100);
        skill->_level = 10;
        // A percent of 100 leaves nothing to chance for the runes that draw. The rows expect the
        // value just as it is written, without any growth by level.
        skill->_skill_runes.push_back({._units = {{._type = row.rune,
                                                   ._level = 5,
                                                   ._value = row.value,
                                                   ._state = row.state,
                                                   ._percent = 100,
                                                   ._grow_value_or_percent = false}}});
        hero()._skills = {skill};
        row.set_up();
        Step();
        CastAndWait(hero());
        RunFor(0.5f);
        // The checks carry no label of their own, so the trace adds the row's name to a failure
        // inside them.
        SCOPED_TRACE(row.what);
        row.check();
    }

    // Frenzy: a fifth of the life at the first repetition, never below 1, and a fifth more damage.
    Fresh();
    battle()._waiting_action = battle()._casting_action = true;
    // A fifth of 1234 is 246.8, cut to 246, and the blow of 100 rises to 120.
    hero()._charAttribute.AddDamageActionCostHP = true;
    hero().SetHp(1234);
    CastAndWait(hero());
    EXPECT_EQ(hero().GetHP(), 1234 - 246);
    EXPECT_EQ(Lost(enemy()), 120);
    // With 1 life left there is nothing more to take, and the price does not kill the one who pays
    // it.
    hero().SetHp(1);
    CastAndWait(hero());
    EXPECT_EQ(hero().GetHP(), 1);
    hero().SetHp(1000);
    hero()._skills[0]->_type = eSkillMainType::Derive;
    CastAndWait(hero());
    EXPECT_EQ(hero().GetHP(), 1000) << "a derived skill pays no blood";
    hero()._skills[0]->_type = eSkillMainType::Mana;
    // The kind is no longer a derived one, so here it is the soul's flag that spares the blood.
    CastDataAndWait(hero(), hero()._skills[0], {.no_cost_mana = true, .from_mohun_or_equipment = true});
    EXPECT_EQ(hero().GetHP(), 1000) << "nor a soul's cast";
}

}  // namespace

namespace {

TEST_F(CastTest, RunesOfTheHitWaitForACriticalAndPassOverADodgeAndADerivedBall) {
    Begin({0, 1, 2}, 2);
    auto entry = [](SkillData& skill, eSkillRuneType type, float value, float percent = 0) {
        skill._level = 10;
        skill._skill_runes.push_back(
            {._units = {
                 {._type = type, ._level = 5, ._value = value, ._percent = percent, ._grow_value_or_percent = false}}});
    };
    // After a critical hit only: the caster's gauge, and that of every standing hero.
    for (const bool crit : {false, true}) {
        Fresh();
        battle()._waiting_action = battle()._casting_action = true;
        auto skill = Skill(100);
        // The caster gets both gains, 15 of his own and 10 as one of the team, which makes 25. The
        // second hero gets the 10 alone and goes from 40 to 50.
        entry(*skill, eSkillRuneType::AddActionAfterCrit, 15);
        entry(*skill, eSkillRuneType::AddActionForAllAfterCrit, 10);
        hero()._skills = {skill};
        gauge(hero(1)) = 40;
        gauge(hero(2)) = 20;
        // Written directly, so that he counts as fallen without the rest of a death running. The
        // next Fresh fills his life again.
        hero(2)._charState._hp = 0;
        TestBed::Instance()->_force_crit = crit;
        CastAndWait(hero());
        RunFor(0.5f);
        EXPECT_EQ(gauge(hero()), crit ? 25 : 0) << crit;
        EXPECT_EQ(gauge(hero(1)), crit ? 50 : 40) << crit;
        EXPECT_EQ(gauge(hero(2)), 20) << "not for the fallen";
    }

    // A dodged hit drains, shields and cuts nothing.
    Fresh();
    battle()._waiting_action = battle()._casting_action = true;
    hero()._charAttribute._hit_rate = 0;
    hero().SetHp(5000);
    // If the blow landed, the three runes would bring life, a shield and a cut of 3 morale. The
    // cut has a percent of 100, so nothing but the dodge holds it back.
    enemy()._enemy_shiqi_max = enemy()._enemy_shiqi = 5;
    auto blocked = Skill(100);
    entry(*blocked, eSkillRuneType::AddHPByDamage, 10);
    entry(*blocked, eSkillRuneType::GetArmorByDamage, 10);
    entry(*blocked, eSkillRuneType::CutShiQiToTarget, 300, 100);
    hero()._skills = {blocked};
    CastAndWait(hero());
    RunFor(0.5f);
    // The checks that follow say something only if the blow really missed, so the test stops here
    // if it did not.
    ASSERT_EQ(Lost(enemy()), 0) << "dodged";
    EXPECT_EQ(hero().GetHP(), 5000);
    EXPECT_FALSE(hero().HaveState(HuDun));
    EXPECT_EQ(enemy()._enemy_shiqi, 5);

    // A derived ball stops after its main hit.
    Fresh();
    battle()._waiting_action = battle()._casting_action = true;
    hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 1000;
    hero().SetHp(5000);
    auto ball = Skill(100);
    ball->_type = eSkillMainType::Derive;
    // After an ordinary blow of 1000 this rune would give back 500.
    entry(*ball, eSkillRuneType::AddHPByDamage, 50);
    hero()._skills = {ball};
    CastAndWait(hero());
    RunFor(0.5f);
    ASSERT_EQ(Lost(enemy()), 1000);
    EXPECT_EQ(hero().GetHP(), 5000);

    // A state of a rune is put on a standing target, never on a fallen one.
    for (const bool falls : {false, true}) {
        Fresh();
        battle()._waiting_action = battle()._casting_action = true;
        hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 1000;
        auto blind = Skill(100);
        blind->_level = 10;
        blind->_skill_runes.push_back({._units = {{._type = eSkillRuneType::AddStateToTarget,
                                                   ._level = 5,
                                                   ._value = 2,
                                                   ._state = ShiMing,
                                                   ._percent = 100,
                                                   ._grow_value_or_percent = true}}});
        hero()._skills = {blind};
        CharControl& target = *battle()._enemy_list.front();
        // 500 life is less than the blow of 1000. The fall comes in the last round, because a
        // fallen foe does not stay in the battle for another one.
        if (falls) target.SetHp(500);
        const RoutineHandle cast = hero().Start(hero().CastSkill(0));
        ASSERT_TRUE(RunUntil([&] { return !cast.running(); }));
        // Read as soon as the cast ends. A fallen foe keeps its states for half a second, so one
        // put on it by the rune would still be seen.
        EXPECT_EQ(target.HaveState(ShiMing), !falls) << falls;
    }
}

TEST_F(CastTest, AngerRunesCountWholePoints) {
    Begin({0, 1}, 1);
    // A healing of nothing on the whole team.
    const auto rally = [] { return Rally(eSkillTarget::TeammateAll); };
    Fresh();
    // The skill from Rally earns no anger, so the figures below belong to the runes alone: 0.9 is
    // cut to 0 and 2.9 to 2.
    auto short_of_one = rally();
    Rune(*short_of_one, eSkillRuneType::AddAngerForTarget, 0.9f);
    hero()._skills = {short_of_one};
    CastAndWait(hero());
    EXPECT_EQ(hero(1)._charState._anger, 0) << "nine tenths of a point is none";

    Fresh();
    auto team = rally();
    Rune(*team, eSkillRuneType::AddAngerForTeam, 2.9f);
    hero()._skills = {team};
    CastAndWait(hero());
    EXPECT_EQ(hero()._charState._anger, 2);
    EXPECT_EQ(hero(1)._charState._anger, 2);
}

TEST_F(CastTest, GemRunesRollInTurn) {
    Begin({0, 12}, 1);
    // The hero is asked for by the number given to Begin and not by his place in this team of two.
    CharControl& caster = hero(12);
    auto entry = [](SkillData& skill, eSkillRuneType type, float percent) {
        skill._level = 10;
        skill._skill_runes.push_back(
            {._units = {{._type = type, ._level = 5, ._percent = percent, ._grow_value_or_percent = true}}});
    };
    const auto rally = [] { return Rally(eSkillTarget::Self); };
    // Each on its own roll, ice first.
    Fresh();
    // Fresh leaves the gems alone, so old ones are removed here or they would be counted with the
    // new.
    caster.ClearTianXinGem();
    auto gems = rally();
    // Both chances are 100, so both gems come. The list keeps the order in which they were gained,
    // which shows that the ice is rolled first.
    entry(*gems, eSkillRuneType::AddTianJingCold, 100);
    entry(*gems, eSkillRuneType::AddTianJingDark, 100);
    caster._skills = {gems};
    CastAndWait(caster);
    EXPECT_EQ(caster.GetTianXinGemList(), (std::vector{kIceGem, kDarkGem}));

    // A gem of either kind.
    Fresh();
    caster.ClearTianXinGem();
    auto any = rally();
    entry(*any, eSkillRuneType::AddTianJingRandom, 100);
    caster._skills = {any};
    CastAndWait(caster);
    // The size is asserted first, since front() needs a list that holds something.
    ASSERT_EQ(caster.GetTianXinGemList().size(), 1u);
    EXPECT_THAT(caster.GetTianXinGemList().front(), testing::AnyOf(kIceGem, kDarkGem));
}

}  // namespace

namespace {

TEST_F(CastTest, TheColdBloodSuitCoolsTheWearerAndTheOneBehindAndTheFallenGoLater) {
    Begin({0, 1, 2, 3}, 2);
    Fresh();
    // Who has somebody behind him depends on the formation, so the first hero is tried and then
    // the others, until one is found.
    CharControl* behind = battle().GetBackwardUnit(hero());
    CharControl* wearer = &hero();
    if (!behind) {
        for (CharControl* unit : battle()._hero_list) {
            if ((behind = battle().GetBackwardUnit(*unit))) {
                wearer = unit;
                break;
            }
        }
    }
    ASSERT_TRUE(behind) << "a hero with another behind him";
    wearer->_suit_data.emplace_back(eSuitType::ReXueHanLiu, 4);
    const float value = wearer->GetSuitValue(eSuitType::ReXueHanLiu);
    ASSERT_GT(value, 0);
    // Whenever the draw cools the wearer, the one behind is cooled with him.
    int cooled = 0;
    // No draw is queued here. Over twelve casts the chance is expected to succeed at least once
    // and to fail at least once. At 100 a blow, the casts take 1200 of the foe's 10,000 life, so
    // he stands to the end.
    for (int cast_count = 0; cast_count < 12; ++cast_count) {
        wearer->RemoveAllState();
        behind->RemoveAllState();
        bool both = false, wearer_only = false;
        const RoutineHandle cast = wearer->Start(wearer->CastSkill(0));
        ASSERT_TRUE(RunUntil([&] {
            both |= wearer->HaveState(HanLiu) && behind->HaveState(HanLiu);
            // Checked at every moment of the cast, because the state might be gone by its end. A
            // wearer cooled alone, even briefly, would mean that the two do not share one draw.
            wearer_only |= wearer->HaveState(HanLiu) && !behind->HaveState(HanLiu);
            return !cast.running();
        }));
        EXPECT_FALSE(wearer_only);
        cooled += both;
    }
    EXPECT_GT(cooled, 0);
    EXPECT_LT(cooled, 12) << "at " << value << " the draw sometimes fails";

    // A fallen enemy's display fades after half a second and goes with it two seconds later; a hero's stays.
    const Ref<Object> body = &enemy().object(), display = &enemy().GetBattleUnitHud()->object();
    timing::SetScale(1);
    enemy().TakeDamage({.damage = 20'000});
    hero(1).TakeDamage({.damage = 20'000});
    Step();
    // The body is due to go after 0.5 + 2 seconds. It is looked for on either side of that, at
    // about 2.3 and 2.7 s, and the two Refs turn empty once their objects are gone.
    RunFor(2.3f);
    EXPECT_TRUE(body && display);
    RunFor(0.4f);
    EXPECT_FALSE(body || display);
    EXPECT_TRUE(Ref<Object>(&hero(1).object()));
}

}  // namespace

namespace {

TEST_F(CastTest, CelestialGemsAreHeldOnlyByTheirHeroAndFireOneRepetitionEach) {
    Begin({0, 12}, 1);
    Fresh();
    battle()._waiting_action = battle()._casting_action = true;
    CharControl& gems = hero(12);
    auto volley = Skill(100);
    volley->_actions.front()._cast_by_tianjing = true;
    // Both heroes hold the very same skill, so a difference between their answers comes from the
    // hero and not from the skill.
    hero()._skills = gems._skills = {volley};
    _tips.clear();
    EXPECT_FALSE(hero().CanCastSkill(0, true));
    EXPECT_EQ(last_tip(), "") << "another hero is refused without a word";
    EXPECT_FALSE(gems.CanCastSkill(0, true));
    EXPECT_EQ(last_tip(), text::Get("tip_no_tianjing"));
    gems.AddTianXinGem(kIceGem, 1);
    EXPECT_TRUE(gems.CanCastSkill(0, true));

    // The gem action: two of a kind by its element, or by a draw when it has none; nobody else gets any.
    auto gain = Skill(2, eSkillTarget::Self);
    gain->_type = eSkillMainType::Derive;
    gain->_actions.front()._type = eSkillType::AddTianXinGem;
    // Without an element the draw decides: up to 0.5 gives ice, above it dark. With an element the
    // draw points the other way and must be passed over: dark at 0.1 stays dark, and fire at 0.9
    // gives ice.
    const std::tuple<eDamageType, float, int> cases[] = {{eDamageType::None, 0.5f, kIceGem},
                                                         {eDamageType::None, 0.51f, kDarkGem},
                                                         {eDamageType::Dark, 0.1f, kDarkGem},
                                                         {eDamageType::Fire, 0.9f, kIceGem}};
    for (const auto& [element, draw, gem] : cases) {
        gems.ClearTianXinGem();
        gain->_actions.front()._damage_type = element;
        gems._skills = {gain};
        // The row's 0.5 is queued as a figure just below the edge.
        ASSERT_TRUE(draws::Next({draws::Float(draw == 0.5f ? 0.4999999 : draw)}));
        CastAndWait(gems);
        EXPECT_EQ(gems.GetTianXinGemList(), (std::vector{gem, gem})) << EnumName(element) << " " << draw;
    }
    hero()._skills = {gain};
    CastAndWait(hero());
    EXPECT_TRUE(hero().GetTianXinGemList().empty());

    // An action fired by the gems repeats once for each, in their order, and spends them all.
    gems.ClearTianXinGem();
    for (const int gem : {kIceGem, kDarkGem, kDarkGem}) gems.AddTianXinGem(gem, 1);
    // 5 is the action's own number of repeats. Once the gems fire it, the three gems set the
    // number instead.
    volley->_actions.front()._cast_time = 5;
    volley->_actions.front()._cast_by_tianjing = false;
    gems._skills = {volley};
    CastAndWait(gems);
    EXPECT_TRUE(gems.GetTianXinGemList().size() == 3) << "an action that the gems do not fire keeps them";
    volley->_actions.front()._cast_by_tianjing = true;
    volley->_actions.front()._damage_type = eDamageType::Physic;
    // Against these resistances a blow of 100 keeps 25 as cold and 80 as dark. The sum of 185
    // therefore tells the element of the hits, although the action itself is physical.
    enemy()._charAttribute._cold_res = 600;
    enemy()._charAttribute._shadow_res = 50;
    enemy().SetHp(10'000);
    CastAndWait(gems);
    RunFor(0.5f);
    EXPECT_TRUE(gems.GetTianXinGemList().empty());
    EXPECT_EQ(Lost(enemy()), 25 + 80 + 80) << "ice, dark, dark: one each for the three gems";
}

TEST_F(CastTest, AnActionRepeatsOnceMoreForEachStandingFoeInItsState) {
    Begin({0}, 4);
    // Two foes stand and burn, one stands without burning, and the fallen one burns as well. Only
    // the first two count, which makes 1 + 2 repeats. Life is written directly, so the fallen foe
    // stays in the line.
    for (const auto& [index, hp, burning] : {std::tuple{0, 100, true}, {1, 50, true}, {2, 80, false}, {3, 0, true}}) {
        if (burning) enemy(index).AddState(RanShao, 1, 100, 0);
        enemy(index)._charState._hp = hp;
    }
    SkillActionUnit action{._cast_time = 1, ._cast_time_by_statecount = RanShao};
    EXPECT_EQ(action.GetCastTime(nullptr), 3) << "the fallen one counts for nothing";
    // This adds four to the 3, as many as there are foes in the line with the fallen one counted
    // in.
    action._cast_time_by_enemycount = 1;
    EXPECT_EQ(action.GetCastTime(nullptr), 7);
}

TEST_F(CastTest, AFullQuiverRaisesEveryHitAndTheDrainedBloodRidesOnEachHitOfTheCast) {
    Begin({0}, 1);
    Fresh();
    battle()._waiting_action = battle()._casting_action = true;
    GiveRune(hero(), eSkillRuneType::ShenSheShou, 50);
    hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 1001;
    // Nine arrows fill the quiver: the blow of 1001 rises by the rune's 50 % to 1501, and all nine
    // are spent.
    hero()._arrow_count = 9;
    CastAndWait(hero());
    RunFor(0.5f);
    EXPECT_EQ(Lost(enemy()), 1501);
    EXPECT_EQ(hero()._arrow_count, 0);
    const int64_t before = Lost(enemy());
    hero()._arrow_count = 8;
    CastAndWait(hero());
    RunFor(0.5f);
    EXPECT_EQ(Lost(enemy()) - before, 1001) << "the ninth arrow comes with this hit, for the next action";
    EXPECT_EQ(hero()._arrow_count, 9);

    // Without the rune the nine arrows left over no longer raise anything, so the hits below are a
    // plain 100 each.
    hero()._passive_runes.clear();
    hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 100;
    hero().AddState(XianXueFuMo, 300, 0, 0);
    auto three = Skill(100);
    three->_actions.front()._cast_time = 3;
    hero()._skills = {three};
    Step();
    // The foe has been hit twice already in this test, so the three hits are measured from here.
    const int64_t start = Lost(enemy());
    CastAndWait(hero());
    RunFor(0.5f);
    EXPECT_EQ(Lost(enemy()) - start, 3 * (100 + 300)) << "three hits, each with the blood as dark damage";
    EXPECT_FALSE(hero().HaveState(XianXueFuMo));
}

}  // namespace

namespace {

TEST_F(CastTest, AStrikeThroughHitsTheOneBehindForItsShare) {
    Begin({0}, 6);
    Fresh();
    battle()._waiting_action = battle()._casting_action = true;
    hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 1001;
    auto skill = Skill(100);
    Rune(*skill, eSkillRuneType::DamageThrough, 40);
    hero()._skills = {skill};
    CastAndWait(hero());
    RunFor(0.5f);
    // Keyed by slot, so the first entry is the foe in front. Front slots are 0 to 2, and the place
    // behind a slot is the one three higher.
    std::map<int, int64_t> lost;
    for (CharControl* unit : battle()._enemy_list) {
        if (Lost(*unit) > 0) lost[unit->GetTeamPos()] = Lost(*unit);
    }
    // Nobody else may be struck, and the size has to be known before the first entry is read.
    ASSERT_EQ(lost.size(), 2u);
    const auto& [front, struck] = *lost.begin();
    EXPECT_LT(front, 3);
    EXPECT_EQ(struck, 1001);
    EXPECT_EQ(lost[front + 3], 400) << "40 % of 1001, behind";
}

}  // namespace

namespace {

TEST_F(CastTest, AStrikerStandsHalfAUnitBeforeItsTargetAndASoulsCastMeetsNoCurse) {
    Begin({0}, 1);
    Fresh();
    ExpectToStandBefore(hero(), enemy(), 0.2f, 1);

    // The soul's cast at the start of a battle keeps its morale and regeneration but meets no curse.
    MapBuffManager::Instance()->AddMapBuff(eMapBuffType::ZhuoShang, 1, -1);
    ASSERT_GT(MapBuffManager::Instance()->GetBuffValue(eMapBuffType::ZhuoShang), 0);
    hero()._charAttribute.SetLife(5000);
    // 2000 life is missing, and the 10 % of it that return make 3200. The curse, a share of the
    // full 5000, would show as a loss against that figure.
    hero().SetHp(3000);
    hero()._charAttribute.Life_by_loss_actionover = 10;
    hero()._enemy_shiqi_max = 5;
    hero()._enemy_shiqi = 0;
    auto calm = Skill(0, eSkillTarget::Self);
    calm->_actions.front()._type = eSkillType::Heal;  // of nothing
    const RoutineHandle soul = hero().Start(hero().CastSkillData(calm, {.from_mohun_or_equipment = true}));
    ASSERT_TRUE(RunUntil([&] { return !soul.running(); }));
    RunFor(0.3f);
    EXPECT_EQ(hero()._enemy_shiqi, 1);
    EXPECT_EQ(hero().GetHP(), 3000 + 200) << "regenerated, and not scorched";
}

TEST_F(CastTest, AHitOnTheAlreadyFallenDoesNothingAndALineSkipsTheDead) {
    Begin({0}, 6);
    enemy().AddState(HuDun, 500, 0, 0);
    Step();
    // Issued now, the hit lands half a second later. Life is set to 0 in between, so it reaches a
    // unit that has already fallen.
    enemy().TakeDamage({.damage = 300, .duration = 0.5f});
    enemy()._charState._hp = 0;  // fallen before the hit lands
    RunFor(1);
    EXPECT_EQ(enemy().GetStateValue(HuDun), 500) << "no shield spent on the fallen";
    enemy()._charState._hp = 10'000;

    // With nobody in front, the nearest is in the back row; a line adds the living of that row.
    for (int i = 0; i < 3; ++i) battle().RemoveUnit(enemy(i));
    // The three foes removed held slots 1, 0 and 2, the whole front row. Of those left in slots 4,
    // 3 and 5, the one in slot 3 now counts as fallen, which leaves two for the line. The index
    // still finds them, since it does not follow the battle's own list.
    enemy(4)._charState._hp = 0;
    std::vector<int> slots;
    for (const CharControl* unit : battle().FindTargets(
             hero(), {._type = eSkillType::DamageLine, ._target = eSkillTarget::EnemyFront}, SkillData(), false))
        slots.push_back(unit->GetTeamPos());
    ASSERT_FALSE(slots.empty());
    EXPECT_GE(slots.front(), 3);
    EXPECT_EQ(slots.size(), 2u) << "the fallen one of the row is left out";
    // Asked for the whole front instead of a line, the search does not sort out the fallen, so all
    // three of the back row come back.
    std::vector<int> front_all;
    for (const CharControl* unit :
         battle().FindTargets(hero(), {._target = eSkillTarget::EnemyFrontAll}, SkillData(), false))
        front_all.push_back(unit->GetTeamPos());
    EXPECT_EQ(front_all.size(), 3u) << "no front row: the whole side, the fallen included";
}

}  // namespace

namespace {

TEST_F(CastTest, ACastWaitsItsLeadInAndCutsAndItsTailHalvedForRepeatsAndSouls) {
    Begin({0}, 1);
    Fresh();
    battle()._waiting_action = battle()._casting_action = true;
    timing::SetScale(1);
    // The first list gives the time before the hits begin, and the second the tail after the last
    // of them: 0.4 and 0.3 s here.
    hero()._anim_durations = {0.4f};
    hero()._anim_over_durations = {0.3f};
    auto skill = Skill(1);
    // A caster who stays on the spot adds no walking time to the length.
    skill->_cast_type = eCastType::Stand;
    skill->_actions.front()._cast_time = 2;
    skill->_actions.front()._cast_cut = 0.25f;
    // the options and how long the cast lasts: the lead-in and two cuts, then the tail
    const std::pair<CastOptions, double> cases[] = {
        {{}, 0.4 + 2 * 0.25 + 0.3},
        {{.no_move_front = true, .no_move_back = true, .no_cost_mana = true}, (0.4 + 2 * 0.25 + 0.3) / 2},
        {{.no_move_back = true, .from_mohun_or_equipment = true}, (0.4 + 2 * 0.25 + 0.3) / 4},
    };
    for (const auto& [options, length] : cases) {
        // In full the cast lasts 1.2 s. A repeat without the way back takes half of it, 0.6 s. A
        // soul's cast without the way back is halved once more, to 0.3 s.
        const double start = timing::Now();
        const RoutineHandle cast = hero().Start(hero().CastSkillData(skill, options));
        ASSERT_TRUE(RunUntil([&] { return !cast.running(); }));
        EXPECT_NEAR(timing::Now() - start, length, 0.05) << options.no_move_back << options.from_mohun_or_equipment;
    }

    // A derived ball waits out each target's hit, and brings no flat fire of its own.
    Fresh();
    battle()._waiting_action = battle()._casting_action = true;
    // An ordinary blow would bring these 50 along and cost the foe 150.
    hero()._charAttribute.Fire_damage = 50;
    auto ball = Skill(100, eSkillTarget::EnemyAll);
    ball->_type = eSkillMainType::Derive;
    hero()._skills = {ball};
    CastAndWait(hero());
    RunFor(0.5f);
    EXPECT_EQ(Lost(enemy()), 100);
}

}  // namespace

namespace {

TEST_F(CastTest, TheDrainRuneHealsForEachTargetFromTheLastAndEachHealShowsATenthLater) {
    Begin({0}, 3);
    Fresh();
    battle()._waiting_action = battle()._casting_action = true;
    hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 1000;
    hero().SetHp(5000);
    auto skill = Skill(100, eSkillTarget::EnemyAll);
    Rune(*skill, eSkillRuneType::AddHPByDamage, 15);
    hero()._skills = {skill};
    std::vector<std::pair<int64_t, float>> heals;
    // Notes each gain as it is announced, together with the delay before its number is shown. The
    // delays can then be compared without watching the display.
    hero().hp_gain_shown.Connect(
        *this, [&](const CharControl::ShownGain& gain) { heals.emplace_back(gain.amount, gain.delay); });
    CastAndWait(hero());
    ASSERT_EQ(heals.size(), 3u);
    for (const auto& [amount, delay] : heals) EXPECT_EQ(amount, 150);
    EXPECT_NEAR(heals[0].second - heals[2].second, 0.2f, 1e-5f) << "the last target first, 0.2 s later";
    EXPECT_NEAR(heals[1].second - heals[2].second, 0.1f, 1e-5f);
    // Three heals of 15 % of 1000, 150 each, on top of 5000. All of it is already in the hero's
    // life here.
    EXPECT_EQ(hero().GetHP(), 5450);
}

}  // namespace

namespace {

TEST_F(CastTest, TheQueriesOfACastAtTheirEdges) {
    Begin({0}, 1);
    Fresh();
    hero().SetMp(20);
    // 20 mana against prices at, just above and just below it. 20.5 is refused, so a price is not
    // cut to whole points before it is compared.
    for (const auto& [mp, enough] : {std::pair{20.f, true}, {20.5f, false}, {19.5f, true}})
        EXPECT_EQ(hero().MPEnough(mp), enough) << mp;
    // Full anger asks for two things, the 100 points and a hero who still stands; each of the last
    // two cases lacks one of them.
    for (const auto& [hp, anger, full] : {std::tuple{1, 100, true}, {1, 99, false}, {0, 100, false}}) {
        hero()._charState._hp = hp;
        hero()._charState._anger = anger;
        EXPECT_EQ(hero().IsFullAnger(), full) << hp << " " << anger;
    }
    hero()._charState._hp = 10'000;

    // The two lists differ at the index asked for, so reading the other one would show: index 1
    // gives 0.6 from the first and 0.3 from the second. An index of -1 gives 0 from both.
    hero()._anim_durations = {0.5f, 0.6f, 0.7f, 0.2f};
    hero()._anim_over_durations = {0.4f, 0.3f, 0.2f, 0.1f};
    EXPECT_EQ(hero().GetAnimDuration(-1, true), 0);
    EXPECT_EQ(hero().GetAnimDuration(-1, false), 0);
    EXPECT_EQ(hero().GetAnimDuration(1, true), 0.6f);
    EXPECT_EQ(hero().GetAnimDuration(1, false), 0.3f);

    // The base of damage over time grows with each decade of levels past the tenth; an enemy's never does.
    hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 1001;
    // The factors are 1, 2, 4, 8, 12 and 20. The levels are taken on both sides of each step: 40
    // still gives 8 times the damage, and 41 gives 12 times.
    const std::pair<int, float> levels[] = {{10, 1001}, {11, 2002}, {20, 2002},  {21, 4004},  {30, 4004},
                                            {31, 8008}, {40, 8008}, {41, 12012}, {50, 12012}, {51, 20020}};
    for (const auto& [level, base] : levels) {
        hero()._charState._level = level;
        EXPECT_EQ(hero().GetDamageByLv10(), base) << level;
    }
    enemy()._charAttribute._damage_min = enemy()._charAttribute._damage_max = 1001;
    enemy()._charState._level = 60;
    EXPECT_EQ(enemy().GetDamageByLv10(), 1001);
}

TEST_F(CastTest, AnActionRepeatsForTheBasicBonusAndTheExtraAttacksAndOnlyItsFirstCastPays) {
    Begin({0}, 1);
    // the kind, the basic bonus, the extra attacks of the rune, and the hits of 100 dealt
    const std::tuple<eSkillMainType, float, float, int> cases[] = {
        {eSkillMainType::Basic, 1.7f, 1, 3},
        {eSkillMainType::Basic, 0.9f, 0, 1},
        {eSkillMainType::Mana, 2, 0, 1},
        {eSkillMainType::Mana, 0, 2, 3},
    };
    // The hits are one, the whole part of the basic bonus, and the rune's extra attacks. A bonus
    // of 1.7 with one extra makes 1 + 1 + 1 = 3, a bonus of 0.9 adds none, and a mana skill does
    // not count the bonus at all.
    for (const auto& [kind, bonus, extra, hits] : cases) {
        Fresh();
        battle()._waiting_action = battle()._casting_action = true;
        auto skill = Skill(100);
        skill->_type = kind;
        // In the last case three hits are dealt for this one price: 50 mana becomes 40 and not 20.
        skill->_mana_cost = kind == eSkillMainType::Mana ? 10 : 0;
        if (extra > 0) Rune(*skill, eSkillRuneType::AddAttackCount, extra);
        hero()._skills = {skill};
        hero()._charAttribute.AddBasicAttackCastTime = bonus;
        hero().SetMp(50);
        CastAndWait(hero());
        RunFor(0.5f);
        EXPECT_EQ(Lost(enemy()), 100 * hits) << EnumName(kind) << " " << bonus << " " << extra;
        if (kind == eSkillMainType::Mana) {
            EXPECT_EQ(hero()._charState._mp, 40) << "paid once";
        }
    }

    // Three basic attacks walk out once and back once; the first two close in half the time.
    Fresh();
    battle()._waiting_action = battle()._casting_action = true;
    timing::SetScale(1);
    hero()._anim_durations = {0.5f};
    hero()._anim_over_durations = {0.4f};
    hero()._charAttribute.AddBasicAttackCastTime = 2;
    auto strike = Skill(100);
    strike->_cast_type = eCastType::TargetFront;
    hero()._skills = {strike};
    const Vec3 home = hero().GetBattleAction()->object().WorldPosition();
    const double start = timing::Now();
    const RoutineHandle cast = hero().Start(hero().CastSkill(0));
    bool came_home_between = false;
    ASSERT_TRUE(RunUntil([&] {
        const double now = timing::Now() - start;
        const float away = std::abs(hero().GetBattleAction()->object().WorldPosition().x - home.x);
        // The window lies after the way out and before the way back. Being within 0.01 of home
        // inside it would mean that the hero had returned between two strikes.
        if (now > 0.7 && now < 2.4) came_home_between |= away < 0.01f;
        return !cast.running();
    }));
    // 2.7 s in all. Three whole casts with these durations, at 1.5 s each, would take 4.5.
    EXPECT_NEAR(timing::Now() - start, 0.1 + 0.6 + 0.6 + 1.2 + 0.2, 0.05);
    EXPECT_FALSE(came_home_between);
    RunFor(0.5f);
    EXPECT_EQ(Lost(enemy()), 300);
}

TEST_F(CastTest, AnActionStartsItsTotalAndEveryPreviewAfreshAndShowsTheTotalOnlyForTheHeroes) {
    Begin({0, 1}, 2);
    Fresh();
    battle()._waiting_action = battle()._casting_action = true;
    std::vector<int64_t> totals;
    battle()._turn_damage_dealt.Connect(*this, [&](int64_t total) { totals.push_back(total); });
    auto nothing = Skill(100);
    nothing->_actions.clear();
    hero()._skills = enemy()._skills = {nothing};
    for (CharControl* caster : {&hero(), &enemy()}) {
        // Stands in for what an earlier action might have left. The skill has no actions, so only
        // the beginning of the cast can have set the total and the previews afresh.
        battle()._skill_total_damage = 777;
        for (CharControl* unit : battle().AllUnits()) unit->_preview_hp = 5;
        CastAndWait(*caster);
        EXPECT_EQ(battle()._skill_total_damage, 0);
        for (CharControl* unit : battle().AllUnits()) EXPECT_EQ(unit->_preview_hp, 10'000);
    }
    // One announcement for each of the two actions, each with a total already back at 0.
    EXPECT_EQ(totals, (std::vector<int64_t>{0, 0}));

    // What a hero's action dealt stands on the screen with his name; an enemy's does not.
    const auto shown = [] {
        std::string all;
        // All texts below the panel are joined, so an empty result means that nothing is written
        // there at all.
        for (const Label* label : battle()._battle_skill_damage_p->GetAllBelow<Label>()) all += label->text();
        return all;
    };
    hero()._skills = enemy()._skills = {Skill(100)};
    CastAndWait(hero());
    EXPECT_NE(shown().find(hero().GetName()), std::string::npos) << shown();
    CastAndWait(enemy());
    EXPECT_EQ(shown(), "");
}

// An empty place in the lines, as a fallen unit leaves while the lines are read, is passed over as an action begins.
TEST_F(CastTest, AnActionBeginsPastAnEmptyPlaceInTheLines) {
    Begin({0, 1}, 2);
    Fresh();
    battle()._waiting_action = battle()._casting_action = true;
    // Put between the two heroes, so a loop over the line has to pass the empty place to reach the
    // second of them.
    battle()._hero_list.insert(battle()._hero_list.begin() + 1, Ref<CharControl>());
    // The cast runs in a child process, so a crash on the empty place fails this check without
    // ending the whole run. The exit code carries the result back: 0 when the foe has lost exactly
    // 100.
    EXPECT_EXIT(
        {
            CastAndWait(hero());
            RunFor(0.5f);
            std::exit(Lost(enemy()) == 100 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // The child changed only its own memory. Here the line still holds the empty place, which is
    // taken out before anything else reads it.
    std::erase(battle()._hero_list, nullptr);
}

TEST_F(CastTest, TheManaShareIsTakenBeforePayingAndACostOfNothingNeverDrawsForAFreeCast) {
    Begin({0}, 1);
    Fresh();
    battle()._waiting_action = battle()._casting_action = true;
    hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 1000;
    // 50 of 100 mana is half, so the blow of 1000 rises by half. Measured after the 20 are paid,
    // 30 of 100 would give 1300.
    hero()._charAttribute.AddDamageByMPPercent = 100;
    auto skill = Skill(100);
    skill->_type = eSkillMainType::Mana;
    skill->_mana_cost = 20;
    hero()._skills = {skill};
    hero().SetMp(50);
    CastAndWait(hero());
    RunFor(0.5f);
    EXPECT_EQ(hero()._charState._mp, 30);
    EXPECT_EQ(Lost(enemy()), 1500) << "half the mana when the cast began, not the three tenths left";

    Fresh();
    battle()._waiting_action = battle()._casting_action = true;
    GiveRune(hero(), eSkillRuneType::ChanceNoCostMP, 30);
    hero()._charAttribute.AddDamageMPCostHP = 10;
    hero().SetHp(5000);
    skill->_mana_cost = 0;
    hero().SetMp(50);
    // A draw of 0 would win the chance of 30, so a free cast would show its tip if the chance were
    // tried at all.
    NextFloatDraw(0, 100, 0);
    CastAndWait(hero());
    EXPECT_FALSE(Shows(hero(), text::Get("zhugeliang_passive1_name")));
    EXPECT_EQ(hero()._charState._mp, 50);
    EXPECT_EQ(hero().GetHP(), 5000);
    RunFor(0.5f);
    EXPECT_GT(Lost(enemy()), 0);

    // A repeat of an anger skill keeps the anger.
    skill->_type = eSkillMainType::Anger;
    hero()._charState._anger = kMaxAnger;
    // no_cost_mana spares the anger as well, so a repeat leaves the full gauge as it is.
    CastDataAndWait(hero(), skill, {.no_move_front = true, .no_move_back = true, .no_cost_mana = true});
    EXPECT_EQ(hero()._charState._anger, kMaxAnger);
}

}  // namespace

namespace {

TEST_F(CastTest, AnEnemyStandsHalfAUnitBeforeItsTargetOnItsOwnSide) {
    Begin({0}, 1);
    Fresh();
    // An enemy comes from the other side, so the distance is taken off: he must stand at the
    // hero's x - 1.2.
    ExpectToStandBefore(enemy(), hero(), 0.7f, -1);
}

TEST_F(CastTest, ACastLastsByItsTypeOfMovementAndAJumpLandsOnItsPoint) {
    using enum eCastType;
    Begin({0}, 1);
    Fresh();
    battle()._waiting_action = battle()._casting_action = true;
    timing::SetScale(1);
    // With 0.3 s for the single hit, 0.5 before it and 0.4 after it make the 1.2 s of a cast on
    // the spot. Walking out to the target adds 0.3 to that, and a jump to a point adds 0.2.
    hero()._anim_durations = {0.5f};
    hero()._anim_over_durations = {0.4f};
    const Vec3 home = hero().GetBattleAction()->object().WorldPosition();
    // the cast type, where it jumps to, and how long the cast lasts
    const std::tuple<eCastType, Object*, double> cases[] = {
        {TargetFront, nullptr, 1.5},
        {Stand, nullptr, 1.2},
        {EnemyFrontFar, nullptr, 1.2},
        {EnemyCenter, battle()._enemy_center, 1.4},
        {EnemyFrontCenter, battle()._enemy_front, 1.4},
        {EnemyBackCenter, battle()._enemy_back, 1.4},
        {HeroCenter, battle()._hero_center, 1.4},
    };
    for (const auto& [type, landing, length] : cases) {
        auto skill = Skill(1);
        skill->_cast_type = type;
        RunFor(0.5f);  // the last way back
        const double start = timing::Now();
        bool moved = false, landed = false;
        const RoutineHandle cast = hero().Start(hero().CastSkillData(skill, {}));
        ASSERT_TRUE(RunUntil([&] {
            const Vec3 at = hero().GetBattleAction()->object().WorldPosition();
            moved |= std::abs(at.x - home.x) + std::abs(at.z - home.z) > 0.05f;
            // The place is read only during a few hundredths of a second around 1.15 s, when a
            // jumper stands on his point. Types without a point skip this.
            if (landing && std::abs(timing::Now() - start - 1.15) < 0.02) {
                const Vec3 to = landing->WorldPosition();
                landed = std::abs(at.x - to.x) + std::abs(at.z - to.z) < 0.1f;
            }
            return !cast.running();
        }));
        EXPECT_NEAR(timing::Now() - start, length, 0.05) << EnumName(type);
        // Two of the types must not leave their place at all, and the others must; 0.05 is allowed
        // for before it counts as moving.
        EXPECT_EQ(moved, type != Stand && type != EnemyFrontFar) << EnumName(type);
        if (landing) {
            EXPECT_TRUE(landed) << EnumName(type);
        }
        // The caster may still be on his way back when the cast ends, so he gets half a second
        // before his place is compared with home.
        RunFor(0.5f);
        const Vec3 back = hero().GetBattleAction()->object().WorldPosition();
        EXPECT_NEAR(back.x, home.x, 0.01f) << EnumName(type);
        EXPECT_NEAR(back.z, home.z, 0.01f) << EnumName(type);
    }
}

TEST_F(CastTest, RepetitionsLandOneCutApartAcrossActionsAndTheGuardShieldsAtTheLast) {
    Begin({0}, 1);
    Fresh();
    battle()._waiting_action = battle()._casting_action = true;
    timing::SetScale(1);
    hero()._anim_durations = {0.5f, 0.6f};
    hero()._anim_over_durations = {0.4f, 0.3f};
    hero()._charAttribute.SetLife(5000);
    hero()._charState.SetMoHun(MoHun::GenerateMoHunBuType(eMoHunType::GuShuWeiShi));
    auto skill = Skill(1);
    skill->_cast_type = eCastType::Stand;
    // Picks the second entry of both lists, so 0.6 s pass before the first hit and 0.3 s after the
    // last.
    skill->_anim_index = 1;
    skill->_actions.front()._cast_time = 3;
    // Three repeats and two more of the copied action make five hits, 0.3 s apart from 0.6 s on,
    // with no new lead-in where the second action begins. The last cut ends at 2.1 s, which is
    // when the guard shields, and the tail brings the cast to 2.4 s.
    skill->_actions.push_back(skill->_actions.front());
    skill->_actions.back()._cast_time = 2;
    const double start = timing::Now();
    std::vector<double> hits;
    double shielded = -1;
    int64_t lost = 0;
    const RoutineHandle cast = hero().Start(hero().CastSkillData(skill, {}));
    ASSERT_TRUE(RunUntil([&] {
        // A hit is recognised by a change in the life lost. At 1 % of 100 each takes 1, so no hit
        // can pass unseen, and the foe is far from falling.
        if (Lost(enemy()) != lost) {
            lost = Lost(enemy());
            hits.push_back(timing::Now() - start);
        }
        if (shielded < 0 && hero().HaveState(HuDun)) shielded = timing::Now() - start;
        return !cast.running();
    }));
    EXPECT_NEAR(timing::Now() - start, 2.4, 0.05);
    RunFor(0.3f);
    ASSERT_EQ(hits.size(), 5u);
    const double lands[] = {0.6, 0.9, 1.2, 1.5, 1.8};
    for (size_t i = 0; i < hits.size(); ++i) EXPECT_NEAR(hits[i], lands[i], 0.05) << i;
    EXPECT_NEAR(shielded, 2.1, 0.05);
    hero()._charState.SetMoHun(nullptr);
}

}  // namespace

namespace {

TEST_F(CastTest, AStrikerKeepsItsFirstTargetAndAPreTargetKeepsTheDoomed) {
    Begin({0}, 3);
    // Every foe is left 100 by the hits already issued, so that each strike dooms the one it lands on.
    const auto doomed_by_one = [] {
        // The casts below go through CastSkillData, because CastSkill sets every preview back to
        // the present life as it begins and would undo this.
        for (CharControl* foe : battle()._enemy_list) foe->_preview_hp = 100;
    };
    const auto losses = [] {
        std::vector<int64_t> lost;
        for (const CharControl* foe : battle()._enemy_list) lost.push_back(Lost(*foe));
        // Which foe is struck is random, so the losses are sorted and only the way they are spread
        // is compared.
        std::ranges::sort(lost);
        return lost;
    };
    // A list kept strikes the doomed again; a list found anew passes to another.
    const std::pair<eCastType, std::vector<int64_t>> cases[] = {{eCastType::TargetFront, {0, 0, 200}},
                                                                {eCastType::Stand, {0, 100, 100}}};
    for (const auto& [type, lost] : cases) {
        Fresh();
        battle()._waiting_action = battle()._casting_action = true;
        auto skill = Skill(100, eSkillTarget::EnemyRandom);
        skill->_cast_type = type;
        skill->_actions.front()._cast_time = 2;
        doomed_by_one();
        CastDataAndWait(hero(), skill, {});
        RunFor(0.5f);
        EXPECT_EQ(losses(), lost) << EnumName(type);
    }

    Fresh();
    battle()._waiting_action = battle()._casting_action = true;
    auto skill = Skill(100, eSkillTarget::EnemyRandom);
    skill->_actions.push_back(skill->_actions.front());
    // Two more hits on whoever the first action struck, doomed or not, bring him to 300. The third
    // action looks for a target again and leaves the doomed one, so its single hit goes to
    // another.
    skill->_actions.back()._target = eSkillTarget::PreTarget;
    skill->_actions.back()._cast_time = 2;
    skill->_actions.push_back(skill->_actions.front());
    skill->_actions.back()._target = eSkillTarget::EnemyRandom;
    skill->_actions.back()._cast_time = 1;
    doomed_by_one();
    CastDataAndWait(hero(), skill, {});
    RunFor(0.5f);
    EXPECT_EQ(losses(), (std::vector<int64_t>{0, 100, 300})) << "three on the first, the last on another";
}

TEST_F(CastTest, StatesGivenLastTheirUsesAndASoulsCastGivesThemInHalfTheTime) {
    Begin({0}, 1);
    Fresh();
    battle()._waiting_action = battle()._casting_action = true;
    timing::SetScale(1);
    hero()._anim_durations = {0.5f};
    auto rally = Skill(15, eSkillTarget::Self);
    rally->_type = eSkillMainType::Derive;
    rally->_cast_type = eCastType::Stand;
    rally->_actions.front()._type = eSkillType::AddState;
    rally->_actions.front()._add_state_type = JiLi;
    rally->_actions.front()._state_duration = 5;
    // The length of 5 and the 2 uses differ, so the check further down can tell which of them
    // became the count of uses.
    rally->_actions.front()._state_use_time = 2;
    for (const auto& [soul, delay] : {std::pair{false, 0.5}, {true, 0.25}}) {
        hero().RemoveAllState();
        Step();
        const double start = timing::Now();
        double given = -1;
        const RoutineHandle cast = hero().Start(hero().CastSkillData(rally, {.from_mohun_or_equipment = soul}));
        ASSERT_TRUE(RunUntil([&] {
            if (given < 0 && hero().HaveState(JiLi)) given = timing::Now() - start;
            // Waits for the state as well as for the end of the cast, so that the moment is
            // recorded whichever of them comes first.
            return !cast.running() && given >= 0;
        }));
        EXPECT_NEAR(given, delay, 0.05) << soul;
        EXPECT_EQ(hero().GetStateValue(JiLi), 15);
        EXPECT_EQ(hero().GetStateUseTime(JiLi), 2) << "its uses, not its length";
    }

    // Mana by a whole value, the fraction dropped.
    auto mana = Skill(12.7f, eSkillTarget::Self);
    mana->_type = eSkillMainType::Derive;
    mana->_actions.front()._type = eSkillType::AddMP;
    hero()._skills = {mana};
    hero().SetMp(0);
    CastAndWait(hero());
    EXPECT_EQ(hero()._charState._mp, 12);
}

}  // namespace

namespace {

TEST_F(CastTest, ArrowsAreGatheredBeforeTheHitRollAndTheOneBehindATargetIsStruckOnceForItsShare) {
    Begin({0}, 3);
    // From 6, every one of the three targets has to bring an arrow to reach 9, the one who dodges
    // included. From 7 the third would be a tenth arrow, and the count stops at 9.
    for (const int arrows : {7, 6}) {
        Fresh();
        battle()._waiting_action = battle()._casting_action = true;
        GiveRune(hero(), eSkillRuneType::ShenSheShou, 40);
        hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 1001;
        hero()._charAttribute._hit_rate = 0;
        hero()._arrow_count = arrows;
        hero()._skills = {Skill(100, eSkillTarget::EnemyAll)};
        // The last of the list comes first, and dodges; the frozen cannot.
        CharControl& dodger = *battle()._enemy_list.back();
        for (CharControl* foe : battle()._enemy_list) {
            if (foe != &dodger) foe->AddState(DongJie, 1, 9, 0);
        }
        Step();
        CastAndWait(hero());
        RunFor(0.5f);
        EXPECT_EQ(hero()._arrow_count, 9) << arrows;
        EXPECT_EQ(Lost(dodger), 0);
        for (CharControl* foe : battle()._enemy_list) {
            if (foe != &dodger) {
                // Raised by the rune's 40 % the blow would be 1401.
                EXPECT_EQ(Lost(*foe), 1001) << "not raised by the quiver filled in this action";
            }
        }
    }
}

TEST_F(CastTest, AUnitBehindThatIsATargetItselfIsStruckOnceForTheThroughShare) {
    Begin({0}, 5);
    Fresh();
    battle()._waiting_action = battle()._casting_action = true;
    hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 1001;
    // Everyone is a target, so slots 3 and 4 could take a full blow as well as the share from the
    // foe in front. They take the 400 alone, neither 1001 nor 1401.
    auto skill = Skill(100, eSkillTarget::EnemyAll);
    Rune(*skill, eSkillRuneType::DamageThrough, 40);
    hero()._skills = {skill};
    CastAndWait(hero());
    RunFor(0.5f);
    // Slots 0, 1 and 2 stand in front; 3 and 4 behind 0 and 1; nobody behind 2.
    std::map<int, int64_t> lost;
    for (CharControl* unit : battle()._enemy_list) lost[unit->GetTeamPos()] = Lost(*unit);
    EXPECT_EQ(lost, (std::map<int, int64_t>{{0, 1001}, {1, 1001}, {2, 1001}, {3, 400}, {4, 400}}));
}

TEST_F(CastTest, TheBlockersOwnGiftsAnswerABlock) {
    Begin({0}, 1);
    // The first round, without the gift, finds how much anger the hero gets from being struck
    // anyway. The second is compared with it, and of the 1.9 one whole point must be left over.
    int anger_without = 0;
    for (const float anger : {0.f, 1.9f}) {
        Fresh();
        battle()._waiting_action = battle()._casting_action = true;
        CharAttribute& striker = enemy()._charAttribute;
        striker._damage_min = striker._damage_max = 1001;
        // The striker carries gifts of the same kinds, so reading them from his sheet would show:
        // 50 anger instead of 1, or a stun of 9 instead of 2.
        striker.Add_anger_after_block = 50;
        striker.BlockStun = 9;
        striker.IgnoreDodge = 100;  // which hits without a draw
        CharAttribute& blocker = hero()._charAttribute;
        blocker._block_rate = 100;
        // 30 % off 1001 leaves 700.7, cut to 700.
        blocker._block_value = 30;
        blocker.Add_anger_after_block = anger;
        blocker.BlockAddAction = 15;
        blocker.BlockStun = 2;
        ASSERT_TRUE(draws::Next({draws::Any(), draws::Float(0, 0, 100)}));  // the damage roll, then the block
        CastAndWait(enemy());
        RunFor(0.5f);
        EXPECT_EQ(Lost(hero()), 700);
        EXPECT_EQ(gauge(hero()), 15);
        ASSERT_TRUE(enemy().HaveState(YunXuan));
        EXPECT_EQ(Record(enemy(), YunXuan)._duration, 2) << "the blocker's, not the striker's";
        if (anger == 0) anger_without = hero()._charState._anger;
    }
    EXPECT_EQ(hero()._charState._anger - anger_without, 1);
}

TEST_F(CastTest, TheFlatHitsComeInTheirOrderUnblockedAndTheDrainTakesThemAll) {
    Begin({0}, 1);
    for (const bool blocked : {false, true}) {
        Fresh();
        battle()._waiting_action = battle()._casting_action = true;
        CharAttribute& sheet = hero()._charAttribute;
        sheet._damage_min = sheet._damage_max = 1001;
        // Unblocked, 1001 + 100 + 50 is 1151, and a tenth of it, 115, is drained. Blocked, the
        // main hit falls to 700 but the flat 150 stay whole, so 850 is lost and 85 drained. The
        // negative lightning neither adds to the loss nor takes from it.
        sheet.Fire_damage = 100;
        sheet.Shadow_damage = 50;
        sheet.Lighting_damage = -20;
        sheet.DrawLife = 10;
        hero().SetHp(5000);
        sheet.IgnoreDodge = 100;  // which hits without a draw
        // Even at this rate a draw of 100 is not blocked while a draw of 0 is, so both rounds can
        // share one sheet and differ in the draw alone.
        enemy()._charAttribute._block_rate = 100;
        enemy()._charAttribute._block_value = 30;
        // The damage roll, then the block's.
        ASSERT_TRUE(draws::Next({draws::Any(), draws::Float(blocked ? 0 : 100, 0, 100)}));
        CastAndWait(hero());
        RunFor(0.5f);
        EXPECT_EQ(Lost(enemy()), blocked ? 700 + 150 : 1151) << blocked;
        EXPECT_EQ(hero().GetHP(), blocked ? 5085 : 5115) << blocked;
    }
}

TEST_F(CastTest, ADerivedBallWaitsOutEachTargetAndBringsNothingAfterItsHit) {
    Begin({0}, 3);
    Fresh();
    battle()._waiting_action = battle()._casting_action = true;
    timing::SetScale(1);
    hero()._anim_durations = {0.5f};
    CharAttribute& sheet = hero()._charAttribute;
    sheet._damage_min = sheet._damage_max = 1001;
    sheet._crit_damage = 150;
    // After an ordinary blow each of these would leave a trace: 100 of fire, a stun, half the
    // damage as life, and anger. The critical itself still counts for the ball, and 1001 becomes
    // 1501.
    sheet.Fire_damage = 100;
    sheet._stun_chance = 100;
    sheet.DrawLife = 50;
    sheet.Add_anger_after_crit = 5;
    TestBed::Instance()->_force_crit = true;
    hero().SetHp(5000);
    auto ball = Skill(100, eSkillTarget::EnemyAll);
    ball->_type = eSkillMainType::Derive;
    ball->_cast_type = eCastType::Stand;
    const double start = timing::Now();
    std::vector<std::pair<double, int64_t>> hits;
    std::map<const CharControl*, int64_t> lost;
    const RoutineHandle cast = hero().Start(
        hero().CastSkillData(ball, {.no_move_front = true, .no_move_back = true, .from_mohun_or_equipment = true}));
    ASSERT_TRUE(RunUntil([&] {
        // Notes the moment and the size of every loss, foe by foe. That tells three landings half
        // a second apart from a single one that strikes them all.
        for (const CharControl* foe : battle()._enemy_list) {
            if (Lost(*foe) != lost[foe]) hits.emplace_back(timing::Now() - start, Lost(*foe) - lost[foe]);
            lost[foe] = Lost(*foe);
        }
        return !cast.running();
    }));
    RunFor(1);
    ASSERT_EQ(hits.size(), 3u);
    const double lands[] = {0.5, 1.0, 1.5};
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_NEAR(hits[i].first, lands[i], 0.05) << i;
        EXPECT_EQ(hits[i].second, 1501) << i;
    }
    for (const CharControl* foe : battle()._enemy_list) {
        EXPECT_EQ(Lost(*foe), 1501);
        EXPECT_FALSE(foe->HaveState(YunXuan));
    }
    EXPECT_EQ(hero().GetHP(), 5000);
    EXPECT_EQ(hero()._charState._anger, 0);
}

TEST_F(CastTest, EachStatusChanceDrawsItsOwnNumberInItsOrder) {
    Begin({0}, 1);
    // the stun's draw, the freeze's draw, and whether each took
    const std::tuple<int, int, bool, bool> cases[] = {{29, 50, true, false}, {30, 49, false, true}};
    // First 29 passes the stun's chance of 30 and 50 fails the freeze's chance of 50, then the
    // other way round. One number used for both would make the first case freeze as well.
    for (const auto& [stun, freeze, stunned, frozen] : cases) {
        Fresh();
        battle()._waiting_action = battle()._casting_action = true;
        hero()._charAttribute._stun_chance = 30;
        hero()._charAttribute._dongjie_chance = 50;
        hero()._charAttribute.IgnoreDodge = 100;
        TestBed::Instance()->_force_crit = true;
        // The damage roll and the block's draw come first.
        ASSERT_TRUE(draws::Next({draws::Any(), draws::Any(), draws::Int(stun, 0, 100), draws::Int(freeze, 0, 100)}));
        bool was_stunned = false, was_frozen = false;
        const RoutineHandle cast = hero().Start(hero().CastSkill(0));
        ASSERT_TRUE(RunUntil([&] {
            was_stunned |= enemy().HaveState(YunXuan);
            was_frozen |= enemy().HaveState(DongJie);
            return !cast.running();
        }));
        EXPECT_EQ(was_stunned, stunned) << stun;
        EXPECT_EQ(was_frozen, frozen) << freeze;
    }
}

}  // namespace

namespace {

TEST_F(CastTest, BurningCarriesTheBeadsShareFromAChanceAndFromAnAction) {
    Begin({0}, 1);
    const auto bead = [] {
        const auto soul = MoHun::GenerateMoHunBuType(eMoHunType::KuLou);
        soul->_star = 5;
        soul->_hunzhu_info = HunZhu::GetHunZhuInfo(eEquipMatItemType::HunZhu17, 5);
        hero()._charState.SetMoHun(soul);
        // The share is read back through the hero, so the soul has to be on him first. A share of
        // 10 would give a factor of 1.1.
        const int share = hero().GetHunZhuValue(eEquipMatItemType::HunZhu17);
        EXPECT_GE(share, 1);
        return 1 + 0.01f * static_cast<float>(share);
    };
    // From the chance of the sheet: the fixed share of the damage by level (eight times at level 35).
    Fresh();
    battle()._waiting_action = battle()._casting_action = true;
    hero()._charState._level = 35;
    hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 1001;
    hero()._charAttribute._ranshao_chance = 100;
    const float chance_bonus = bead();
    CastAndWait(hero());
    // With a share of 10, for example, 8008 would become 8808.8 and half of that 4404. The
    // single-precision factors are grouped as they are because another order could truncate
    // differently.
    EXPECT_EQ(enemy().GetStateValue(RanShao), Truncate(0.5f * (8008 * chance_bonus)));
    EXPECT_EQ(Record(enemy(), RanShao)._duration, 3);

    // From an action: a share of the damage in the first action, the damage by level in a later one.
    for (const bool later : {false, true}) {
        Fresh();
        battle()._waiting_action = battle()._casting_action = true;
        hero()._charState._level = 35;
        hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 1001;
        const float action_bonus = bead();
        auto burn = Skill(50);
        burn->_type = eSkillMainType::Derive;
        burn->_actions.front()._type = eSkillType::AddState;
        burn->_actions.front()._add_state_type = RanShao;
        // 5 is asked for here, yet the burning lasts 3, just as it does when it comes from the
        // chance.
        burn->_actions.front()._state_duration = 5;
        // A heal put in front makes the burning the second action, which then counts from 8008,
        // the damage by level, and no longer from 1001.
        if (later)
            burn->_actions.insert(burn->_actions.begin(), {._type = eSkillType::Heal, ._target = eSkillTarget::Self});
        hero()._skills = {burn};
        CastAndWait(hero());
        RunFor(0.5f);
        EXPECT_EQ(enemy().GetStateValue(RanShao),
                  Truncate(later ? 8008 * 0.5f * action_bonus : 1001 * 50 * 0.01f * action_bonus))
            << later;
        EXPECT_EQ(Record(enemy(), RanShao)._duration, 3) << later;
    }
    hero()._charState.SetMoHun(nullptr);
}

TEST_F(CastTest, ACasterFallenInItsOwnCastGetsItsMoralePointAndNothingElse) {
    Begin({0, 1}, 1);
    Fresh();
    MapBuffManager::Instance()->AddMapBuff(eMapBuffType::RanJing, 3, -1);
    CharAttribute& sheet = hero()._charAttribute;
    // All of these, and the two suits, would act after a basic attack by a standing hero: life and
    // mana for himself, a fire ball, anger, and mana for the team. The second hero's 10 of 100
    // mana leaves room for the suit's gift to show.
    sheet.Life_by_loss_actionover = 10;
    sheet.BasicAttackAddMPPercent = 10;
    sheet.AttackCastFireBall = 1;
    for (const eSuitType suit : {eSuitType::KuangNuDouShi, eSuitType::WuJinYuanQuan})
        hero()._suit_data.emplace_back(suit, 4);
    hero()._enemy_shiqi = 0;
    hero()._enemy_shiqi_max = 10;
    hero(1)._charAttribute._mana = 100;
    hero(1).SetMp(10);
    const int mp = hero()._charState._mp;
    const RoutineHandle cast = hero().Start(hero().CastSkill(0));
    // Struck down right after the cast has started and before any time has passed, so the cast has
    // to close for a hero who is no longer standing.
    hero().TakeDamage({.damage = 20'000});
    ASSERT_TRUE(RunUntil([&] { return !cast.running(); }));
    RunFor(0.3f);
    EXPECT_EQ(hero()._enemy_shiqi, 1);
    EXPECT_EQ(hero().GetHP(), 0) << "no regeneration";
    EXPECT_EQ(hero()._charState._anger, 0);
    EXPECT_EQ(hero()._charState._mp, mp);
    EXPECT_EQ(hero(1)._charState._mp, 10);
    // Whether the blow itself still lands is left open; more than 100 could come only from
    // something that followed it.
    EXPECT_LE(Lost(enemy()), 100) << "no ball follows the action's own blow";
    // The curse would have burnt 9 % of his 100 mana, and that figure would stand in its tip.
    EXPECT_FALSE(Shows(hero(), fmt::format("{} [0044ff]MP -{}", text::Get("mapbuff_RanJing_name"), 9)));
}

TEST_F(CastTest, AMoraleCutWaitsForItsDelay) {
    Begin({0}, 1);
    timing::SetScale(1);
    enemy()._enemy_shiqi = 3;
    Utils::Instance()->Start(enemy().CutEnemyShiQi(2, 1), enemy());
    // Looked at 0.1 s before the delay is over and again just after it, at 1.05 s. The morale and
    // the tip have to change together and not one ahead of the other.
    RunFor(0.9f);
    EXPECT_EQ(enemy()._enemy_shiqi, 3);
    EXPECT_FALSE(Shows(enemy(), text::Get("tip_cut_shiqi") + "2"));
    RunFor(0.15f);
    EXPECT_EQ(enemy()._enemy_shiqi, 1);
    EXPECT_TRUE(Shows(enemy(), text::Get("tip_cut_shiqi") + "2"));
    // Without a delay the whole cut happens inside Start, for no step is run before the check. 2
    // are asked of the 1 that is left, and morale ends at 0.
    Utils::Instance()->Start(enemy().CutEnemyShiQi(2, 0), enemy());
    EXPECT_EQ(enemy()._enemy_shiqi, 0) << "at once";
}

TEST_F(CastTest, RegenerationDropsTheFractionOfItsShareOfTheLifeLost) {
    Begin({0}, 1);
    // the share of the life lost, the life before; the life after
    const std::tuple<float, int64_t, int64_t> cases[] = {
        {1, 950, 950}, {33, 997, 997}, {34, 997, 998}, {50, 1000, 1000}, {0, 400, 400}, {10, 400, 460},
    };
    // 33 % of the 3 missing is 0.99 and heals nothing, while 34 % is 1.02 and heals 1. At full
    // life nothing is missing, so even a share of 50 changes nothing.
    for (const auto& [share, before, after] : cases) {
        Fresh();
        hero()._charAttribute.SetLife(1000);
        hero().SetHp(before);
        hero()._charAttribute.Life_by_loss_actionover = share;
        CastAndWait(hero());
        EXPECT_EQ(hero().GetHP(), after) << share << " of " << 1000 - before;
    }
}

TEST_F(CastTest, AnActionEarnsAngerByItsKindUpToTheCeilingAndOnlyForTheHeroes) {
    using enum eSkillMainType;
    Begin({0}, 1);
    struct Row {
        bool by_hero;
        eSkillMainType kind;
        int before;
        float extra;
        int after;
    };
    const Row rows[] = {
        {true, Derive, 0, 0, 0},
        {true, Basic, 97, 0, 100},
        {true, Mana, 0, 2.9f, 7},
        {false, Basic, 0, 0, 0},
    };
    // A basic attack earns 6, so 97 stops at the ceiling of 100. A mana skill earns 5, and of the
    // 2.9 extra 2 count, which makes 7. A derived skill and an enemy's attack earn none.
    for (const Row& row : rows) {
        Fresh();
        CharControl& caster = row.by_hero ? hero() : enemy();
        caster._skills[0]->_type = row.kind;
        caster._charState._anger = row.before;
        caster._charAttribute.ExtraAnger = row.extra;
        CastAndWait(caster);
        EXPECT_EQ(caster._charState._anger, row.after) << EnumName(row.kind) << " " << row.before;
    }
}

TEST_F(CastTest, EachDerivedBallClosesWithItsOwnMoraleAndRegenerationButNoAnger) {
    Begin({0}, 1);
    Fresh();
    hero()._charAttribute.SetLife(1000);
    hero().SetHp(400);
    hero()._charAttribute.Life_by_loss_actionover = 10;
    // Each ball closes as an action of its own and heals a tenth of what is missing at that
    // moment, so the gains shrink as life returns. Morale goes up three times, but the 6 anger
    // come from the basic attack alone.
    hero()._charAttribute.AttackCastFireBall = hero()._charAttribute.AttackCastIceBall = 1;
    hero()._enemy_shiqi = 0;
    hero()._enemy_shiqi_max = 10;
    CastAndWait(hero());
    RunFor(1);
    // The action: 400 + 60. The fire ball's: + 54. The ice ball's: + 48.
    EXPECT_EQ(hero()._enemy_shiqi, 3);
    EXPECT_EQ(hero().GetHP(), 562);
    EXPECT_EQ(hero()._charState._anger, 6);
}

TEST_F(CastTest, TheCursesComeBeforeTheSuitsAndClampWhatTheyTake) {
    using enum eMapBuffType;
    Begin({0, 1}, 1);
    MapBuffManager& buffs = *MapBuffManager::Instance();
    Fresh();
    // The apathy takes 10 of the 5 there are, then the berserker's suit adds its own.
    buffs.AddMapBuff(XiaoMi, 2, -1);
    ASSERT_EQ(buffs.GetBuffValue(XiaoMi), 10);
    hero()._suit_data.emplace_back(eSuitType::KuangNuDouShi, 4);
    const int rage = Truncate(hero().GetSuitValue(eSuitType::KuangNuDouShi));
    ASSERT_GT(rage, 0);
    // An anger skill earns no anger, so what is left at the end is the work of the curse and the
    // suit. The curse empties the gauge to 0, not to -5, and the suit's anger then remains whole.
    hero()._skills[0]->_type = eSkillMainType::Anger;
    hero()._charState._anger = 5;
    const RoutineHandle cast = hero().Start(hero().CastSkill(0));
    hero()._charState._anger = 5;  // after the anger skill paid
    ASSERT_TRUE(RunUntil([&] { return !cast.running(); }));
    EXPECT_EQ(hero()._charState._anger, rage);

    // The burnout takes a whole share of the mana, and leaves no less than nothing.
    Fresh();
    // Fresh leaves map buffs in force, so the last curse has to be removed before the next one is
    // tried alone.
    buffs.RemoveAllBuff();
    buffs.AddMapBuff(RanJing, 3, -1);  // 9 %
    hero()._charAttribute._mana = 255;
    // 9 % of 255 is 22.95, cut to 22, and that is more than the 10 he has. Mana stops at 0 while
    // the tip still names the 22.
    hero().SetMp(10);
    CastAndWait(hero());
    EXPECT_EQ(hero()._charState._mp, 0);
    EXPECT_TRUE(Shows(hero(), fmt::format("{} [0044ff]MP -{}", text::Get("mapbuff_RanJing_name"), 22)));

    // The searing is a hit of no kind: the element shield takes it.
    Fresh();
    buffs.RemoveAllBuff();
    buffs.AddMapBuff(ZhuoShang, 1, -1);  // 3 %
    // 3 % of 2010 is 60.3, cut to 60. The shield of 500 pays it and the life stays whole.
    hero()._charAttribute.SetLife(2010);
    hero().SetHp(2010);
    hero().AddState(YuanSuHuDun, 500, 0, 0);
    CastAndWait(hero());
    EXPECT_EQ(hero().GetHP(), 2010);
    EXPECT_EQ(hero().GetStateValue(YuanSuHuDun), 500 - 60);

    // It can kill, and then the suit of vitality heals nobody.
    Fresh();
    hero()._suit_data.emplace_back(eSuitType::UltraVit, 4);
    hero()._charAttribute.SetLife(2010);
    // 50 life is less than the 60 that the searing takes, so the hero falls after his own action.
    // A suit that still acted would have lifted him above 0.
    hero().SetHp(50);
    hero()._charState._anger = 0;
    CastAndWait(hero());
    EXPECT_EQ(hero().GetHP(), 0);
    EXPECT_EQ(hero()._charState._anger, 6) << "the searing has no striker and gives no anger";
    // The fallen hero has left the line, and only the second remains.
    EXPECT_EQ(battle()._hero_list.size(), 1u);
}

TEST_F(CastTest, TheSuitsHealAndFillWithinTheirCeilings) {
    Begin({0, 1, 2}, 1);
    Fresh();
    hero()._suit_data.emplace_back(eSuitType::UltraVit, 4);
    hero()._suit_data.emplace_back(eSuitType::WuJinYuanQuan, 4);
    const int mana = Truncate(hero().GetSuitValue(eSuitType::WuJinYuanQuan));
    ASSERT_GT(mana, 0);
    hero()._charAttribute.SetLife(1000);
    // 100 short of the ceiling, so the suit's heal has to stop at 1000.
    hero().SetHp(900);
    hero(1)._charAttribute._mana = 100;
    hero(1).SetMp(10);
    // A small ceiling with a single point of room: the suit's gift is cut to fit, while the second
    // hero, with 90 to spare, gets all of it.
    hero(2)._charAttribute._mana = 22;
    hero(2).SetMp(21);
    CastAndWait(hero());
    EXPECT_EQ(hero().GetHP(), 1000);
    EXPECT_EQ(hero(1)._charState._mp, 10 + mana);
    EXPECT_EQ(hero(2)._charState._mp, 22);
}

TEST_F(CastTest, AnyShareOfABallFollowsABasicAttackAndNothingElse) {
    Begin({0}, 1);
    Fresh();
    // Even a hundredth brings the ball, so it is not a chance or a count that has to reach one.
    // Only the kind of the skill decides whether it comes.
    hero()._charAttribute.AttackCastFireBall = 0.01f;
    hero()._skills[0]->_type = eSkillMainType::Mana;
    CastAndWait(hero());
    RunFor(1);
    EXPECT_EQ(Lost(enemy()), 100) << "the skill's own blow alone";
    hero()._skills[0]->_type = eSkillMainType::Basic;
    CastAndWait(hero());
    RunFor(1);
    // The 100 of the first cast are still counted, so the two blows make 200 and anything above
    // that is the ball.
    EXPECT_GT(Lost(enemy()), 200) << "the blow and the fire ball";
}

TEST_F(CastTest, AFallenFoeKeepsItsStatesForHalfASecond) {
    Begin({0}, 2);
    timing::SetScale(1);
    enemy().AddState(HuDun, 300, 0, 0);
    Step();
    // Life and death are set by hand, so the half second is counted from here. The state is looked
    // for at 0.45 s, when it must still be there, and at 0.55 s, when it must be gone.
    enemy()._charState._hp = 0;
    enemy().Dead();
    RunFor(0.45f);
    EXPECT_TRUE(enemy().HaveState(HuDun));
    RunFor(0.1f);
    EXPECT_FALSE(enemy().HaveState(HuDun));
}

}  // namespace
