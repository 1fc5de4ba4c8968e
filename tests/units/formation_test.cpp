/*
 * Drives heroes and enemies through the six formation slots and compares the team list, the tips
 * and the slot figures with worked expectations. A hero's slot is found by looking up his index in
 * the team list held by DataControl, while an enemy's comes from its own _enemy_position. The
 * tests therefore set the list or that field first and ask the unit afterwards. Slots run from 0
 * to 5, with 0 to 2 in front and 3 to 5 behind, and -1 stands for an empty slot or for no slot.
 */
#include "core/data_control.h"
#include "core/utils.h"
#include "platform/input/input.h"
#include "platform/text/text.h"
#include "units/unit_test.h"

namespace {

using Team = std::vector<int>;

class FormationTest : public UnitTest {
protected:
    static DataControl& data() { return *DataControl::Instance(); }
};

TEST_F(FormationTest, JoiningMovingAndLeaving) {
    // Lies far outside the slot numbers, so it can share the pos column and select RemoveFromTeam,
    // while 6 and -2 remain real arguments for AddToTeam.
    constexpr int kLeave = 100;
    struct Case {
        Team before;
        int hero, pos;
        Team after;
        std::string tip;
    };
    // Five members with slot 3 free: hero 5 is still refused there, so it is the team's size that
    // stops him and not a lack of slots. Hero 0 may move to 3 because he is already counted.
    const Team full{0, 1, 2, -1, 4, 6};
    const Case cases[] = {
        {{-1, 0, -1, -1, -1, -1}, 5, -1, {-1, 0, -1, -1, 5, -1}},
        {{-1, 0, -1, -1, -1, -1}, 0, -1, {-1, 0, -1, -1, -1, -1}},
        {{-1, 0, -1, -1, -1, -1}, 0, 6, {-1, 0, -1, -1, -1, -1}},
        {{-1, 0, -1, -1, -1, -1}, 0, -2, {-1, 0, -1, -1, -1, -1}},
        {{-1, 0, 1, -1, -1, -1}, 5, 2, {-1, 0, 5, -1, -1, -1}},
        {full, 0, 3, {-1, 1, 2, 0, 4, 6}},
        {full, 5, 3, full, "tip_failed_shangzhen"},
        {full, 2, kLeave, {0, 1, -1, -1, 4, 6}},
        {full, 5, kLeave, full},
        {{-1, 0, -1, -1, -1, -1}, 0, kLeave, {-1, 0, -1, -1, -1, -1}, "tip_one_hero_atleast"},
        // The team's size is checked before the slot's number.
        {full, 5, 6, full, "tip_failed_shangzhen"},
        {{-1, 0, 1, 2, 3, -1}, 5, 6, {-1, 0, 1, 2, 3, -1}},
        {{0, 2, -1, -1, -1, -1}, 5, kLeave, {0, 2, -1, -1, -1, -1}},
        // A member moved onto another's slot takes it without a swap, and his own slot is a move to nowhere.
        {{7, 3, -1, -1, -1, -1}, 7, 1, {-1, 7, -1, -1, -1, -1}},
        {{-1, 7, -1, -1, 2, -1}, 7, 1, {-1, 7, -1, -1, 2, -1}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(&each - cases);
        data().SetTeamPositions(each.before);
        CharControl& hero = MakeHero(1, each.hero);
        // The type decides where no slot is asked for: in the first row hero 5 lands in slot 4,
        // though 3 is free as well.
        hero._charState._pos_type = eHeroPositionType::Back;
        bool announced = false;
        std::string tip;
        // Connected after the starting team is set, and both lambdas refer to locals of this pass.
        surroundings().team_changed.Connect(hero, [&] { announced = true; });
        Utils::TipShown().Connect(hero, [&](const std::string& shown) { tip = shown; });

        each.pos == kLeave ? hero.RemoveFromTeam() : hero.AddToTeam(each.pos);
        RunFor(0.1f);
        EXPECT_EQ(data().GetTeamPositions(), each.after);
        // The signal is expected exactly when the list differs, so a refused request or a move to
        // the hero's own slot must stay silent.
        EXPECT_EQ(announced, each.after != each.before);
        EXPECT_EQ(tip, each.tip.empty() ? "" : text::Get(each.tip));
        // The hero goes before the next pass, since the handlers connected with him refer to
        // variables that end with this one.
        DestroyNow(hero.object());
    }
}

// The front row is not filled from the left: with 1 taken the hero gets 2 although 0 is free, and
// the later one gets 0 once 1 and 2 are both taken.
TEST_F(FormationTest, AHeroOfTheFrontRowJoinsItsFirstFreeSlot) {
    data().SetTeamPositions({-1, 0, -1, -1, -1, -1});
    CharControl& hero = MakeHero(1, 3);
    hero._charState._pos_type = eHeroPositionType::Front;
    hero.AddToTeam(-1);
    EXPECT_EQ(data().GetTeamPositionStr(), "-1|0|3|-1|-1|-1");
    data().SetTeamPositions({-1, 3, 5, -1, -1, -1});
    CharControl& late = MakeHero(1, 7);
    late._charState._pos_type = eHeroPositionType::Front;
    late.AddToTeam(-1);
    EXPECT_EQ(data().GetTeamPositions(), (Team{7, 3, 5, -1, -1, -1}));
}

// With room for six and all six slots taken, a hero with no slot asked for finds none, and nothing is said.
TEST_F(FormationTest, AHeroFindsNoFreeSlotInAFullFormation) {
    data()._max_battle_hero = 6;
    data().SetTeamPositions({1, 2, 3, 4, 5, 6});
    CharControl& hero = MakeHero(1, 7);
    hero._charState._pos_type = eHeroPositionType::Front;
    std::string tip;
    Utils::TipShown().Connect(hero, [&](const std::string& shown) { tip = shown; });
    hero.AddToTeam(-1);
    RunFor(0.1f);
    EXPECT_EQ(data().GetTeamPositions(), (Team{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(tip, "");
}

// A hero's slot is where the team holds his index; one that it does not hold stands nowhere and counts as front.
TEST_F(FormationTest, AHerosSlotIsHisPlaceInTheTeam) {
    CharControl& hero = MakeHero(1, 7);
    data().SetTeamPositions({3, 1, -1, -1, 7, -1});
    // Hero 7 is found at place 4, so his line is 4 / 3 = 1 and his row is 4 % 3 = 1, which puts
    // him behind.
    EXPECT_EQ(std::tuple(hero.GetTeamPos(), hero.GetLine(), hero.GetRow(), hero.IsFront()), std::tuple(4, 1, 1, false));
    EXPECT_EQ(hero.GetNearPoses(), (std::array{3, 5, 1, 0, 2, 4}));
    data().SetTeamPositions({3, 1, -1, -1, 2, -1});
    EXPECT_EQ(std::tuple(hero.GetTeamPos(), hero.GetLine(), hero.GetRow(), hero.IsFront()),
              std::tuple(-1, -1, -1, true));
    EXPECT_EQ(std::pair(hero.GetBackIndex(), hero.GetForwardIndex()), std::pair(-1, -1));
    EXPECT_FALSE(hero.GetNearPoses());
}

// Joining does not make a leader, even of a hero who was just added; it takes the separate call.
TEST_F(FormationTest, TheLeaderIsStored) {
    CharControl& hero = MakeHero();
    hero.AddToTeam(-1);
    EXPECT_FALSE(hero.IsLeader());
    hero.SetToLeader();
    EXPECT_TRUE(hero.IsLeader());
}

TEST_F(FormationTest, SlotsKnowTheirRowLaneAndNeighbours) {
    CharControl& unit = MakeEnemy(eMoHunType::KuLou);
    // GetLine answers what is called row here (slot / 3) and GetRow what is called lane (slot %
    // 3). Slot 2 gives 0 and 2, with 2 + 3 = 5 behind it and nothing ahead. Outside 0 to 5 the
    // figures are -1, but -1 counts as front and 6 does not.
    for (const auto& [slot, front, row, lane, behind, ahead] :
         {std::array{2, 1, 0, 2, 5, -1}, {3, 0, 1, 0, -1, 0}, {-1, 1, -1, -1, -1, -1}, {6, 0, -1, -1, -1, -1}}) {
        unit._charState._enemy_position = slot;
        EXPECT_EQ((std::array<int, 5>{unit.IsFront(), unit.GetLine(), unit.GetRow(), unit.GetBackIndex(),
                                      unit.GetForwardIndex()}),
                  (std::array{front, row, lane, behind, ahead}));
        EXPECT_EQ(unit.GetNearPoses().has_value(), row >= 0);
        // The line of a slot is its whole row, so slot 3 gives 3, 4 and 5, and a number outside
        // the formation gives an empty list.
        EXPECT_EQ(CharControl::GetLineIndex(slot), (row < 0 ? Team{} : Team{row * 3, row * 3 + 1, row * 3 + 2}));
    }
    // Neighbours are ordered by steps along row and lane, a tie goes to the slot's own row, and
    // the slot itself comes last. From 2, slots 1 and 5 are one step away, 0 and 4 two, and 3
    // three.
    for (const auto& [slot, near] : {std::pair{2, std::array{1, 5, 0, 4, 3, 2}},
                                     {3, std::array{4, 0, 5, 1, 2, 3}},
                                     {0, std::array{1, 3, 2, 4, 5, 0}}}) {
        unit._charState._enemy_position = slot;
        EXPECT_EQ(unit.GetNearPoses(), near);
    }
    for (const auto& [slot, behind, ahead] : {std::array{0, 3, -1}, {1, 4, -1}, {4, -1, 1}, {5, -1, 2}}) {
        unit._charState._enemy_position = slot;
        EXPECT_EQ(std::pair(unit.GetBackIndex(), unit.GetForwardIndex()), std::pair(behind, ahead)) << slot;
    }
    // An enemy's slot is its own, even where a hero of its index stands in the team.
    data().SetTeamPositions({-1, -1, -1, -1, -1, -1});
    // Hero 0 stands in slot 0 of the team, yet the enemy with the same index must answer 4.
    unit._char_index = 0;
    data().SetTeamPositions({0, -1, -1, -1, -1, -1});
    unit._charState._enemy_position = 4;
    EXPECT_EQ(unit.GetTeamPos(), 4);
    EXPECT_EQ(std::tuple(unit.GetLine(), unit.GetRow(), unit.IsFront()), std::tuple(1, 1, false));
}

// At equal height the distances follow the width: 2400 / 1920 is 1.25, and 0.599 * 1.25 gives
// 0.749. The tolerance covers expectations rounded to three decimals. Slot 1 lies at the origin,
// which is also the answer for 6 and -1, so a zero vector alone does not tell a bad slot.
TEST_F(FormationTest, TheFormationSpreadsWithTheScreen) {
    input::SetScreenSize({2400, 1080});
    EXPECT_LT(glm::distance(CharControl::GetBattlePosition(5, true), Vec3(0.749f, 0, 0.999f)), 0.001f);
    input::SetScreenSize({1920, 1080});
    EXPECT_LT(glm::distance(CharControl::GetBattlePosition(3, false), Vec3(-0.599f, 0, -0.799f)), 0.001f);
    EXPECT_EQ(CharControl::GetBattlePosition(6, true), Vec3(0));
    EXPECT_EQ(CharControl::GetBattlePosition(1, true), Vec3(0));
    EXPECT_EQ(CharControl::GetBattlePosition(-1, true), Vec3(0));
}

// The first call fails because the hero has no slot yet. Once he has one, preparing succeeds,
// leaves his 20 hit points unrefilled and clears the phoenix flag.
TEST_F(FormationTest, AHeroNeedsASlotForBattleAndKeepsHisWounds) {
    CharControl& hero = MakeHero();
    hero.SetHp(20);
    hero._revive_phoenix = true;
    EXPECT_FALSE(hero.PrepareForBattle());
    hero.AddToTeam(0);
    EXPECT_TRUE(hero.PrepareForBattle());
    EXPECT_EQ(hero.GetHP(), 20);
    EXPECT_FALSE(hero._revive_phoenix);
}

}  // namespace
