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

}  // namespace
