/*
 * Checks the unit and the record it keeps: identity, hit points and mana, experience, potential,
 * equipment sets and damage numbers. Setters on the unit change its CharState, may rebuild the
 * attribute sheet, tell the displays through signals and write to the store. The tests therefore
 * look at several of these after one call, and compare the save version to see whether a call
 * saved at all. Where persistence matters, Restart loads the data again and the hero is fetched
 * anew. Some tests use CharState alone, without a unit, to check its arithmetic.
 */
#include <limits>
#include <map>

#include "combat/display/battle_mo_hun.h"
#include "core/data_control.h"
#include "core/economicystem.h"
#include "core/test_bed.h"
#include "platform/store/store.h"
#include "platform/text/json.h"
#include "platform/text/text.h"
#include "units/unit_test.h"

namespace {

// Gives short access to the data singleton and the first hero in it. Both are looked up on each
// call, so after Restart they must be asked for again, and no reference from before it should be
// used.
class CharControlTest : public UnitTest {
protected:
    static DataControl& data() { return *DataControl::Instance(); }
    static CharControl& starter() { return *data()._heros[0]; }
};

TEST_F(CharControlTest, TheIdentityGivesTheSideAndTheSoulTheBoss) {
    using enum eCharIdentity;
    struct Case {
        eCharIdentity identity;
        bool player, enemy, summon, item, elite;
    };
    // This soul makes a boss of whatever unit on the hostile side carries it, so every row that is
    // not a player's expects IsBoss, the plain enemy and the item included.
    CharControl& unit = MakeEnemy(eMoHunType::KuLouZhangLao);
    for (const Case& each : {Case{Hero, 1, 0, 0, 0, 0},
                             {Player_summon, 1, 0, 1, 0, 0},
                             {Player_item, 1, 0, 0, 1, 0},
                             {Enemy, 0, 1, 0, 0, 0},
                             {Enemy_summon, 0, 1, 1, 0, 0},
                             {Elites, 0, 1, 0, 0, 1},
                             {Enemy_item, 0, 0, 0, 1, 0},
                             {Boss, 0, 1, 0, 0, 1}}) {
        SCOPED_TRACE(EnumName(each.identity));
        unit.SetEnemyIdentity(each.identity);
        EXPECT_EQ((std::array{unit.isPlayer(), unit.isEnemy(), unit.isSummon(), unit.isItem(), unit.isElite()}),
                  (std::array{each.player, each.enemy, each.summon, each.item, each.elite}));
        EXPECT_EQ(unit.IsBoss(), !each.player);
        // A player's unit answers with its own type, here Str, and the others with the main
        // attribute of their soul, here Int.
        EXPECT_EQ(unit.GetCharType(), each.player ? eCharType::Str : eCharType::Int);
        EXPECT_EQ(unit.GetCharTypeStr(), each.player ? text::Get("ui_str") : "");
    }
    // The identity is still Boss from the last row, so the false below shows that the soul alone
    // decides. An identity of Boss makes a unit elite but not a boss.
    unit._enemy_mohun = eMoHunType::KuLou;
    EXPECT_FALSE(unit.IsBoss());
}

TEST_F(CharControlTest, AnEnemyIsNamedForItsSoulInTheColourOfItsRank) {
    CharControl& enemy = MakeEnemy(eMoHunType::KuLou);
    const std::string name = text::Get("mohun_KuLou_name");
    EXPECT_EQ(enemy.GetName(), name);
    enemy.SetEnemyIdentity(eCharIdentity::Enemy_summon);
    EXPECT_EQ(enemy.GetName(), name);
    enemy.SetEnemyIdentity(eCharIdentity::Elites);
    // Only elites and bosses are wrapped in a colour code, and the closing ffffff ends it, so text
    // placed after the name is not coloured with it.
    EXPECT_EQ(enemy.GetName(), "[0099ff]" + name + "[ffffff]");
    enemy.SetEnemyIdentity(eCharIdentity::Boss);
    EXPECT_EQ(enemy.GetName(), "[ff8020]" + name + "[ffffff]");
}

TEST_F(CharControlTest, OnlyAPlayersUnitNamesItsMainAttribute) {
    CharControl& hero = MakeHero();
    hero._charType = eCharType::Dex;
    EXPECT_EQ(hero.GetCharTypeStr(), text::Get("ui_dex"));
    hero._charType = eCharType::Int;
    EXPECT_EQ(hero.GetCharTypeStr(), text::Get("ui_int"));
    hero._charType = eCharType::All;
    EXPECT_EQ(hero.GetCharTypeStr(), "");

    eMoHunType strong = eMoHunType::None;
    // The souls are searched for one whose main attribute is Str, so the test does not depend on a
    // particular soul. None is passed over because it stands for no soul.
    for (const eMoHunType soul : EnumValues<eMoHunType>()) {
        if (soul != eMoHunType::None && MoHun::GetMainAttr(soul) == eCharType::Str) strong = soul;
    }
    CharControl& enemy = MakeEnemy(strong);
    // The unit's own type is made to differ from the soul's, so the Str read below can have come
    // only from the soul.
    enemy._charType = eCharType::Int;
    EXPECT_EQ(enemy.GetCharType(), eCharType::Str);
    EXPECT_EQ(enemy.GetCharTypeStr(), "");

    // An item of the enemies goes by its own name.
    enemy._name = starter()._name;
    enemy.SetEnemyIdentity(eCharIdentity::Enemy_item);
    EXPECT_EQ(enemy.GetName(), text::Get(starter()._name));
}

TEST_F(CharControlTest, HpAndMpAreSetUpToTheirMaxima) {
    CharControl& unit = MakeHero();
    unit._charAttribute.SetLife(1000);
    unit._charAttribute._mana = 150.9f;
    unit.SetHp(1500);
    EXPECT_EQ(unit.GetHP(), 1000);
    // Hit points are limited at the top only, and a negative value is kept as given.
    unit.SetHp(-20);
    EXPECT_EQ(unit.GetHP(), -20);
    // Mana is stored in whole points. The cut applies to the limit as well: 200 against a maximum
    // of 150.9 leaves 150.
    unit.SetMp(37.9f);
    EXPECT_EQ(unit._charState._mp, 37);
    unit.SetMp(200);
    EXPECT_EQ(unit._charState._mp, 150);
}

// Each row sets the sheet and the record, then one setter, and reads what the displays are given.
TEST_F(CharControlTest, TheDisplaysShowTheClampedHpAndTheWholeMana) {
    struct Case {
        float life, mana;
        int64_t hp;
        int mp, anger;
        // Chooses the setter: true passes the value to SetHp and false to SetMp. The value is a
        // double so that one column can hold large hit points and fractions of mana.
        bool hp_or_mp;
        double value;
        // The shown maxima are whole numbers too, and the one for hit points is at least 1: a life
        // of 0 is shown as 0 of 1. A life of 1234.9 gives a maximum of 1234.
        int64_t shown_hp, shown_hp_max;
        int shown_mp, shown_mp_max;
    };
    CharControl& unit = MakeHero();
    std::vector<CharControl::Vitals> shown;
    unit.vitals_changed.Connect([&](const CharControl::Vitals& vitals) { shown.push_back(vitals); });
    for (const Case& each : {Case{1000, 80, 0, 30, 50, true, 1500, 1000, 1000, 30, 80},
                             {1000, 80, 0, 30, 50, true, -50, -50, 1000, 30, 80},
                             {0, 0, 0, 0, 0, true, 10, 0, 1, 0, 0},
                             {1234.9f, 0, 0, 0, 0, true, 2000, 1234, 1234, 0, 0},
                             {1234.9f, 0, 0, 0, 0, true, 1234, 1234, 1234, 0, 0},
                             {800, 150.9f, 500, 0, 0, false, 37.9, 500, 800, 37, 150},
                             {800, 150.9f, 500, 0, 0, false, 200.5, 500, 800, 150, 150}}) {
        SCOPED_TRACE(testing::Message() << (each.hp_or_mp ? "hp " : "mp ") << each.value << " of " << each.life
                                        << " life and " << each.mana << " mana");
        unit._charAttribute._life = each.life;
        unit._charAttribute._mana = each.mana;
        // The record is written past the setters, so the signal under test comes from the single
        // setter call below.
        unit._charState._hp = each.hp;
        unit._charState._mp = each.mp;
        unit._charState._anger = each.anger;
        shown.clear();
        if (each.hp_or_mp) {
            unit.SetHp(static_cast<int64_t>(each.value));
        } else {
            unit.SetMp(static_cast<float>(each.value));
        }
        EXPECT_EQ(std::pair(unit.GetHP(), unit._charState._mp), std::pair(each.shown_hp, each.shown_mp));
        // One call must send one signal, even when the value is unchanged, as with 1234 of 1234.
        // The assertion ends the test on an empty list, since back() may not be called on one.
        ASSERT_EQ(shown.size(), 1u);
        const CharControl::Vitals& last = shown.back();
        EXPECT_EQ(std::tuple(last.hp, last.hp_max, last.mp, last.mp_max, last.anger),
                  std::tuple(each.shown_hp, each.shown_hp_max, each.shown_mp, each.shown_mp_max, each.anger));
    }
}

TEST_F(CharControlTest, ANewUnitStartsFromItsDefaults) {
    // The unit comes straight from the template, because MakeHero would already have given it
    // values of its own.
    CharControl& unit = UnitTemplate().MakeUnit(scene::Root());
    EXPECT_EQ(std::tuple(unit._char_index, unit._hero_unlock_lv, unit._preview_hp), std::tuple(-1, 1, int64_t{-1}));
    EXPECT_EQ(std::tuple(unit._attrHpRatio, unit._attrAtkRatio, unit._attrSpdRatio), std::tuple(1.f, 1.f, 1.f));
    EXPECT_EQ(unit._charIdentity, eCharIdentity::Hero);
    EXPECT_EQ(std::tuple(unit._damage_show_pos_index, unit._reset_damage_show_pos_cd, unit._arrow_count,
                         unit._cur_action_index, unit._enemy_mohun),
              std::tuple(0, 0.f, 0, 0, eMoHunType{0}));
    EXPECT_FALSE(unit.GetMapHud() || unit.GetBattleUnitHud() || unit.GetMapHero());
    unit._bufferManager._battleBuffer["BF_Add_Crit_chance"] = {10};
    // The default crit rate of 3.5 and the buff of 10 make 13.5.
    EXPECT_FLOAT_EQ(unit._charAttribute.Crit_rate(), 13.5f);
    unit._charAttribute.SetLife(1000);
    unit._bufferManager._battleLightring["BF_Add_Life"] = {50};
    EXPECT_EQ(unit._charAttribute.Life(), 1500) << "the sheet reads the auras too";
    // The reset replaces the sheet, and the new one has to be tied to the unit's own buff and aura
    // maps again. Its life is set once more below because the 1000 went with the old sheet.
    unit.ResetAttribute();
    EXPECT_FLOAT_EQ(unit._charAttribute.Crit_rate(), 13.5f) << "a new sheet reads the same buffs";
    unit._charAttribute.SetLife(1000);
    EXPECT_EQ(unit._charAttribute.Life(), 1500) << "and the same auras";
}

TEST_F(CharControlTest, OnlyTianXinGathersCelestialGems) {
    EXPECT_FALSE(MakeHero(1, 11).HaveTianXinGem());
    EXPECT_TRUE(MakeHero(1, 12).HaveTianXinGem());
    CharControl& other = MakeHero(1, 11);
    other.GainTianXinGem(kDarkGem);
    other.AddTianXinGem(kDarkGem, 2);
    // The gem gained counts for any hero, but the two added do not, so the count is 1 and not 3.
    EXPECT_EQ(other.GetTianXinGemCount(kDarkGem), 1) << "only her battle adds them";
}

TEST_F(CharControlTest, WithoutABattleDisplayNoSoulBannerShows) {
    CharControl& hero = MakeHero();
    hero.BattleShowMoHun(eMoHunType::BuSiNiao);
    EXPECT_TRUE(scene::Root().GetAllBelow<BattleMoHun>(true).empty());
}

TEST_F(CharControlTest, TheRecordCountsExperienceAcrossLevels) {
    CharState state;
    // Level 2 takes 360 points: 359 are not enough, and one more raises the level and leaves
    // nothing over.
    EXPECT_FALSE(state.AddExp(359));
    EXPECT_EQ(std::pair(state._level, state._exp), std::pair(1, 359));
    EXPECT_TRUE(state.AddExp(1));
    EXPECT_EQ(std::pair(state._level, state._exp), std::pair(2, 0));

    CharState fresh;
    // One gain can cross several levels. Of the 844 points 360 go to level 2 and 474 to level 3,
    // which leaves 10.
    EXPECT_TRUE(fresh.AddExp(844));
    EXPECT_EQ(std::pair(fresh._level, fresh._exp), std::pair(3, 10));

    CharState eighth{._level = data()._maxLevel - 2, ._exp = 70};
    // Raising levels directly stops at the cap, two levels up instead of five, and leaves the
    // experience as it was.
    eighth.LevelUp(5);
    EXPECT_EQ(std::pair(eighth._level, eighth._exp), std::pair(data()._maxLevel, 70));
    EXPECT_FALSE(eighth.AddExp(100));
    EXPECT_EQ(eighth._exp, 70);
}

// Only below the cap does a level rise; a record at or above it keeps what it has, however much experience waits.
TEST_F(CharControlTest, ARecordGainsALevelOnlyBelowTheCapAndWithTheWholeRequirement) {
    data()._maxLevel = 10;
    struct Case {
        int level, exp;
        bool can_rise;
    };
    // CanLevelUp looks at the level alone, while CheckLevelUp also wants the whole requirement.
    // Level 9 with no experience may therefore rise but does not, and level 12 stays put with
    // 99999 points waiting.
    for (const Case& each : {Case{9, 0, true}, {10, 0, false}, {11, 0, false}, {3, 10, true}, {12, 99999, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << each.level << ", " << each.exp << " experience");
        CharState state{._level = each.level, ._exp = each.exp};
        EXPECT_EQ(state.CanLevelUp(), each.can_rise);
        EXPECT_FALSE(state.CheckLevelUp());
        EXPECT_EQ(std::pair(state._level, state._exp), std::pair(each.level, each.exp));
    }
}

TEST_F(CharControlTest, ANewRecordIsOfLevelOneWithNothing) {
    const CharState state;
    EXPECT_EQ(
        std::tuple(state._level, state._exp, state._unlocked, state._hp, state._qn_lv, state._currentEquipmentsIndex),
        std::tuple(1, 0, false, int64_t{0}, 0, 0));
    EXPECT_TRUE(state._equipments0.empty() && state._equipments1.empty());
    EXPECT_FALSE(state._mohun || state._mohun1);
    EXPECT_EQ(SkillState{}, (SkillState{0, 0, 0, 0}));
}

TEST_F(CharControlTest, ExperienceIsSavedEvenWithoutALevel) {
    CharControl& hero = starter();
    hero._charState._level = 1;
    hero._charState._exp = 0;
    hero.SetHp(10);
    int version = data().GetSaveVersion();
    // No level is gained, so the hit points stay at 10, yet the save version goes up by one
    // because the experience itself is saved.
    EXPECT_FALSE(hero.AddExp(100, false, 0));
    EXPECT_EQ(std::tuple(hero._charState._level, hero.GetHP(), data().GetSaveVersion()),
              std::tuple(1, 10, version + 1));
    // The state record is kept to compare after the next gain: a new level is saved without
    // rewriting it, as level and experience go elsewhere.
    const std::string state = store::Get<std::string>("hero0_state");
    version = data().GetSaveVersion();
    EXPECT_TRUE(hero.AddExp(300, false, 0));
    // The 100 points already held count along: 400 less the 360 for level 2 leaves 40.
    EXPECT_EQ(std::tuple(hero._charState._level, hero._charState._exp), std::tuple(2, 40));
    // A new level fills hit points and mana to the maxima of the sheet, with mana cut to whole
    // points.
    EXPECT_EQ(hero.GetHP(), hero._charAttribute.Life());
    EXPECT_EQ(hero._charState._mp, Truncate(hero._charAttribute.Mana()));
    EXPECT_EQ(data().GetSaveVersion(), version + 1);
    EXPECT_EQ(store::Get<std::string>("hero0_state"), state);

    hero._charState._level = 1;
    hero._charState._exp = 0;
    hero._charAttribute._exp_add = 50;
    // The second argument turns on the bonus in _exp_add. Half as much again on 201 is 301.5, and
    // the fraction is dropped.
    hero.AddExp(201, true, 0);
    EXPECT_EQ(hero._charState._exp, 301);
    hero._charState._exp = 0;
    hero._charAttribute._exp_add = 30;
    hero.AddExp(10, true, 0);
    EXPECT_EQ(hero._charState._exp, 13) << "a bonus of 30 makes 10 into 13 whole points";
}

TEST_F(CharControlTest, ExperienceCarriesOverFillsTheHeroAndIsSaved) {
    CharControl& hero = starter();
    hero._charState._level = 1;
    hero.SetHp(1);
    std::vector<CharControl::ExpGain> gains;
    hero.exp_gained.Connect([&](const CharControl::ExpGain& gain) { gains.push_back(gain); });

    hero._charAttribute._exp_add = 25;
    EXPECT_FALSE(hero.AddExp(99, true, 0));
    // A bonus of 25 percent turns 99 into 123.75, kept as 123. That is short of a level, so the
    // next check finds the hit points still at 1.
    EXPECT_EQ(hero._charState._exp, 123);
    EXPECT_EQ(hero.GetHP(), 1);

    // The requirement is looked up by the level to be reached, so these two sums lift the hero
    // from 1 to 3 exactly and the 123 points stay over.
    EXPECT_TRUE(hero.AddExp(Economicystem::GetLevelUpExp(2) + Economicystem::GetLevelUpExp(3), false, 0));
    EXPECT_EQ(hero.GetHPPercent(), 1);
    ASSERT_EQ(gains.size(), 2u);
    // The signal comes once per gain and not once per level, so the second entry covers both
    // levels. Its old progress is measured against level 2 and its new progress against level 4,
    // the next level at either time.
    EXPECT_EQ(gains[1].old_level, 1);
    EXPECT_FLOAT_EQ(gains[1].old_progress, 123.f / Economicystem::GetLevelUpExp(2));
    EXPECT_FLOAT_EQ(gains[1].progress, 123.f / Economicystem::GetLevelUpExp(4));

    Restart();
    EXPECT_EQ(starter()._charState._level, 3);
    EXPECT_EQ(starter()._charState._exp, 123);
}

TEST_F(CharControlTest, AHeroAtTheLevelCapKeepsNoExperience) {
    CharState& state = starter()._charState;
    state._level = data()._maxLevel - 1;
    state._exp = 100;
    // With 100 points held, adding the largest int would pass the range of an int. The gain must
    // still end at the cap, and what is left over there is discarded.
    EXPECT_TRUE(starter().AddExp(std::numeric_limits<int>::max(), false, 0));
    // Taken after the cap is reached, to show that a gain refused there does not save the record
    // again.
    const int saves = state._save_v;
    EXPECT_FALSE(starter().AddExp(500, false, 0));
    EXPECT_EQ(state._level, data()._maxLevel);
    EXPECT_EQ(state._exp, 0);
    EXPECT_EQ(state._save_v, saves);
}

// Later skill levels cost more than one point each: adding a skill of level 6 moves the balance
// from 4 to -3, a price of 7. A record that has spent too much keeps its negative balance, and it
// is not raised to 0.
TEST_F(CharControlTest, SkillLevelsUseUpPoints) {
    CharState state{._level = 20, ._skill_states = {{1}, {4}, {8}}};
    EXPECT_EQ(state.GetSkillPoint(), 4);
    state._skill_states.push_back({6});
    EXPECT_EQ(state.GetSkillPoint(), -3);
    EXPECT_EQ((CharState{._level = 30, ._skill_states = {{5}, {7}, {10}}}).GetSkillPoint(), -3);
    EXPECT_EQ((CharState{._level = 1, ._skill_states = {{0}, {2}}}).GetSkillPoint(), -1);
    // The test switch overrides the sum altogether: the same record that stood at -3 now has 1000
    // points.
    TestBed::Instance()->_debug_test_all_skill = true;
    EXPECT_EQ(state.GetSkillPoint(), 1000);
    TestBed::Instance()->_debug_test_all_skill = false;
}

// Levels are dealt out in the order main, vit, crit, so the tracks get (lv + 2) / 3, (lv + 1) / 3
// and lv / 3 in whole numbers. Level 7 gives 3, 2 and 2. The current track is the remainder by
// three, here 1, which is the next to gain.
TEST_F(CharControlTest, PotentialGoesToEachTrackInTurn) {
    CharControl& hero = MakeHero();
    for (const auto& [lv, track, main, vit, crit] : {std::array{0, 0, 0, 0, 0},
                                                     {1, 1, 1, 0, 0},
                                                     {2, 2, 1, 1, 0},
                                                     {3, 0, 1, 1, 1},
                                                     {4, 1, 2, 1, 1},
                                                     {5, 2, 2, 2, 1},
                                                     {6, 0, 2, 2, 2},
                                                     {7, 1, 3, 2, 2},
                                                     {600, 0, 200, 200, 200}}) {
        hero._charState._qn_lv = lv;
        EXPECT_EQ((std::array{hero.GetQianNengCurIndex(), hero.GetQianNengLv_MainAttr(), hero.GetQianNengLv_Vit(),
                              hero.GetQianNengLv_CritValue()}),
                  (std::array{track, main, vit, crit}))
            << lv;
    }
}

TEST_F(CharControlTest, PotentialCanBeSetAnywhereWithinItsCap) {
    const int cap = data()._max_qianneng_lv;
    CharState& state = starter()._charState;
    starter().SetQianNengLv(cap);
    const int version = data().GetSaveVersion();
    // Values outside the range are refused, not moved to the nearest end: -1 would otherwise have
    // set 0. Neither these calls nor the step past the cap saves anything.
    for (const int outside : {cap + 1, -1}) starter().SetQianNengLv(outside);
    starter().AddQianNengLv();
    EXPECT_EQ(std::pair(state._qn_lv, data().GetSaveVersion()), std::pair(cap, version));
    starter().SetQianNengLv(0);
    EXPECT_EQ(std::pair(state._qn_lv, data().GetSaveVersion()), std::pair(0, version + 1));
}

TEST_F(CharControlTest, PotentialStaysWithinItsCapAndIsSaved) {
    const int cap = data()._max_qianneng_lv;
    starter().SetQianNengLv(cap - 1);
    // The first step reaches the cap. The second and the -1 after it must be ignored, so the cap
    // is what the restart reads back.
    starter().AddQianNengLv();
    starter().AddQianNengLv();
    starter().SetQianNengLv(-1);
    Restart();
    EXPECT_EQ(starter()._charState._qn_lv, cap);
}

TEST_F(CharControlTest, EachEquipmentSetKeepsItsOwnPiecesAndSoul) {
    const auto helmet = Piece(eEquipmentType::Head, {{eEquipmentAttrType::CritRate2, 100}});
    // The second set starts without a weapon, whereas the first holds the starter's own. That
    // difference tells the two apart at the end of the test.
    starter().SetEquipmentSetIndex(1);
    EXPECT_EQ(starter()._charState.GetCurrentWeapon(), nullptr);
    // Measured before anything is worn, so the 14 checked after the restart is the gain alone,
    // whatever rate the hero has already.
    const float bare = starter()._charAttribute.Crit_rate();
    starter().SetEquipment(0, helmet);
    starter().SetEquipment(2, Piece(eEquipmentType::Foot, {{eEquipmentAttrType::CritRate2, 100}}));
    starter().RemoveEquipment(2);
    starter().SetMoHun(Soul(eMoHunType::KuLou, 3));
    const int saves = starter()._charState._save_v;
    // Slot 2 is empty by now, so taking off again must not count as a change to save.
    starter().RemoveEquipment(2);
    EXPECT_EQ(starter()._charState._save_v, saves);

    Restart();
    const CharState& state = starter()._charState;
    EXPECT_EQ(starter()._charAttribute.Crit_rate(), bare + 14);
    EXPECT_EQ(state.GetCurrentEquipments().size(), 1u);
    ASSERT_TRUE(state.GetMoHun());
    EXPECT_EQ(state.GetMoHun()->_level, 3);

    // There are two sets, and an index of 2 leads to the first one: its weapon is there, while the
    // helmet and the soul put into the second set are not.
    starter().SetEquipmentSetIndex(2);
    EXPECT_NE(state.GetCurrentWeapon(), nullptr);
    EXPECT_FALSE(state.GetCurrentEquipments().contains(0));
    EXPECT_FALSE(state.GetMoHun());
}

TEST_F(CharControlTest, ChoosingASetSavesItsIndexAndTheLevelRecordOnly) {
    CharControl& hero = MakeHero(1, 4);
    hero.SetupState(CharState{._unlocked = true});
    const int version = data().GetSaveVersion();
    hero.SetEquipmentSetIndex(1);
    EXPECT_EQ(hero._charState._currentEquipmentsIndex, 1);
    EXPECT_EQ(store::Get<int>("hero4_equipsindex"), 1);
    EXPECT_TRUE(store::Has("hero4_level"));
    // The index has a key of its own, so choosing a set does not write the state record.
    EXPECT_FALSE(store::Has("hero4_state"));
    EXPECT_EQ(data().GetSaveVersion(), version + 1);

    const auto helmet = Piece(eEquipmentType::Head, {});
    // The slot is the number passed in, whatever the type of the piece, so a helmet can stand in
    // slot 2. In the store, pieces of the second set have keys with equip1 and then the slot, and
    // those of the first set have plain equip.
    hero.SetEquipment(2, helmet);
    EXPECT_EQ(hero._charState._equipments1.at(2), helmet);
    EXPECT_TRUE(hero._charState._equipments0.empty());
    EXPECT_EQ(store::Get<std::string>("hero4_equip1_2"), Equipment::GetEquipmentJson(*helmet).Dump());

    // Another piece in the same slot takes its place, in the record and in the store.
    const auto crown = Piece(eEquipmentType::Head, {{eEquipmentAttrType::CritRate2, 100}});
    hero.SetEquipment(2, crown);
    EXPECT_EQ(hero._charState._equipments1, (std::map<int, std::shared_ptr<Equipment>>{{2, crown}}));
    EXPECT_EQ(store::Get<std::string>("hero4_equip1_2"), Equipment::GetEquipmentJson(*crown).Dump());
}

// A slot empty in the active set is empty, whatever the other set holds there.
TEST_F(CharControlTest, TakingOffFromAnEmptySlotChangesNothing) {
    CharControl& hero = MakeHero(1, 5);
    hero.SetupState(CharState{._unlocked = true});
    const auto ring = Piece(eEquipmentType::Acce, {{eEquipmentAttrType::CritRate2, 100}});
    const auto boots = Piece(eEquipmentType::Foot, {{eEquipmentAttrType::CritRate2, 100}});
    // The ring goes into slot 1 of the first set and the boots into slot 2 of the second. Back in
    // the first set, slot 2 is empty there but filled in the other set, which is the case under
    // test.
    hero.SetEquipment(1, ring);
    hero.SetEquipmentSetIndex(1);
    hero.SetEquipment(2, boots);
    hero.SetEquipmentSetIndex(0);
    ASSERT_TRUE(store::Has("hero5_equip_1"));
    int refreshes = 0;
    // Connected only after the pieces are on, so the count covers the removals alone.
    hero.vitals_changed.Connect([&](const CharControl::Vitals&) { ++refreshes; });

    hero._charAttribute._crit_rate = 77;  // a rebuilt sheet would lose it
    const int version = data().GetSaveVersion();
    hero.RemoveEquipment(2);
    EXPECT_EQ(std::tuple(hero._charAttribute.Crit_rate(), data().GetSaveVersion(), refreshes),
              std::tuple(77.f, version, 0));
    EXPECT_EQ(hero._charState._equipments1.at(2), boots);

    // This slot is filled, so everything the empty one left alone now happens: the sheet is
    // rebuilt and loses the 77, the displays are told, and the key of the first set goes while
    // that of the second stays.
    hero.RemoveEquipment(1);
    EXPECT_FALSE(hero._charState._equipments0.contains(1));
    EXPECT_NE(hero._charAttribute.Crit_rate(), 77);
    EXPECT_GT(refreshes, 0);
    EXPECT_FALSE(store::Has("hero5_equip_1"));
    EXPECT_TRUE(store::Has("hero5_equip1_2"));
}

TEST_F(CharControlTest, AnEmptySoulIsNoSoulButStillFillsItsSlot) {
    CharState state;
    state.SetMoHun(MoHun::GenerateMoHunNone());
    // GetMoHun treats a soul of type None as no soul and returns null, while GetCurrentMohun
    // returns the object in the slot. Code that reads the type through the first must allow for
    // null.
    EXPECT_EQ(state.GetMoHun(), nullptr);
    ASSERT_NE(state.GetCurrentMohun(), nullptr);
    EXPECT_EQ(state.GetCurrentMohun()->_type, eMoHunType::None);
}

TEST_F(CharControlTest, DamageNumbersStartAtTheBottomAfterAPauseOfRealTime) {
    CharControl& unit = MakeHero();
    // At this scale 0.14 s of real time is 0.35 s of game time, more than the 0.2 s countdown. The
    // index still being 3 after the first run shows that the countdown ignores the scale. After
    // 0.28 s it is over.
    timing::SetScale(2.5f);
    unit._damage_show_pos_index = 3;
    unit._reset_damage_show_pos_cd = 0.2f;
    RunFor(0.14f);
    EXPECT_EQ(unit._damage_show_pos_index, 3);
    RunFor(0.14f);
    EXPECT_EQ(unit._damage_show_pos_index, 0);
}

// One step at a time: the countdown runs while either value is raised, and at nought or past it both start again.
TEST_F(CharControlTest, TheDamageNumberStackStartsAgainAtNoughtOrPastIt) {
    CharControl& unit = MakeHero();
    timing::SetScale(1);
    // At a scale of 1 each step lasts this long, so the countdowns below can be given in steps and
    // compared exactly.
    constexpr float kStep = timing::kFixedStep;
    struct Case {
        float cd;
        int index;
        float cd_after;
        int index_after;
    };
    // Two steps leave one, and the height stays at 3. Half a step would pass nought, but the
    // countdown is set to 0 and not left negative. A raised height with no time left goes back to
    // 0 as well.
    for (const Case& each :
         {Case{2 * kStep, 3, kStep, 3}, {kStep, 3, 0, 0}, {0, 4, 0, 0}, {0, 0, 0, 0}, {kStep / 2, 2, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << each.cd << " s at height " << each.index);
        unit._reset_damage_show_pos_cd = each.cd;
        unit._damage_show_pos_index = each.index;
        Step();
        EXPECT_EQ(std::pair(unit._reset_damage_show_pos_cd, unit._damage_show_pos_index),
                  std::pair(each.cd_after, each.index_after));
    }
}

}  // namespace
