#include "story/talk_manager.h"
#include "support/game_test.h"
#include "world/avatar/player_control.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"

namespace {

class AvatarTest : public GameTest {
protected:
    void SetUp() override {
        Restart();
        DataControl::SetReachMapIndex("0_9");
        data().InitGotoMap();
        RunFor(3);
        ASSERT_EQ(hero()._cur_anim_state, ePlayerAnimState::Idle);
    }

    static PlayerControl& hero() { return *MapControl::Instance()->_main_hero; }
    static Vec3 At() { return hero().object().WorldPosition(); }
    // A point on open floor this far from the hero.
    static Vec3 Ahead(float distance) {
        const MapLayout& layout = MapControl::Instance()->_map_define->_source._layout;
        for (const Vec3 way : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
            bool open = true;
            for (float part = 0.25f; part <= 1.5f; part += 0.25f)
                open = open && MapLayout::IsFloor(layout.At(At() + way * distance * part));
            if (open) return At() + way * distance;
        }
        ADD_FAILURE() << "no open floor around the hero";
        return At();
    }
};

TEST_F(AvatarTest, AnOpenPanelHoldsTheTeamWhereItStandsThoughItKeepsRunning) {
    const Vec3 start = At(), goal = Ahead(0.6f);
    TalkManager::Instance()->SetShowingUI(true);
    hero().MoveToTarget(goal);
    RunFor(0.5f);
    EXPECT_LT(glm::distance(At(), start), 1e-4f);
    EXPECT_EQ(hero()._cur_anim_state, ePlayerAnimState::Run);

    TalkManager::Instance()->SetShowingUI(false);
    RunFor(1);
    EXPECT_LT(glm::distance(At(), goal), 0.06f);
    EXPECT_EQ(hero()._cur_anim_state, ePlayerAnimState::Idle);
}

TEST_F(AvatarTest, ATapRightBesideTheHeroOnlyStopsHim) {
    const Vec3 start = At();
    hero().MoveToTarget(Ahead(0.6f));
    Step(3);
    ASSERT_EQ(hero()._cur_anim_state, ePlayerAnimState::Run);
    const Vec3 stopped = At();
    ASSERT_GT(glm::distance(stopped, start), 0.01f);
    hero().MoveToTarget(stopped + (Ahead(0.6f) - stopped) * 0.01f);
    Step(2);
    EXPECT_EQ(hero()._cur_anim_state, ePlayerAnimState::Idle);
    EXPECT_LT(glm::distance(At(), stopped), 1e-4f);
}

}  // namespace
