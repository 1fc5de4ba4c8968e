#include "battle_test.h"
#include "combat/display/unit_hud_info_control.h"
#include "core/test_bed.h"
#include "items/equipment/suit.h"
#include "items/souls/mo_hun.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "story/map_buff_data.h"
#include "story/map_buff_manager.h"
#include "support/draws.h"

using enum eStateType;

namespace {

class CastTest : public BattleTest {
protected:
    // Everyone blank again, at full life, with nothing of the last row left.
    void Fresh() {
        RunFor(1);
        TestBed::Instance()->_force_crit = false;
        for (CharControl* unit : battle().AllUnits()) {
            Blank(*unit);
            unit->_suit_data.clear();
            unit->_charState._anger = 0;
        }
        _tips.clear();
    }

    static void Rune(SkillData& skill, eSkillRuneType type, float value) {
        skill._level = 10;
        skill._skill_runes.push_back(
            {._units = {{._type = type, ._level = 5, ._value = value, ._grow_value_or_percent = false}}});
    }

    static bool Shows(const CharControl& unit, const std::string& tip) {
        const auto labels = unit.GetBattleUnitHud()->object().GetAllBelow<Label>();
        return std::ranges::any_of(labels, [&](const Label* label) { return label->text() == tip; });
    }
};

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
             foe._charAttribute._block_rate = 100;
             TestBed::Instance()->_force_crit = true;
         },
         1350},
        {"critical on the chilled", 100,
         [](CharControl& hero, CharControl& foe, SkillData&) {
             foe.AddState(BingLeng, 1, 9, 0);
             hero._charAttribute.CritDamageWhenCold = 50;
             TestBed::Instance()->_force_crit = true;
         },
         2002},
        {"all or one, critical", 100,
         [](CharControl& hero, CharControl&, SkillData&) {
             hero._charAttribute.CritMoreOrOne = true;
             TestBed::Instance()->_force_crit = true;
         },
         6506},
        {"all or one, not critical", 100,
         [](CharControl& hero, CharControl&, SkillData&) { hero._charAttribute.CritMoreOrOne = true; }, 1},
        {"a share of the caster's life", 100,
         [](CharControl& hero, CharControl&, SkillData& skill) {
             hero._charAttribute.SetLife(5000);
             Rune(skill, eSkillRuneType::AddDamagePercentByVit, 10);
         },
         1501},
        {"war cry and focus", 100,
         [](CharControl& hero, CharControl&, SkillData&) {
             hero.AddState(ZhanHou, 20, 1, 0);
             hero.AddState(NingShen, 10, 1, 0);
         },
         1321},
        {"a counter of two uses", 100, [](CharControl& hero, CharControl&, SkillData&) { hero.AddState(FanJi, 1, 2, 0); },
         3003},
        {"fear", 100, [](CharControl& hero, CharControl&, SkillData&) { hero.AddState(WeiJu, 1, 1, 0); }, 500},
        {"the foe's bark", 100, [](CharControl&, CharControl& foe, SkillData&) { foe.AddState(YuanGuShuPi, 30, 2, 0); },
         700},
        {"tempering adds fire beside", 100,
         [](CharControl& hero, CharControl&, SkillData&) { hero.AddState(CuiHuo, 30, 1, 0); }, 1001 + 300},
        {"the general's shield", 100,
         [](CharControl& hero, CharControl&, SkillData&) {
             hero._suit_data.emplace_back(eSuitType::DuYanDaJiang, 2);
             hero.AddState(HuDun, 500, 0, 0);
         },
         1501},
    };
    for (const Row& row : rows) {
        Fresh();
        auto skill = Skill(row.percent);
        hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 1001;
        row.set_up(hero(), enemy(), *skill);
        hero()._skills = {skill};
        Step();
        CastAndWait(hero());
        RunFor(0.5f);
        EXPECT_EQ(Lost(enemy()), row.lost) << row.what;
    }

    // Loyalty: a share for each buff of the caster's.
    Fresh();
    hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 1001;
    hero()._suit_data.emplace_back(eSuitType::ZhongYiWuShuang, 4);
    const float loyalty = hero().GetSuitValue(eSuitType::ZhongYiWuShuang);
    ASSERT_GT(loyalty, 0);
    for (const eStateType buff : {HuDun, DanQi, JiSu}) hero().AddState(buff, 1, 9, 0);
    Step();
    ASSERT_EQ(hero().GetStateCount(true), 3);
    CastAndWait(hero());
    RunFor(0.5f);
    EXPECT_EQ(Lost(enemy()), Truncate<int64_t>((1 + 0.01f * (3 * loyalty)) * 1001.f));

    // The far shot: a foe outside the front row takes 1.3 times.
    Fresh();
    hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 1001;
    hero()._suit_data.emplace_back(eSuitType::BaiBuChuanYang, 4);
    ASSERT_GT(hero().GetSuitValue(eSuitType::BaiBuChuanYang), 0);
    hero()._skills = {Skill(100, eSkillTarget::EnemyBack)};
    CastAndWait(hero());
    RunFor(0.5f);
    EXPECT_EQ(Lost(enemy(3)), 1301);
}

}  // namespace
