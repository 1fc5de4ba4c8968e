#include "combat/battle_test.h"
#include "combat/display/unit_hud_info_control.h"
#include "platform/render/model.h"
#include "world/avatar/player_control.h"
#include "world/ui_follow_target.h"

namespace {

using BattleHudPlace = BattleTest;

float Top(const CharControl& unit) {
    const PlayerControl& body = *unit._battle_hero;
    return body.object().WorldPosition().y + body._model->Height();
}

float Followed(const CharControl& unit) {
    return unit._battle_unit_hud->_follow->target->WorldPosition().y;
}

// The storm sovereign's wings and the blood lord rise past the point over their heads, a footman does not: each
// display stands over the top of its unit, and the footman's and the heroes' stand at their own points.
TEST_F(BattleHudPlace, AnEnemysGaugesStandOverTheTopOfItsModel) {
    SetTeam({0, 1}, 10);
    StartBattle(MakeGroup({"court/storm_sovereign", "skeletons/footman", "court/blood_lord"}, eEnemyGroupType::Boss),
                10);
    ASSERT_TRUE(RunUntil([] { return battle()._state == eBattleState::InBattle; }));
    ASSERT_EQ(battle()._enemy_list.size(), 3u);
    int raised = 0;
    for (const CharControl* unit : battle()._enemy_list) {
        SCOPED_TRACE(unit->_map_obj);
        EXPECT_GT(Followed(*unit), Top(*unit));
        const bool over = Followed(*unit) > unit->_battle_hero->GetHudPoint().WorldPosition().y + 1e-4f;
        EXPECT_EQ(over, unit->_map_obj != "enemies/skeletons/footman");
        raised += over;
    }
    EXPECT_EQ(raised, 2);
    for (const CharControl* hero : battle()._hero_list) {
        const Object* followed = hero->_battle_unit_hud->_follow->target;
        EXPECT_EQ(followed, &hero->_battle_hero->GetHudPoint());
    }
}

// A hero placed in battle keeps his wounds and a foe comes in whole; each starts with an empty gauge at its slot.
TEST_F(BattleHudPlace, AUnitTakesItsSlotWithAnEmptyGaugeAndAHeroKeepsHisWounds) {
    Begin({0, 1}, 1);
    CharControl& hero = *battle()._hero_list.at(0);
    CharControl& foe = enemy();
    hero.SetHp(120);
    foe.SetHp(40);
    for (CharControl* unit : {&hero, &foe}) {
        gauge(*unit) = 80;
        unit->_cur_action_index = 2;
        unit->GetBattleAction()->object().scale = Vec3(0.5f);
        ASSERT_TRUE(unit->AddToBattle());
    }
    EXPECT_EQ(hero.GetHP(), 120);
    EXPECT_EQ(foe.GetHP(), foe._charAttribute.Life());
    for (const CharControl* unit : {&hero, &foe}) {
        SCOPED_TRACE(unit->isPlayer());
        EXPECT_EQ(gauge(*unit), 0);
        EXPECT_EQ(unit->_cur_action_index, 0);
        const Object& body = unit->GetBattleAction()->object();
        EXPECT_EQ(body.position, CharControl::GetBattlePosition(unit->GetTeamPos(), unit->isPlayer()));
        EXPECT_EQ(body.scale, Vec3(1));
    }
}

// A hero who has left the team is not placed, and what stood for him in the last battle goes.
TEST_F(BattleHudPlace, AHeroWithoutASlotLeavesTheBattle) {
    Begin({0, 1}, 1);
    CharControl& hero = *battle()._hero_list.at(0);
    std::vector<int> team = data().GetTeamPositions();
    std::ranges::replace(team, hero._char_index, -1);
    data().SetTeamPositions(team);
    ASSERT_TRUE(hero._battle_hero.get() && hero._battle_unit_hud.get());
    EXPECT_FALSE(hero.AddToBattle());
    EXPECT_FALSE(hero._battle_hero.get());
    EXPECT_FALSE(hero._battle_unit_hud.get());
}

}  // namespace
