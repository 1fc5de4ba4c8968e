#include "battle_test.h"
#include "combat/display/unit_hud_info_control.h"
#include "combat/states/jie_jie_manager.h"
#include "platform/text/text.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/label.h"
#include "story/map_buff_control.h"
#include "story/map_buff_manager.h"
#include "support/taps.h"
#include "world/map/map_control.h"

using enum eStateType;
using StatesTest = BattleTest;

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
    hero().RemoveState(false, 2, 0);
    EXPECT_EQ(hero().GetStateCount(false), 1);
    EXPECT_EQ(hero().GetStateCount(true), 5);
}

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
    RunFor(2.2f / timing::Scale());
    EXPECT_EQ(Lost(enemy()), 3 * 37);
    EXPECT_EQ(enemy().GetStateCount(false), 0);
    EXPECT_TRUE(hero().HaveState(ChiHuan));
}

TEST_F(StatesTest, ATickMayChangeTheListThatIsBeingWalked) {
    Begin({0}, 1);
    enemy()._bati_halfhp = true;
    for (const eStateType type : {HuDun, ZhongDu, YunXuan}) enemy().AddState(type, 10, 9, 0);
    enemy().AddState(LiuXue, 6000, 3, 0);
    RunFor(3);
    EXPECT_EQ(Lost(enemy()), 5990) << "the first tick breaks the shield, and the boss shakes everything off";
    EXPECT_EQ(enemy().GetBattleUnitHud()->GetTypeState(true), std::vector{BaTi});

    enemy().AddState(YunXuan, 1, 9, 0);
    gauge(enemy()) = 50;
    enemy().GetBattleAction()->ExtraAddAction(-40, 0);
    EXPECT_TRUE(enemy().CanAddAction());
    EXPECT_EQ(gauge(enemy()), 50);
}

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

    RunFor(67);
    EXPECT_FALSE(icon || row);
    EXPECT_EQ(buffs.GetBuffLevel(FangHuo), 3) << "the player's own curse of that kind stands";
}
