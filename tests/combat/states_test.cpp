/*
 * Exercises the states that units carry in battle, the barriers and the map buffs, through the
 * calls the game makes and then through what the screen shows. A state enters by AddState, passes
 * refusals, merges by its kind's rule and lives as an entry of the unit's HUD; tests read the
 * entry's record, badge and tips. Time passes in two ways: RunFor and Step run frames, while
 * PassTime on an entry or on the barrier manager moves that clock by an exact amount.
 * JieJieManager and MapBuffManager are reached through Instance(), so what a test adds there is
 * shared by whatever else it runs. Effects and icons are held by Ref, which turns false once the
 * object is gone.
 */
#include "battle_test.h"
#include "combat/display/unit_hud_info_control.h"
#include "combat/states/battle_state_control.h"
#include "combat/states/jie_jie_manager.h"
#include "items/equipment/suit.h"
#include "items/souls/hun_zhu.h"
#include "items/souls/mo_hun.h"
#include "items/souls/mo_hun_type.h"
#include "platform/base/random.h"
#include "platform/text/text.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "story/map_buff_control.h"
#include "story/map_buff_manager.h"
#include "support/draws.h"
#include "support/taps.h"
#include "world/map/map_control.h"

using enum eStateType;
using StatesTest = BattleTest;

// Each case adds the same kind twice, so the expected numbers show the merge rule. HuDun sums, 40
// + 25 = 65, and YuanSuHuDun stops at 200,000. JiLi keeps the larger amount, while its uses add, 4
// + 4 = 8, and are held to 5; RongHua may keep all 8 and FanJi stops at 6. RuoDianBaoLu stays at
// its first 40 although 70 came in, and PoJia reads 1 whatever the amounts were.
TEST_F(StatesTest, EachKindStacksByItsRule) {
    Begin({0}, 1);
    const std::tuple<eStateType, float, float, int, int> cases[] = {
        // added twice, at 40 and then at this amount and length; the amount and the uses that result
        {HuDun, 25, 0, 65, 0}, {YuanSuHuDun, 1e30f, 0, 200'000, 0},
        {JiLi, 50, 4, 50, 5},  {RongHua, 1, 4, 40, 8},
        {FanJi, 1, 4, 40, 6},  {DanQi, 10, 3, 40, 0},
        {PoJia, 70, 3, 1, 0},  {RuoDianBaoLu, 70, 3, 40, 0},
    };
    for (const auto& [type, amount, length, value, uses] : cases) {
        hero().AddState(type, 40, length, 0);
        hero().AddState(type, amount, length, 0);
        EXPECT_EQ(hero().GetStateValue(type), value) << EnumName(type);
        EXPECT_EQ(hero().GetStateUseTime(type), uses) << EnumName(type);
    }
    // False selects the debuffs. Three of the eight kinds added are debuffs, so removing two
    // leaves one, and the five buffs are untouched.
    hero().RemoveState(false, 2, 0);
    EXPECT_EQ(hero().GetStateCount(false), 1);
    EXPECT_EQ(hero().GetStateCount(true), 5);
}

// The tip is the prefix, the coloured name and, for a shield, the amount, joined without a space.
// JiLi also has an amount of 50, yet its tip ends at the name. Tips are read straight after the
// calls, because a state given a delay of 0 announces itself at once.
TEST_F(StatesTest, TheTipNamesTheStateAndAShieldsAmountWithNothingBetween) {
    Begin({0}, 1);
    const auto tips = [] {
        std::vector<std::string> shown;
        for (const Label* label : hero().GetBattleUnitHud()->object().GetAllBelow<Label>()) {
            if (label->text().starts_with(text::Get("ui_getstate"))) shown.push_back(label->text());
        }
        return shown;
    };
    const std::string got = text::Get("ui_getstate");
    hero().AddState(HuDun, 25, 0, 0);
    hero().AddState(HuDun, 40, 0, 0);
    hero().AddState(JiLi, 50, 4, 0);
    // A merge shows the amount that came in.
    EXPECT_THAT(tips(), testing::UnorderedElementsAre(got + StateData::GetName(HuDun) + Utils::GetNumberStr(25.0, 2),
                                                      got + StateData::GetName(HuDun) + Utils::GetNumberStr(40.0, 2),
                                                      got + StateData::GetName(JiLi)));
}

// The life of 2^40 lifts the cap that a shield takes from its bearer's life far above the 2e12
// added here, so the limit that shows is that of the int query. The result must be INT_MAX and not
// a wrapped or negative number.
TEST_F(StatesTest, AHugeShieldSaturates) {
    Begin({0}, 1);
    enemy()._charAttribute.SetLife(int64_t{1} << 40);
    for (int i = 0; i < 2; ++i) enemy().AddState(HuDun, 1e12f, 0, 0);
    EXPECT_EQ(enemy().GetStateValue(HuDun), INT_MAX);
}

TEST_F(StatesTest, TicksAreCountedAndDebuffsWearOffSoonerOnElites) {
    Begin({0}, 1, eEnemyGroupType::Rare);
    for (CharControl* unit : {&hero(), &enemy()}) unit->AddState(ChiHuan, 1, 3, 0);
    enemy()._charAttribute.Reduce_fire_damage = 25;
    enemy().AddState(RanShao, 50, 3, 0);
    // Dividing by the scale makes this 2.2 seconds of battle time. ChiHuan's 3 s run 1.5 times as
    // fast on an elite and end after 2 s, while the hero still has 0.8 s left. The burn has spent
    // its three ticks by then, each 50 x 0.75 = 37.5, truncated to 37.
    RunFor(2.2f / timing::Scale());
    EXPECT_EQ(Lost(enemy()), 3 * 37);
    EXPECT_EQ(enemy().GetStateCount(false), 0);
    EXPECT_TRUE(hero().HaveState(ChiHuan));
}

// One bleed tick removes the shield, takes the boss below half its life and so makes it gain BaTi
// and drop its debuffs, all while the states are being walked. The walk must survive entries
// vanishing and appearing under it. The loss is 6000 less the shield's 10; any further tick of
// bleed or poison in the three seconds would change that number.
TEST_F(StatesTest, ATickMayChangeTheListThatIsBeingWalked) {
    Begin({0}, 1);
    enemy()._bati_halfhp = true;
    for (const eStateType type : {HuDun, ZhongDu, YunXuan}) enemy().AddState(type, 10, 9, 0);
    enemy().AddState(LiuXue, 6000, 3, 0);
    RunFor(3);
    EXPECT_EQ(Lost(enemy()), 5990) << "the first tick breaks the shield, and the boss shakes everything off";
    EXPECT_EQ(enemy().GetBattleUnitHud()->GetTypeState(true), std::vector{BaTi});

    // With BaTi held, the stun is refused and the gauge cannot be pushed back: the -40 would
    // otherwise leave 10 of the 50.
    enemy().AddState(YunXuan, 1, 9, 0);
    gauge(enemy()) = 50;
    enemy().GetBattleAction()->ExtraAddAction(-40, 0);
    EXPECT_TRUE(enemy().CanAddAction());
    EXPECT_EQ(gauge(enemy()), 50);
}

// Raising a standing barrier merges by the larger value of each: strength max(30, 20) = 30 and
// length max(5, 8) = 8 s. The physical reduction stays at the first call's 10, not 50. After 7 s
// the first length alone would have run out, and at 8 s barrier and effect go together.
TEST_F(StatesTest, ASecondBarrierStrengthensTheFirst) {
    JieJieManager& barriers = *JieJieManager::Instance();
    const Ref<Object> effect = &scene::Root().AddChild();
    barriers.AddJieJie(JieJie_HanBing, 30, 5, effect, 10, 0);
    barriers.AddJieJie(JieJie_HanBing, 20, 8, nullptr, 50, 0);
    barriers.PassTime(7);
    EXPECT_EQ(barriers.GetJieJieValue(JieJie_HanBing), 30);
    EXPECT_EQ(barriers.GetJieJieReducePhysic(), 10);
    barriers.PassTime(1);
    Step();
    EXPECT_FALSE(barriers.HaveJieJie() || effect);
}

// The second ZhaoCai adds its 2 s to the first's 3 s, so it stands at 4.9 s and is gone at 5.1 s.
// A lower level is refused outright, and its 7200 s do not count. The battle speed of 2.5 does not
// shorten a map buff. FangHuo is a curse, so its 3 s pass without ending it.
TEST_F(StatesTest, BlessingsRunOutAndCursesStay) {
    using enum eMapBuffType;
    MapBuffManager& buffs = *MapBuffManager::Instance();
    buffs.AddMapBuff(ZhaoCai, 2, 3);
    buffs.AddMapBuff(FangHuo, 3, 3);
    EXPECT_TRUE(buffs.AddMapBuff(ZhaoCai, 5, 2));
    EXPECT_FALSE(buffs.AddMapBuff(ZhaoCai, 1, 7200));
    timing::SetScale(2.5f);
    RunFor(4.9f);
    EXPECT_EQ(buffs.GetBuffValue(ZhaoCai), 60);
    RunFor(0.2f);
    EXPECT_FALSE(buffs.HasBuff(ZhaoCai));
    EXPECT_EQ(buffs.GetBuffValue(FangHuo), 45);
}

// The icon and the detail row are two controls for one enemy buff. Once linked by
// SetRelativeDetail, a change of duration on the icon reaches the row as well: 50 + 20 = 70 on
// both, although Setup was called on the icon alone. The player's own FangHuo lives in the manager
// with a length of -1 and must not be touched when the enemy's runs out.
TEST_F(StatesTest, AnEnemysIconCountsDownCursesTooAndOpensTheSameDetails) {
    using enum eMapBuffType;
    MapBuffManager& buffs = *MapBuffManager::Instance();
    buffs.AddMapBuff(FangHuo, 3, -1);
    Object& bar = MapControl::Instance()->_map_ui->AddChild();
    const Ref<MapBuffControlEnemy> icon = &bar.AddChild().Add<MapBuffControlEnemy>(false);
    const Ref<MapBuffControlEnemy> row = &bar.AddChild().Add<MapBuffControlEnemy>(true);
    icon->Setup({FangHuo, 3}, 50);
    icon->SetRelativeDetail(*row);
    icon->AddDuration(20);
    EXPECT_EQ(icon->_left_time, 70) << "an enemy's curse is lengthened like a blessing";
    EXPECT_EQ(row->_left_time, 70);

    RunFor(3.5f);
    EXPECT_THAT(probe::VisibleTexts(), testing::Contains(icon->GetLeftTimeString(icon->_left_time)));
    EXPECT_TRUE(Click("map_buff", bar));
    Step();
    EXPECT_TRUE(Shown("map_buff_details"));

    // Together with the 3.5 s above this makes 70.5 s, just past the 70 s, so icon and row must
    // both be gone.
    RunFor(67);
    EXPECT_FALSE(icon || row);
    EXPECT_EQ(buffs.GetBuffLevel(FangHuo), 3) << "the player's own curse of that kind stands";
}

namespace {

// The unit must hold the state, since the found entry is dereferenced directly. The reference is
// to the live record, so a test may write through it, as the one on elites does to reset a
// duration.
StateData& Record(const CharControl& unit, eStateType type) {
    return unit.GetBattleUnitHud()->FindState(type)->GetState();
}

BattleStateControl& Entry(const CharControl& unit, eStateType type) {
    return *unit.GetBattleUnitHud()->FindState(type);
}

// Reads the first label below the entry, so the entry needs at least one. An empty text is a
// meaningful answer: a single remaining use shows no number.
std::string Badge(const CharControl& unit, eStateType type) {
    return Entry(unit, type).object().GetAllBelow<Label>().front()->text();
}

// Compares whole texts across every label under the unit's HUD, badges and tips alike, so the
// expected tip must carry the same colour tags and shortened number as the one shown.
bool Shows(const CharControl& unit, const std::string& tip) {
    const auto labels = unit.GetBattleUnitHud()->object().GetAllBelow<Label>();
    return std::ranges::any_of(labels, [&](const Label* label) { return label->text() == tip; });
}

}  // namespace

// Needs no battle, as these are static lookups and records built by hand. Buff names are wrapped
// in green and debuff names in red. A kind without a base, such as None or a barrier, gives an
// empty string, and one without a fixed strength, such as JiLi, gives 0.
TEST(StateDataTest, EachKindHasItsNameAndFixedStrength) {
    EXPECT_EQ(StateData::GetName(JiLi), "[00ff00]" + text::Get("state_JiLi_name") + "[ffffff]");
    EXPECT_EQ(StateData::GetName(YunXuan), "[ff0000]" + text::Get("state_YunXuan_name") + "[ffffff]");
    EXPECT_EQ(StateData::GetName(None) + StateData::GetBase(None) + StateData::GetBase(JieJie_HanBing), "");
    EXPECT_EQ(StateData::GetBase(RongHua), "RongHua");
    EXPECT_TRUE(StateData{._type = HuGuang}.IsBuff());
    EXPECT_FALSE(StateData{._type = None}.IsBuff() || StateData{._type = WeiJu}.IsBuff());
    // The two queries differ on None: IsBuff denies it while BuffOrDebuff answers true, so one
    // cannot stand in for the other.
    EXPECT_TRUE(StateData::BuffOrDebuff(None));
    const std::pair<eStateType, float> fixed[] = {{PoJia, 0.5f},   {RuoDianBaoLu, 0.03f}, {ChiHuan, 0.3f},
                                                  {CanYing, 0.5f}, {TuoDao, 0.5f},        {JiLi, 0}};
    for (const auto& [type, strength] : fixed)
        EXPECT_EQ(StateData::GetStateFixedValue(type), strength) << EnumName(type);
    // Held and over-time kinds have no clock of seconds; the barriers and None would.
    for (const eStateType type : {BaTi, HuDun, ReLiao, LiuXue, ZhaoJia})
        EXPECT_FALSE(StateData{._type = type}.IsDuration());
    for (const eStateType type : {PoJia, DanQi, None, JieJie_LieHuo})
        EXPECT_TRUE(StateData{._type = type}.IsDuration());
}

// The first enemy's cap is 20 x 150,000,000 = 3e9, above what 32 bits hold; 2e9 + 1.5e9 is cut to
// exactly that, and the tip still names the 1.5e9 that came in. The second enemy's pool stays
// under its cap of 20,000,000 and keeps the odd unit in the record, but GetStateValue loses it on
// the way through a float.
TEST_F(StatesTest, AShieldHoldsSixtyFourBitsWhileItsQueryGoesThroughAFloat) {
    Begin({0}, 2);
    enemy()._charAttribute.SetLife(150'000'000);
    enemy().AddState(HuDun, 2e9f, 0, 0);
    enemy().AddState(HuDun, 1.5e9f, 0, 0);
    enemy(1)._charAttribute.SetLife(1'000'000);
    enemy(1).AddState(HuDun, 16'777'216, 0, 0);
    enemy(1).AddState(HuDun, 1, 0, 0);
    Step();
    EXPECT_EQ(Record(enemy(), HuDun)._value, 3'000'000'000);
    EXPECT_TRUE(Shows(enemy(), text::Get("ui_getstate") + StateData::GetName(HuDun) + "1500M"));
    EXPECT_EQ(Record(enemy(1), HuDun)._value, 16'777'217);
    EXPECT_EQ(enemy(1).GetStateValue(HuDun), 16'777'216) << "2^24 + 1 has no float of its own";
}

// The order of the checks shows in which tip appears and in how many draws are used. Immunities
// and the suit ShenJiMiaoSuan refuse without drawing, then one draw decides resistance, and a
// second one, on enemies under the curse, decides whether the curse refuses. A buff such as JiLi
// skips all of this even on a unit with that suit.
TEST_F(StatesTest, DebuffsAreRefusedByImmunitiesThenTheSuitThenTheRollThenTheCurse) {
    Begin({0}, 5);
    enemy()._charAttribute.Immune_liuxue = true;
    enemy()._suit_data.emplace_back(eSuitType::ShenJiMiaoSuan, 2);
    // This immunity stops BingLeng but lets DongJie through, while the one on the next unit stops
    // both.
    enemy(1)._charAttribute.Immune_chill = true;
    enemy(2)._charAttribute.ImmuneDongJieAndBingDong = true;
    enemy(2)._charAttribute.Immune_zhongdu = enemy(2)._charAttribute.Immune_ranshao = true;
    enemy(3)._suit_data.emplace_back(eSuitType::UltraDex, 2);
    // The fire lord's soul, holding a bead of three stars worth 30.
    const auto soul = MoHun::GenerateMoHunBuType(eMoHunType::HuoShen);
    soul->_star = 5;
    soul->_hunzhu_info = HunZhu::GetHunZhuInfo(eEquipMatItemType::HunZhu13, 3);
    enemy(4)._charState.SetMoHun(soul);
    ASSERT_EQ(enemy(4).GetHunZhuValue(eEquipMatItemType::HunZhu13), 30);
    MapBuffManager::Instance()->AddMapBuff(eMapBuffType::YongYeZuZhou_YB, 25, -1);
    const std::tuple<int, eStateType, std::vector<draws::Draw>, const char*> cases[] = {
        // the unit, the state, the coming draws, and the tip that refuses it (none: admitted)
        {0, LiuXue, {}, "equipattr_ImmuneLiuXue"},
        {0, ZhongShang, {}, "Suit_ShenJiMiaoSuan_name"},
        {0, JiLi, {}, nullptr},
        {1, DongJie, {draws::Float(0.9), draws::Float(0.9)}, nullptr},
        {1, BingLeng, {}, "equipattr_ImmuneCold"},
        {2, BingLeng, {}, "equipattr_ImmuneCold"},
        {2, DongJie, {}, "equipattr_ImmuneCold"},
        {2, ZhongDu, {}, "equipattr_ImmuneZhongDu"},
        {2, RanShao, {}, "equipattr_ImmuneRanShao"},
        // The chance is 0.5 with the suit; a draw at most the chance resists.
        {3, ShiMing, {draws::Float(0.4999)}, "ui_dikang"},
        {3, ShiMing, {draws::Float(0.5001), draws::Float(0.9)}, nullptr},
        // The soul adds 0.5 and its bead 0.01 a point: 0.8.
        {4, ShiMing, {draws::Float(0.7999)}, "ui_dikang"},
        {4, ShiMing, {draws::Float(0.8001), draws::Float(0.9)}, nullptr},
        // Without any resistance a draw of exactly 0 still resists.
        {1, RuoHuo, {draws::Float(0)}, "ui_dikang"},
        // The curse of level 25 shrugs off a debuff below 0.25.
        {1, YunXuan, {draws::Float(0.5), draws::Float(0.2499)}, "mapbuff_YongYeZuZhou_YB_name"},
        {1, ShiMing, {draws::Float(0.5), draws::Float(0.2501)}, nullptr},
    };
    for (const auto& [index, type, coming, tip] : cases) {
        CharControl& unit = enemy(index);
        // The unit is reused by several cases, and a state left from an earlier one would make
        // HaveState true whatever the new call did.
        unit.RemoveAllState();
        ASSERT_TRUE(draws::Next(coming));
        // Taken after the coming draws are set, so that for a case without draws an unchanged
        // generator proves that the refusal or admission consumed none.
        const Random::State before = Random::Shared().state();
        unit.AddState(type, 10, 3, 0);
        Step();
        EXPECT_EQ(unit.HaveState(type), tip == nullptr) << index << " " << EnumName(type);
        if (tip) {
            EXPECT_TRUE(Shows(unit, text::Get(tip))) << tip;
        }
        if (coming.empty()) {
            EXPECT_EQ(Random::Shared().state(), before) << EnumName(type) << " drew";
        }
    }
    // A hero meets no curse: one draw only.
    ASSERT_TRUE(draws::Next({draws::Float(0.5)}));
    // The copy is advanced by a single value while the shared generator stands still. Equal states
    // afterwards prove that AddState drew exactly once, not merely that it admitted the stun.
    Random one_draw = Random::Shared();
    one_draw.Value();
    hero().AddState(YunXuan, 0, 2, 0);
    Step();
    EXPECT_TRUE(hero().HaveState(YunXuan));
    EXPECT_EQ(Random::Shared().state(), one_draw.state());
}

// The debuffs are listed newest first and the index is drawn again from the shrunken list. From
// YunXuan, LiuXue, PoJia, index 1 of 3 takes LiuXue; from the remaining YunXuan, PoJia, index 0 of
// 2 takes YunXuan. PoJia is left, and the shield is not among the candidates.
TEST_F(StatesTest, RandomRemovalPicksAfreshFromTheDebuffsLastFirst) {
    Begin({0}, 1);
    for (const eStateType type : {HuDun, PoJia, LiuXue, YunXuan}) enemy().AddState(type, 10, 9, 0);
    Step();
    EXPECT_EQ(enemy().GetBattleUnitHud()->GetTypeState(false), (std::vector{YunXuan, LiuXue, PoJia}));
    ASSERT_TRUE(draws::Next({draws::Int(1, 0, 3), draws::Int(0, 0, 2)}));
    enemy().RemoveState(false, 2, 0);
    Step();
    EXPECT_EQ(enemy().GetBattleUnitHud()->GetTypeState(false), std::vector{PoJia});
    EXPECT_TRUE(enemy().HaveState(HuDun));
    enemy().RemoveState(false, 0, 0);
    EXPECT_TRUE(enemy().HaveState(PoJia)) << "a count of 0 removes nothing";
    enemy()._charState._hp = 0;
    enemy().RemoveState(false, 5, 0);
    EXPECT_TRUE(enemy().HaveState(PoJia)) << "and nothing is removed from the dead";
}

// A tick is first lowered by the bearer's own reduction and truncated, then damped by the map's
// WuXing and truncated again. The small 9 is there because larger amounts can hide the double
// truncation: 1003 x 0.56 gives 561 either way, while 9 gives 2 in two steps and 3 in one.
TEST_F(StatesTest, OverTimeAmountsAreLoweredThenDampedTruncatingAtEachStep) {
    Begin({0}, 5);
    MapBuffManager::Instance()->AddMapBuff(eMapBuffType::WuXing, 2, -1);
    ASSERT_EQ(MapBuffManager::Instance()->GetBuffValue(eMapBuffType::WuXing), 30);
    enemy()._charAttribute.Reduce_fire_damage = 20;
    enemy().AddState(RanShao, 1003, 3, 0);
    enemy(1).AddState(RanShao, 1001, 3, 0);
    // A reduction above 100 stops at nothing dealt; it must not turn the bleed into healing.
    enemy(2)._charAttribute.Reduce_liuxue_damage = 150;
    enemy(2).AddState(LiuXue, 100, 2, 0);
    enemy(3)._charAttribute.SetLife(1234);
    enemy(3).SetHp(100);
    enemy(3).AddState(ReLiao, 10, 2, 0);
    hero().AddState(RanShao, 1001, 3, 0);
    enemy(4)._charAttribute.Reduce_fire_damage = 50;
    enemy(4).AddState(RanShao, 9, 3, 0);
    Step();
    for (CharControl* unit : {&enemy(), &enemy(1), &hero(), &enemy(4)})
        unit->GetBattleUnitHud()->TriggerState(*unit, RanShao);
    EXPECT_FALSE(Entry(enemy(2), LiuXue).PassTime(0.5f, enemy(2)));
    EXPECT_TRUE(Entry(enemy(2), LiuXue).PassTime(0.5f, enemy(2))) << "the ticks count down although they deal 0";
    // PassTime reports the end but leaves the entry in the list, so a test that calls it directly
    // takes the state away itself.
    enemy(2).RemoveStateByType(LiuXue);
    EXPECT_FALSE(Entry(enemy(3), ReLiao).PassTime(0.8f, enemy(3)));
    RunFor(0.2f);
    EXPECT_EQ(Lost(enemy()), 561) << "1003 x 0.8 = 802, then x 0.7";
    EXPECT_EQ(Lost(enemy(1)), 700);
    EXPECT_EQ(Lost(hero()), 1001) << "the map damps the enemies only";
    EXPECT_EQ(Lost(enemy(2)), 0);
    EXPECT_EQ(enemy(3).GetHP(), 140) << "1234 x 10 x 0.0033, not damped";
    EXPECT_EQ(Record(enemy(), RanShao)._duration, 3) << "a tick that a hit triggers spends none";
    EXPECT_EQ(Lost(enemy(4)), 2) << "9 x 0.5 = 4, then x 0.7; at once it would be 3";

    // The map cuts the ticks on enemies to a tenth at most.
    MapBuffManager::Instance()->RemoveBuff(eMapBuffType::WuXing);
    Step();
    MapBuffManager::Instance()->AddMapBuff(eMapBuffType::WuXing, 10, -1);
    ASSERT_EQ(MapBuffManager::Instance()->GetBuffValue(eMapBuffType::WuXing), 150);
    // At a value of 150 the factor would be 1 - 1.5, below zero, so the floor of 0.1 applies: 1001
    // x 0.1 = 100 after truncation.
    enemy(1).GetBattleUnitHud()->TriggerState(enemy(1), RanShao);
    Step();
    EXPECT_EQ(Lost(enemy(1)), 700 + 100);
}

TEST_F(StatesTest, TimedDebuffsRunFasterOnElitesAndUnderReduceStats) {
    Begin({0}, 3, eEnemyGroupType::Rare);
    ASSERT_TRUE(enemy().isElite() && !enemy().IsBoss());
    enemy()._charAttribute._stun_reduce_time = 25;
    // Boss souls: the first on a boss, the second on a common foe.
    enemy(1).SetEnemyIdentity(eCharIdentity::Boss);
    enemy(2).SetEnemyIdentity(eCharIdentity::Enemy);
    for (const int index : {1, 2}) enemy(index)._enemy_mohun = eMoHunType::KuLouZhangLao;
    hero()._charAttribute._meihuo_reduce_time = 25;
    hero()._charAttribute._stun_reduce_time = -10;
    hero()._charAttribute._blind_reduce_time = 50;
    for (const eStateType type : {ShiMing, DanQi, YunXuan}) enemy().AddState(type, 0, 3, 0);
    for (const int index : {1, 2}) enemy(index).AddState(ShiMing, 0, 3, 0);
    for (const eStateType type : {MeiHuo, YunXuan, ShiMing}) hero().AddState(type, 0, 3, 0);
    Step();
    const std::tuple<CharControl*, eStateType, int> cases[] = {
        // the steps of 0.25 s that a 3 s state lasts on it
        {&enemy(), ShiMing, 8},    // x 1.5
        {&enemy(), DanQi, 12},     // a buff keeps its time
        {&enemy(), YunXuan, 4},    // x 1.5 x (1 + 0.04 x 25)
        {&hero(), MeiHuo, 4},      // x (1 + 0.08 x 25)
        {&hero(), YunXuan, 12},    // a stat below 0 does nothing
        {&enemy(1), ShiMing, 6},   // x 2 with a boss soul
        {&enemy(2), ShiMing, 12},  // not on a common foe
        {&hero(), ShiMing, 4},     // x (1 + 0.04 x 50)
    };
    for (const auto& [unit, type, steps] : cases) {
        BattleStateControl& entry = Entry(*unit, type);
        // The Step above has already taken some time off, so the length is set back to a full 3 s
        // before the steps are counted.
        entry.GetState()._duration = 3;
        for (int step = 1; step < steps; ++step) ASSERT_FALSE(entry.PassTime(0.25f, *unit)) << EnumName(type) << step;
        EXPECT_TRUE(entry.PassTime(0.25f, *unit)) << EnumName(type);
        // An entry that has run out is still listed. Removing it keeps it from going on during the
        // later cases.
        unit->RemoveStateByType(type);
    }
}

// YunXuan shows no icon and takes no place, so PoJia follows ZhaoJia directly. The places are 60
// apart, with three to a row, and the next row starts at y = 60.
TEST_F(StatesTest, UsesCountDownShieldsGiveWhatTheyHaveAndIconsGoThreeToARow) {
    Begin({0}, 1);
    enemy()._charAttribute.SetLife(100);
    for (const eStateType type : {HuDun, ZhaoJia, YunXuan, PoJia, LiuXue, DanQi, JiLi})
        enemy().AddState(type, 100, 3, 0);
    RunFor(0.1f);
    const std::pair<eStateType, Vec3> places[] = {{HuDun, {0, 0, 0}},   {ZhaoJia, {60, 0, 0}}, {PoJia, {120, 0, 0}},
                                                  {LiuXue, {0, 60, 0}}, {DanQi, {60, 60, 0}},  {JiLi, {120, 60, 0}}};
    for (const auto& [type, place] : places) EXPECT_EQ(Entry(enemy(), type).object().position, place) << EnumName(type);

    EXPECT_EQ(Badge(enemy(), ZhaoJia), "3");
    enemy().ReduceStateTime(ZhaoJia, 0);
    enemy().ReduceStateTime(ZhaoJia, 0);
    Step();
    EXPECT_EQ(Badge(enemy(), ZhaoJia), "") << "a single use shows no number";
    enemy().ReduceStateTime(ZhaoJia, 0);
    enemy().ReduceStateTime(DanQi, 0);
    EXPECT_FALSE(enemy().HaveState(ZhaoJia) || enemy().HaveState(DanQi)) << "a kind without uses ends at once";

    UnitHudInfoControl& hud = *enemy().GetBattleUnitHud();
    // CutStateValue returns what the shield really absorbed, which the caller can subtract from a
    // hit. Of 100 it gives 30, then the remaining 70 although 150 was asked, and ends; a shield
    // the unit does not have gives 0.
    EXPECT_EQ(hud.CutStateValue(HuDun, 30), 30);
    Step();
    EXPECT_EQ(Badge(enemy(), HuDun), "70");
    EXPECT_EQ(hud.CutStateValue(HuDun, 150), 70);
    EXPECT_FALSE(enemy().HaveState(HuDun));
    EXPECT_EQ(hud.CutStateValue(YuanSuHuDun, 50), 0);
}

// Extras are neither summed nor compared: with 0, 20 and 25 standing the answer is the first
// positive one, 20. Two steps of 0.25 s bring the first barrier to exactly 0 s, which already
// counts as ended. The crit rate is looked up on its own and so comes from a different barrier,
// the third.
TEST_F(StatesTest, BarriersEndAtZeroAndTheFirstPositiveExtraCounts) {
    JieJieManager& barriers = *JieJieManager::Instance();
    barriers.AddJieJie(JieJie_HanBing, 30, 0.5f, nullptr, 0, 0);
    barriers.AddJieJie(JieJie_LieHuo, 10, 5, nullptr, 20, 0);
    barriers.AddJieJie(JieJie_ShanDian, 10, 5, nullptr, 25, 4);
    EXPECT_EQ(barriers.GetJieJieReducePhysic(), 20);
    barriers.PassTime(0.25f);
    EXPECT_EQ(barriers.GetJieJieValue(JieJie_HanBing), 30);
    barriers.PassTime(0.25f);
    EXPECT_EQ(barriers.GetJieJieValue(JieJie_HanBing), 0) << "0 s left has run out";
    EXPECT_EQ(barriers.GetJieJieAddCritRate(), 4);

    const Ref<Object> effect = &scene::Root().AddChild();
    barriers.AddJieJie(JieJie_HanBing, 30, 5, effect, 0, 0);
    barriers.ClearAllJieJie();
    Step();
    EXPECT_FALSE(effect || barriers.HaveJieJie() || barriers.GetJieJieReducePhysic() ||
                 barriers.GetJieJieAddCritRate());
    // A kind that is not a barrier has an empty base here, so the sum is just the one name.
    EXPECT_EQ(JieJieItem::GetBase(JieJie_ShanDian) + JieJieItem::GetBase(HuDun), "ShanDianJieJie");
}

TEST_F(StatesTest, BarriersCountDownTogetherAndOneRaisedAfterTheEndStartsAfresh) {
    JieJieManager& barriers = *JieJieManager::Instance();
    // A barrier raised again is measured against the time it has left.
    barriers.AddJieJie(JieJie_LieHuo, 50, 5, nullptr, 0, 0);
    // After 3 of 5 s, 2 s are left. Raising it with 3 s compares against those 2 and gives 3, so
    // it still stands 2.9 s later, and the larger strength of 50 is kept.
    barriers.PassTime(3);
    barriers.AddJieJie(JieJie_LieHuo, 40, 3, nullptr, 0, 0);
    barriers.PassTime(2.9f);
    EXPECT_EQ(barriers.GetJieJieValue(JieJie_LieHuo), 50) << "three seconds, more than the two left";
    barriers.ClearAllJieJie();

    // Negative extras are no extras.
    barriers.AddJieJie(JieJie_HanBing, 30, 1, nullptr, -5, -3);
    barriers.AddJieJie(JieJie_ShanDian, 25, 1, nullptr, 0, 0);
    EXPECT_EQ(barriers.GetJieJieReducePhysic() + barriers.GetJieJieAddCritRate(), 0);
    EXPECT_EQ(barriers.GetJieJieValue(JieJie_ShanDian), 25);
    EXPECT_EQ(barriers.GetJieJieValue(JieJie_LieHuo), 0);

    // All three end in the one step.
    std::vector<Ref<Object>> effects;
    barriers.ClearAllJieJie();
    for (const eStateType kind : {JieJie_HanBing, JieJie_ShanDian, JieJie_LieHuo}) {
        effects.push_back(&scene::Root().AddChild());
        barriers.AddJieJie(kind, 30, 1, effects.back(), 15, 0);
    }
    // All three reach 0 in the same call, so removing one must not make the pass skip its
    // neighbour or leave that one's effect behind.
    barriers.PassTime(1);
    Step();
    EXPECT_FALSE(barriers.HaveJieJie());
    for (const Ref<Object>& effect : effects) EXPECT_FALSE(effect);

    // A new barrier of a kind that ran out takes the new call's values, extras and effect.
    const Ref<Object> fresh = &scene::Root().AddChild();
    // Since the earlier barrier of this kind has ended, nothing is merged: strength 20 replaces
    // 30, and the extras 40 and 6 are accepted, where a merge would have dropped them.
    barriers.AddJieJie(JieJie_HanBing, 20, 4, fresh, 40, 6);
    Step();
    EXPECT_EQ(barriers.GetJieJieValue(JieJie_HanBing), 20);
    EXPECT_EQ(barriers.GetJieJieReducePhysic(), 40);
    EXPECT_EQ(barriers.GetJieJieAddCritRate(), 6);
    EXPECT_TRUE(fresh);
    barriers.PassTime(3.9f);
    EXPECT_TRUE(barriers.HaveJieJie());
    barriers.ClearAllJieJie();
}
// HuDun is capped at 20 x 20 = 400 from the life. XianXueFuMo is capped by the average damage,
// where (10 + 15) / 2 = 12.5 is truncated to 12 before it is multiplied by 200, giving 2400 and
// not 2500. Both get a duration of 1000 whatever length was passed. The tip of a new pool shows
// the capped amount, that of a merge the incoming one, even when the total did not grow.
TEST_F(StatesTest, APoolIsCappedWhenMadeAndWhenMergedAndItsTipShowsWhatCameIn) {
    text::SetLanguage(Language::English);
    Begin({0}, 1);
    hero()._charAttribute.SetLife(20);
    hero()._charAttribute._damage_min = 10;
    hero()._charAttribute._damage_max = 15;
    hero().AddState(HuDun, 500, 7, 0);
    Step();
    EXPECT_EQ(Record(hero(), HuDun)._value, 400) << "twenty times the life";
    EXPECT_EQ(Record(hero(), HuDun)._duration, 1000);
    const std::string got = text::Get("ui_getstate");
    EXPECT_TRUE(Shows(hero(), got + StateData::GetName(HuDun) + "400"));
    hero().AddState(HuDun, 300, 7, 0);
    Step();
    EXPECT_EQ(Record(hero(), HuDun)._value, 400);
    EXPECT_TRUE(Shows(hero(), got + StateData::GetName(HuDun) + "300"));
    hero().AddState(XianXueFuMo, 3000, 2, 0);
    Step();
    EXPECT_EQ(Record(hero(), XianXueFuMo)._value, 2400) << "two hundred times the average damage of 12";
    EXPECT_EQ(Record(hero(), XianXueFuMo)._duration, 1000);
    EXPECT_TRUE(Shows(hero(), got + StateData::GetName(XianXueFuMo) + "2.4K"));
    hero().AddState(XianXueFuMo, 1500, 2, 0);
    Step();
    EXPECT_EQ(Record(hero(), XianXueFuMo)._value, 2400) << "a merge stays at the cap";
    EXPECT_TRUE(Shows(hero(), got + StateData::GetName(XianXueFuMo) + "1.5K"));
}

// Amounts and uses are cut to whole numbers, 12.9 to 12 and 2.9 to 2, but a length in seconds
// keeps its fraction. On merging, ZhaoJia adds uses, 3 + 4 = 7, held to 5, and keeps the larger
// amount; LiuXue takes the larger amount and the larger number of ticks, each on its own.
TEST_F(StatesTest, AmountsAndUsesAreTruncatedTowardNoughtAndMergedByKind) {
    Begin({0}, 1);
    hero().AddState(NingShen, 12.9f, 2.9f, 0);
    hero().AddState(DanQi, -7.8f, 3.5f, 0);
    hero().AddState(ZhaoJia, 20, 3, 0);
    hero().AddState(LiuXue, 100, 3, 0);
    EXPECT_EQ(Record(hero(), DanQi)._duration, 3.5f) << "before its clock has run";
    Step();
    EXPECT_EQ(Record(hero(), NingShen)._value, 12);
    EXPECT_EQ(Record(hero(), NingShen)._use_time, 2);
    EXPECT_EQ(Record(hero(), DanQi)._value, -7) << "toward nought, not down";
    hero().AddState(ZhaoJia, 15, 4, 0);
    hero().AddState(LiuXue, 80, 5, 0);
    Step();
    EXPECT_EQ(Record(hero(), ZhaoJia)._use_time, 5);
    EXPECT_EQ(Record(hero(), ZhaoJia)._value, 20);
    EXPECT_EQ(Record(hero(), LiuXue)._value, 100);
    EXPECT_EQ(Record(hero(), LiuXue)._duration, 5);
    // The cap belongs to the kind: 5 + 5 and 8 + 3 both stop at 9, while JiLi's 5 + 1 stops at 5.
    for (const auto& [kind, first, second, uses] : {std::tuple{HanLiu, 5, 5, 9}, {RongHua, 8, 3, 9}, {JiLi, 5, 1, 5}}) {
        hero().AddState(kind, 1, first, 0);
        hero().AddState(kind, 1, second, 0);
        Step();
        EXPECT_EQ(Record(hero(), kind)._use_time, uses) << EnumName(kind);
    }

    // Counting and removal by kind.
    hero().RemoveAllState();
    for (const eStateType kind : {JiLi, HuDun, PoJia, RanShao}) hero().AddState(kind, 10, 3, 0);
    Step();
    EXPECT_EQ(hero().GetStateCount(true), 2);
    EXPECT_EQ(hero().GetStateCount(false), 2);
    EXPECT_EQ(hero().GetBattleUnitHud()->GetTypeState(true), (std::vector{HuDun, JiLi}));
    EXPECT_EQ(hero().GetStateUseTime(JiLi), 3);
    EXPECT_EQ(hero().GetStateUseTime(PoJia) + hero().GetStateUseTime(ZhaoJia), 0);
    hero().RemoveStateByType(PoJia);
    // Removing a kind that is no longer held does nothing, and the count stays at 1.
    hero().RemoveStateByType(PoJia);
    EXPECT_EQ(hero().GetStateCount(false), 1);
}

// Admission is decided in the AddState call itself, and the delay postpones only the arrival. So
// the stun's refusal is seen at once despite its delay of 1, and a state admitted while the unit
// lived still arrives after its death.
TEST_F(StatesTest, AStanceRefusesAtOnceAndTheDeadGetNothingThoughAStateOnItsWayStillComes) {
    Begin({0}, 2);
    enemy().AddState(BaTi, 1, 2, 0);
    Step();
    enemy().AddState(YunXuan, 0, 2, 1);
    EXPECT_TRUE(Shows(enemy(), text::Get("tip_bati_immune_control"))) << "in the same call, not after the delay";
    enemy().AddState(BingLeng, 10, 2, 0);
    RunFor(1.2f);
    EXPECT_FALSE(enemy().HaveState(YunXuan));
    EXPECT_TRUE(enemy().HaveState(BingLeng)) << "the stance guards against control only";

    enemy(1).AddState(JiLi, 10, 2, 0.5f);
    RunFor(0.2f);
    enemy(1).TakeDamage({.damage = 20'000});
    RunFor(0.2f);
    EXPECT_TRUE(enemy(1).HaveState(JiLi)) << "nothing is asked again after the wait";
    // Tips from earlier calls may still be on display, so the number of labels is compared instead
    // of looking for none.
    const size_t tips = enemy(1).GetBattleUnitHud()->object().GetAllBelow<Label>().size();
    enemy(1).AddState(HuDun, 100, 0, 0);
    enemy(1).AddState(YunXuan, 0, 2, 0);
    Step();
    EXPECT_FALSE(enemy(1).HaveState(HuDun));
    EXPECT_EQ(enemy(1).GetBattleUnitHud()->object().GetAllBelow<Label>().size(), tips) << "no tip for the dead";
}

// The icon and the body effect are independent of each other: a kind may have one without the
// other. An effect is a child of the unit's hit point and is also kept in the state's record, so a
// merge has to leave both that pointer and the number of children as they were.
TEST_F(StatesTest, SomeStatesShowAnIconAndSomeAnEffectOnTheBody) {
    Begin({0}, 1);
    for (const eStateType kind : {YunXuan, ZhaoJia, JiSu}) hero().AddState(kind, 5, 2, 0);
    Step();
    const Object* hit_point = hero().GetBattleAction()->_hit_point;
    // the kind, whether it shows an icon, whether it has an effect on the body
    for (const auto& [kind, icon, effect] :
         {std::tuple{YunXuan, false, true}, {ZhaoJia, true, false}, {JiSu, false, true}}) {
        EXPECT_EQ(Entry(hero(), kind).shows_icon(), icon) << EnumName(kind);
        const Object* made = Record(hero(), kind)._relative_3d_effect;
        EXPECT_EQ(made != nullptr, effect) << EnumName(kind);
        if (made) {
            EXPECT_EQ(made->parent(), hit_point) << EnumName(kind);
        }
    }
    // A second haste merges into the first and brings no effect of its own.
    const size_t effects = hit_point->children().size();
    const Object* first = Record(hero(), JiSu)._relative_3d_effect;
    hero().AddState(JiSu, 5, 2, 0);
    Step();
    EXPECT_EQ(hit_point->children().size(), effects);
    EXPECT_EQ(Record(hero(), JiSu)._relative_3d_effect, first);
}

namespace {

// The fill of the entry's icon, the one picture whose fill runs down.
float Fill(const CharControl& unit, eStateType type) {
    // Starts at the full value, so an entry without pictures reads 1, and pictures that do not run
    // down cannot hide the one that does.
    float fill = 1;
    for (const Sprite* picture : Entry(unit, type).object().GetAllBelow<Sprite>())
        fill = std::min(fill, picture->fill());
    return fill;
}

}  // namespace

// Bleeding ticks each 0.5 s, so with steps of 0.25 s the ticks fall on steps 2, 4 and 6. Its
// duration counts ticks, not seconds: the badge reads 2 after the first of three. A timed debuff
// would run twice as fast on this boss with a boss soul, but the ticks keep their period.
TEST_F(StatesTest, TicksComeAtTheirPeriodOneAStepAndCountDownOnTheLabel) {
    Begin({0}, 2, eEnemyGroupType::Boss);
    battle()._waiting_action = battle()._casting_action = true;  // only the test's steps pass time
    enemy()._enemy_mohun = eMoHunType::KuLouZhangLao;            // a boss soul, which speeds no tick
    enemy().AddState(LiuXue, 100, 3, 0);
    Step();
    std::vector<int> ticks;
    for (int step = 1; step <= 6; ++step) {
        const int64_t before = Lost(enemy());
        const bool ended = Entry(enemy(), LiuXue).PassTime(0.25f, enemy());
        Step();
        if (Lost(enemy()) > before) ticks.push_back(step);
        if (step == 2) {
            EXPECT_EQ(Badge(enemy(), LiuXue), "2");
        }
        EXPECT_EQ(ended, step == 6) << step;
        if (ended) enemy().GetBattleUnitHud()->RemoveStateByType(LiuXue);
    }
    EXPECT_EQ(ticks, (std::vector{2, 4, 6}));
    EXPECT_EQ(Lost(enemy()), 300);

    // A long step gives one tick and keeps the rest for the next.
    enemy(1).AddState(LiuXue, 100, 5, 0);
    Step();
    BattleStateControl& bleed = Entry(enemy(1), LiuXue);
    // The 1.25 s hold two periods and a half. The first call spends one and keeps 0.75 s, the next
    // spends another from that with no new time, and the third finds 0.25 s, too little: 5 - 2 =
    // 3.
    bleed.PassTime(1.25f, enemy(1));
    bleed.PassTime(0, enemy(1));
    bleed.PassTime(0, enemy(1));
    EXPECT_EQ(bleed.GetState()._duration, 3) << "one tick a step, the second from what was kept";

    // Poison heals a bearer that feeds on it.
    hero()._charAttribute.SetLife(1000);
    hero().SetHp(500);
    hero()._charAttribute.AddHPWhenZhongDu = true;
    hero().AddState(ZhongDu, 50, 2, 0);
    Step();
    // One tick is spent for the whole second, and the 50 is added to the 500 instead of taken from
    // it.
    Entry(hero(), ZhongDu).PassTime(1, hero());
    EXPECT_EQ(hero().GetHP(), 550);
    EXPECT_EQ(Entry(hero(), ZhongDu).GetState()._duration, 1);
}

TEST_F(StatesTest, HeldKindsKeepAndATimedIconRunsDownFromItsLastRefresh) {
    Begin({0}, 1);
    battle()._waiting_action = battle()._casting_action = true;  // only the test's steps pass time
    for (const eStateType kind : {HuDun, BaTi, XianXueFuMo, ZhaoJia}) hero().AddState(kind, 10, 2, 0);
    hero().AddState(DanQi, 10, 4, 0);
    Step();
    // Pools carry a duration of 1000, so 1500 passes of one second prove that this number is not
    // counted down for held kinds.
    for (int i = 0; i < 1500; ++i) {
        for (const eStateType kind : {HuDun, BaTi, XianXueFuMo, ZhaoJia})
            ASSERT_FALSE(Entry(hero(), kind).PassTime(1, hero())) << EnumName(kind);
    }
    Entry(hero(), DanQi).PassTime(1, hero());
    EXPECT_FLOAT_EQ(Fill(hero(), DanQi), 0.75f);
    hero().AddState(DanQi, 10, 2, 0);
    Step();
    EXPECT_FLOAT_EQ(Fill(hero(), DanQi), 1) << "a merge refreshes it";
    // After the first second 3 of 4 s were left, and the merge with 2 s kept the 3 and made it the
    // new full length. Another 1.5 s leaves 1.5 / 3 = 0.5; measured against the old 4 s it would
    // be 0.375.
    Entry(hero(), DanQi).PassTime(1.5f, hero());
    EXPECT_FLOAT_EQ(Fill(hero(), DanQi), 0.5f);

    // A shield's label is its amount, shortened.
    hero()._charAttribute.SetLife(100'000);
    hero().AddState(HuDun, 11'990, 0, 0);  // with the 10 already there, 12,000
    Step();
    EXPECT_EQ(Badge(hero(), HuDun), "12K");

    // A dismissal plays once, and the entry goes a little after it.
    BattleStateControl& haste = Entry(hero(), DanQi);
    const Ref<Object> gone = &haste.object();
    hero().RemoveStateByType(DanQi);
    // The removal has already begun the dismissal. The entry outlives it by a moment, so the
    // reference is still good here, and the second call must neither restart the animation nor
    // drop the entry early.
    haste.DestroyState();
    Step();
    EXPECT_TRUE(gone);
    EXPECT_TRUE(RunUntil([&] { return !gone; }, 1));

    // A use is seen on the badge, and the last one ends it, only after the delay given; the use itself goes at once.
    hero().ReduceStateTime(ZhaoJia, 0.5f);
    RunFor(0.4f / timing::Scale());
    EXPECT_EQ(Badge(hero(), ZhaoJia), "2");
    RunFor(0.2f / timing::Scale());
    EXPECT_EQ(Badge(hero(), ZhaoJia), "");
    // Held before the last use is spent, because the state leaves the list at once and Entry could
    // no longer find it, while its object remains until the delay and the dismissal are over.
    const Ref<Object> guard = &Entry(hero(), ZhaoJia).object();
    hero().ReduceStateTime(ZhaoJia, 1);
    EXPECT_FALSE(hero().HaveState(ZhaoJia));
    RunFor(1.5f / timing::Scale());
    EXPECT_TRUE(guard) << "dismissed after a second, and gone 0.6 s later";
    RunFor(0.2f / timing::Scale());
    EXPECT_FALSE(guard);

    hero().AddState(FanJi, 1, 5, 0);
    hero().ReduceStateTime(FanJi, 0);
    EXPECT_FALSE(hero().HaveState(FanJi)) << "a counter spends all its uses at once";
}

// Three ticks were in hand and one was spent, so the true result comes from the death and not from
// the count running out.
TEST_F(StatesTest, ATickThatKillsEndsTheState) {
    Begin({0}, 1);
    enemy().SetHp(80);
    enemy().AddState(LiuXue, 100, 3, 0);
    Step();
    EXPECT_TRUE(Entry(enemy(), LiuXue).TriggerState(enemy(), true));
    EXPECT_TRUE(enemy().IsDead());
}

// A hit's tick that kills dismisses the burning's badge; the state stays listed, its ticks unspent, till the dead
// lose their states.
TEST_F(StatesTest, AHitsTickOnTheDeadDismissesTheBadgeButTheStateStaysTillTheDeadAreCleared) {
    Begin({0}, 2);
    battle()._waiting_action = battle()._casting_action = true;  // only the test's steps pass time
    enemy().AddState(RanShao, 50, 3, 0);
    Step();
    const Ref<Object> badge = Entry(enemy(), RanShao).object().children().front();
    // The life is set to 0 directly instead of by a hit, so the unit is dead while its states are
    // still listed, which is the situation the tick has to cope with.
    enemy()._charState._hp = 0;
    enemy().GetBattleUnitHud()->TriggerState(enemy(), RanShao);
    RunFor(0.2f);
    EXPECT_GT(badge->scale.x, 1) << "dismissed";
    ASSERT_TRUE(enemy().HaveState(RanShao));
    EXPECT_EQ(Record(enemy(), RanShao)._duration, 3);
}

// Only the kinds that act over time have a tick to spend.
TEST_F(StatesTest, OnlyTheOverTimeKindsTick) {
    Begin({0}, 1);
    battle()._waiting_action = battle()._casting_action = true;
    hero().AddState(ShiMing, 10, 5, 0);
    Step();
    EXPECT_FALSE(Entry(hero(), ShiMing).TriggerState(hero(), true));
    EXPECT_EQ(Record(hero(), ShiMing)._duration, 5);
}

// The others close up at once when a state is taken away, while its badge fades where it stood.
TEST_F(StatesTest, TheIconsCloseUpAtOnceWhenAStateIsTakenAway) {
    Begin({0}, 1);
    battle()._waiting_action = battle()._casting_action = true;
    for (const eStateType type : {HuDun, ZhaoJia, YunXuan, NingShen, JiLi, YingYan, JiNu})
        hero().AddState(type, 10, 3, 0);
    hero().RemoveStateByType(ZhaoJia);
    Step();
    const std::pair<eStateType, Vec3> places[] = {
        {HuDun, {0, 0, 0}}, {NingShen, {60, 0, 0}}, {JiLi, {120, 0, 0}}, {YingYan, {0, 60, 0}}, {JiNu, {60, 60, 0}}};
    for (const auto& [type, place] : places) EXPECT_EQ(Entry(hero(), type).object().position, place) << EnumName(type);
}

// At the battle's speed, a dismissed badge has grown, risen and faded out within half a second, before it goes.
TEST_F(StatesTest, ADismissedBadgeGrowsRisesAndFadesOutInHalfASecondBeforeItGoes) {
    Begin({0}, 1);
    battle()._waiting_action = battle()._casting_action = true;
    hero().AddState(JiLi, 10, 3, 0);
    Step();
    const Ref<Object> entry = &Entry(hero(), JiLi).object();
    const Ref<Object> badge = entry->children().front();
    hero().RemoveStateByType(JiLi);
    // The moment lies between the end of the animation at 0.5 s and the removal at 0.6 s, so the
    // final scale, height and transparency can be read while the object still exists.
    RunFor(0.54f / timing::Scale());
    ASSERT_TRUE(entry);
    EXPECT_NEAR(badge->scale.x, 1.3f, 0.01f);
    EXPECT_NEAR(badge->scale.y, 1.3f, 0.01f);
    EXPECT_NEAR(badge->position.y, 10, 0.1f);
    EXPECT_NEAR(badge->alpha, 0, 0.01f);
}

// Strength and length are merged separately, so the result may mix the two calls: 30 from the
// second and 8 s from the first. The extras belong to the first call even when they are 0, which
// is why the second's 40 and 10 do not appear.
TEST_F(StatesTest, ABarrierRaisedAgainTakesTheLargerStrengthAndLengthEachAndKeepsItsFirstExtrasAndEffect) {
    JieJieManager& barriers = *JieJieManager::Instance();
    const Ref<Object> first = &scene::Root().AddChild(), second = &scene::Root().AddChild();
    barriers.AddJieJie(JieJie_ShanDian, 20, 8, first, 0, 0);
    barriers.AddJieJie(JieJie_ShanDian, 30, 5, second, 40, 10);
    EXPECT_EQ(barriers.GetJieJieValue(JieJie_ShanDian), 30);
    EXPECT_EQ(barriers.GetJieJieReducePhysic() + barriers.GetJieJieAddCritRate(), 0)
        << "the second's extras are dropped";
    barriers.PassTime(7.9f);
    EXPECT_TRUE(barriers.HaveJieJie()) << "eight seconds, the longer";
    EXPECT_TRUE(first);
    // The second effect is not adopted by the barrier. It goes by itself after the length passed
    // with it, in the time of the frames, so RunFor is needed here where PassTime moves the
    // barrier's clock.
    RunFor(5.5f);
    EXPECT_FALSE(second) << "the second effect goes after five seconds";
    barriers.PassTime(0.2f);
    Step();
    EXPECT_FALSE(barriers.HaveJieJie() || first);
}
