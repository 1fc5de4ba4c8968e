/*
 * Checks how team presets, leaders and skill orders are written as text to the key-value store,
 * and what the roster reports about levels, rewards and hired heroes. A test writes through a
 * setter on data() and looks at the raw key, or plants raw text and asks the getter, so writing
 * and reading are checked apart. Team keys depend on the active preset, so a test has to choose
 * the preset before it touches a team. The roster tests set levels directly and call UnlockHero
 * where a hero has to count as hired.
 */
#include "core/test_bed.h"
#include "platform/base/log.h"
#include "platform/store/store.h"
#include "support/hero_test.h"

using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using testing::StartsWith;

namespace {

using TeamStorageTest = HeroTest;
using RosterTest = HeroTest;

std::string Stored(const char* key) {
    return store::Get<std::string>(key);
}

TEST_F(TeamStorageTest, EachPresetHasItsOwnTeamAndLeader) {
    EXPECT_THAT(data().GetTeamPositions(), ElementsAre(-1, 0, -1, -1, -1, -1));
    EXPECT_EQ(std::tuple(data().GetTeamPositionStr(), data().GetTeamLeaderHeroIndex(), data().GetCurTeamSetIndex()),
              std::tuple("-1|0|-1|-1|-1|-1", 0, 0));
    // A place in the list is a slot and its value is a hero index, with -1 for a free slot: hero 3
    // stands in slot 0 and hero 15 in slot 4.
    data().SetTeamPositions({3, 0, -1, -1, 15, -1});
    data().SetTeamLeaderHeroIndex(3);
    data().SetCurTeamSetIndex(1);
    // Preset 1 has nothing stored yet, so its leader is hero 0 of the default team and not hero 3,
    // who was set for preset 0.
    EXPECT_EQ(data().GetLeader(), data()._heros[0]);
    data().SetTeamPositions({-1, -1, -1, -1, -1, 2});
    data().SetTeamLeaderHeroIndex(16);
    EXPECT_EQ(data().GetLeader(), nullptr);

    // The team page, set up at the start, makes the first member leader in place of one outside the team.
    Restart();
    EXPECT_EQ(Stored("team_pos_1"), "-1|-1|-1|-1|-1|2");
    EXPECT_EQ(store::Get<int>("team_leader_1"), 2);
    EXPECT_EQ(data().GetTeamPositionStr(), "3|0|-1|-1|15|-1");
    EXPECT_EQ(Stored("team_pos"), "3|0|-1|-1|15|-1");
    data().SetCurTeamSetIndex(-2);
    EXPECT_EQ(data().GetLeader(), data()._heros[3]);

    // The sync switch is on only for a stored 1.
    EXPECT_FALSE(data().GetTeamSetTongBu());
    store::Set("teamset_tb", 2);
    EXPECT_FALSE(data().GetTeamSetTongBu());
    data().SetTeamSetTongBu(true);
    EXPECT_TRUE(data().GetTeamSetTongBu());
    EXPECT_EQ(store::Get<int>("teamset_tb"), 1);
}

TEST_F(TeamStorageTest, AnyTextReadsAsSixSlotsOfRealHeroes) {
    // A piece keeps its place even when it can't be used: in x||2.5|1 the word, the blank and the
    // fraction each give -1, and hero 1 still lands in slot 3. Indexes outside 0 to 15 and a
    // number too large for an int give -1 as well. Missing slots are filled with -1, and pieces
    // after the sixth are dropped.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"", {-1, 0, -1, -1, -1, -1}},           {"4", {4, -1, -1, -1, -1, -1}},
        {"x||2.5|1", {-1, -1, -1, 1, -1, -1}},   {"15|16|-7|99999999999|0", {15, -1, -1, -1, 0, -1}},
        {"0|1|2|3|4|5|6|7", {0, 1, 2, 3, 4, 5}},
    };
    for (const auto& [stored, team] : cases) {
        data().SetTeamPositionStr(stored);
        EXPECT_EQ(data().GetTeamPositions(), team) << stored;
    }
}

TEST_F(TeamStorageTest, AnEmptyTeamIsStoredEmptyAndReadAsTheFirst) {
    const int version = data().GetSaveVersion();
    data().SetTeamPositions({2, 0, -1, -1, 5, -1});
    data().SetTeamPositions({});
    EXPECT_TRUE(store::Has("team_pos"));
    EXPECT_EQ(Stored("team_pos"), "");
    EXPECT_THAT(data().GetTeamPositions(), ElementsAre(-1, 0, -1, -1, -1, -1));
    EXPECT_EQ(data().GetSaveVersion(), version);
}

TEST_F(TeamStorageTest, AFreeSlotIsSoughtInTheHerosOwnRowFirst) {
    // Slots 0 to 2 are the front row and 3 to 5 the back. Each row is searched middle, last,
    // first, and then the other row in the same way: for Front that is 1, 2, 0, then 4, 5, 3.
    for (const auto& [row, order] : {std::pair{eHeroPositionType::Front, std::vector{1, 2, 0, 4, 5, 3}},
                                     {eHeroPositionType::Back, {4, 5, 3, 1, 2, 0}}}) {
        std::vector<int> team(6, -1);
        data().SetTeamPositions(team);
        for (const int slot : order) {
            EXPECT_EQ(data().GetNextValidHeroPos(row), slot);
            team[slot] = slot;
            data().SetTeamPositions(team);
        }
        EXPECT_EQ(data().GetNextValidHeroPos(row), -1);
    }
}

TEST_F(TeamStorageTest, SkillOrdersHaveTheirExactForm) {
    // An empty plain order is ignored, so 3-1-0 outlives the second call. The switched orders
    // differ: an empty one is still written, as the bare switch 1, and a repeated number is kept,
    // as in 0:2-2.
    data().SetHeroActionPriority(2, {3, 1, 0});
    data().SetHeroActionPriority(2, {});
    data().SetHeroActionSinglePriority(2, true, {});
    data().SetHeroActionBossPriority(2, false, {2, 2});
    EXPECT_THAT((std::vector{Stored("hero2_ap"), Stored("hero2_aps"), Stored("hero2_apb")}),
                ElementsAre("3-1-0", "1", "0:2-2"));
    EXPECT_THAT(data().GetHeroActionPriority(2), ElementsAre(3, 1, 0));
    EXPECT_TRUE(data().GetHeroActionSinglePriorityEnable(2));
    EXPECT_THAT(data().GetHeroActionSinglePriority(2), IsEmpty());
    EXPECT_FALSE(data().GetHeroActionBossPriorityEnable(2));
    EXPECT_THAT(data().GetHeroActionBossPriority(2), ElementsAre(2, 2));

    // The hyphen is a separator here and not a sign. This text splits into a blank, 1, a blank, x
    // and 2, and only the numbers 1 and 2 are kept.
    store::Set("hero2_ap", "-1--x-2");
    store::Set("hero2_apb", "1:2:3");
    EXPECT_THAT(data().GetHeroActionPriority(2), ElementsAre(1, 2));
    EXPECT_THAT(data().GetHeroActionBossPriority(2), IsEmpty());
    EXPECT_FALSE(data().GetHeroActionBossPriorityEnable(3));
    store::Set("hero2_aps", "11:2");
    EXPECT_FALSE(data().GetHeroActionSinglePriorityEnable(2)) << "only a 1 switches a chain on";
    EXPECT_THAT(data().GetHeroActionSinglePriority(2), ElementsAre(2));
}

TEST_F(TeamStorageTest, APresetBelow1UsesTheBareKeysAndAnyOtherItsOwn) {
    store::Set("team_pos", "0|-1|-1|-1|-1|-1");
    store::Set("team_pos_2", "-1|-1|-1|0|-1|-1");
    data().SetCurTeamSetIndex(-1);
    EXPECT_THAT(data().GetTeamPositions(), ElementsAre(0, -1, -1, -1, -1, -1));
    data().SetTeamLeaderHeroIndex(4);
    EXPECT_EQ(store::Get<int>("team_leader"), 4);
    data().SetCurTeamSetIndex(2);
    EXPECT_THAT(data().GetTeamPositions(), ElementsAre(-1, -1, -1, 0, -1, -1));
    data().SetTeamLeaderHeroIndex(5);
    EXPECT_EQ(store::Get<int>("team_leader_2"), 5);
    EXPECT_EQ(store::Get<int>("team_leader"), 4);

    // A preset without a team of its own reads the first team, and the cloud's text is always preset 0's.
    store::Set("team_pos", "3|4|5|-1|-1|-1");
    data().SetCurTeamSetIndex(1);
    // The fallback is the fixed default with hero 0 in slot 1, not the 3|4|5 team that preset 0
    // holds at this moment.
    EXPECT_THAT(data().GetTeamPositions(), ElementsAre(-1, 0, -1, -1, -1, -1));
    EXPECT_EQ(data().GetTeamLeaderHeroIndex(), 0);
    data().SetTeamPositionStr("5|4|3|2|1|0");
    EXPECT_EQ(Stored("team_pos"), "5|4|3|2|1|0");
    EXPECT_FALSE(store::Has("team_pos_1"));

    // The free slot is sought in the active preset's team.
    store::Set("team_pos", "-1|-1|-1|-1|-1|-1");
    // Preset 0 is left empty and would give slot 1, while preset 1 has slots 1 and 2 taken and
    // gives slot 0, so the answer shows which team was searched.
    store::Set("team_pos_1", "-1|0|1|-1|-1|-1");
    data().SetCurTeamSetIndex(1);
    EXPECT_EQ(data().GetNextValidHeroPos(eHeroPositionType::Front), 0);
}

TEST_F(TeamStorageTest, ASwitchedOrderIsReadOnlyFromExactlyTwoParts) {
    struct Case {
        const char* stored;
        bool on;
        std::vector<int> order;
    };
    // The switch and the order are judged apart. In 1:3:4 the switch is on but three parts give no
    // order; in 2:3 the switch is off but the order 3 is read. A null text stands for a key that
    // is removed.
    for (const Case& c : {Case{nullptr, false, {}}, Case{"1:", true, {}}, Case{"1:3:4", true, {}},
                          Case{"2:3", false, {3}}, Case{"1:5--6", true, {5, 6}}, Case{"0", false, {}}}) {
        if (c.stored) {
            store::Set("hero4_aps", c.stored);
        } else {
            store::Delete("hero4_aps");
        }
        EXPECT_EQ(data().GetHeroActionSinglePriorityEnable(4), c.on) << (c.stored ? c.stored : "absent");
        EXPECT_EQ(data().GetHeroActionSinglePriority(4), c.order) << (c.stored ? c.stored : "absent");
    }
    EXPECT_THAT(data().GetHeroActionPriority(5), IsEmpty());
    store::Set("hero3_aps", "1:0-1");
    data().SetHeroActionBossPriority(3, false, {4, 2});
    EXPECT_THAT(data().GetHeroActionSinglePriority(3), ElementsAre(0, 1));
}

TEST_F(TeamStorageTest, TeamAndSkillOrderWritesLeaveTheSaveVersion) {
    const int version = data().GetSaveVersion();
    data().SetTeamPositions({0, -1, -1, -1, -1, -1});
    data().SetTeamLeaderHeroIndex(0);
    data().SetCurTeamSetIndex(1);
    data().SetTeamSetTongBu(true);
    data().SetTeamPositionStr("5|4|3|2|1|0");
    data().SetHeroActionPriority(0, {1});
    data().SetHeroActionSinglePriority(0, true, {1});
    data().SetHeroActionBossPriority(0, true, {1});
    EXPECT_EQ(data().GetSaveVersion(), version);
}

TEST_F(RosterTest, TheAverageLevelIsThatOfTheFiveHighestHires) {
    hero(0)._charState._level = 3;
    data().UnlockHero(1, 4);
    EXPECT_EQ(data().GetHeroAvgLevel(), 3);
    // Hires heroes 2 to 7. The five highest levels are then 40, 30, 25, 25 and 20, which make 140
    // and so 28.
    for (int i = 2; const int level : {30, 25, 25, 20, 18, 40}) data().UnlockHero(i++, level);
    hero(9)._charState._level = 50;
    EXPECT_EQ(data().GetHeroAvgLevel(), 28);
    EXPECT_EQ(data().GetHeroMaxLevel(false), 50);
    EXPECT_EQ(data().GetHeroMaxLevel(true), 3);
    TestBed::Instance()->_force_avg_lv = 60;
    EXPECT_EQ(data().GetHeroAvgLevel(), 60);
}

TEST_F(RosterTest, OnlyTheFiveHighestHiresCountAndTheQueriesWriteNothing) {
    hero(0)._charState._level = 19;
    // The five highest hires are one at 20 and four at 19: 96 / 5 is 19.2, cut to 19. All seven
    // hires would give 99 / 7, or 14, and the heroes at 90 are not hired.
    for (int i = 1; const int level : {20, 19, 1, 19, 19, 2}) data().UnlockHero(i++, level);
    for (int i = 7; i < 11; ++i) hero(i)._charState._level = 90;
    const auto before = store::Keys();
    const int version = data().GetSaveVersion();
    EXPECT_EQ(data().GetHeroAvgLevel(), 19);
    EXPECT_EQ(hero(1)._charState._level, 20);
    EXPECT_EQ(data().GetHeroMaxLevelWithRound(), 90);
    data().GetBriefHeroInfo();
    data().GetTeamExtraGold();
    data().GetTeamExtraExp();
    data().GetUnlockedHeroCount();
    data().GetHeroMaxLevel(true);
    EXPECT_EQ(store::Keys(), before);
    EXPECT_EQ(data().GetSaveVersion(), version);

    // The last hero's piece ends with its name when it has no skills.
    hero(15)._charState._skill_states.clear();
    EXPECT_THAT(data().GetBriefHeroInfo(), EndsWith(R"(|hero15:"})"));

    EXPECT_EQ(data().GetHeroReduceHireGold(), 0);
    EXPECT_EQ(data().GetHeroExtraGold(), 0);
    EXPECT_EQ(data().GetHeroExtraBattleGold(true), 0);
    EXPECT_EQ(data().GetHeroExtraBattleGold(false), 0);
    data()._heroExtraArtifact = 2.5f;
    data()._heroExtraPetFood = -1;
    EXPECT_EQ(data().GetHeroExtraArtifact(), 2.5f);
    EXPECT_EQ(data().GetHeroExtraPetFood(), 0);
    data().BackupHeroExtra();
    EXPECT_EQ(std::pair(data()._heroExtraArtifact, data()._heroExtraPetFood), std::pair(0.f, 0.f));
    // The bonus is raised again first, because it is already 0 after the backup and the check
    // would pass without ClearBackupHeroExtra doing anything.
    data()._heroExtraPetFood = 3;
    data().ClearBackupHeroExtra();
    EXPECT_EQ(data().GetHeroExtraPetFood(), 0);
}

TEST_F(RosterTest, TheAverageLevelKeepsTheRosterInOrderAndIsLogged) {
    // Shared, as lines keep coming after the test's own body.
    const auto logs = std::make_shared<std::vector<std::string>>();
    logging::Written().Connect(*this, [logs](logging::Level level, const std::string& line) {
        if (level == logging::Level::Debug) logs->push_back(line);
    });
    hero(0)._charState._level = 3;
    data().UnlockHero(1, 9);
    data().UnlockHero(2, 5);
    EXPECT_EQ(data().GetHeroAvgLevel(), 5);
    EXPECT_EQ(std::tuple(hero(0)._charState._level, hero(1)._charState._level, hero(2)._charState._level),
              std::tuple(3, 9, 5));
    EXPECT_THAT(*logs, testing::Contains("AVG LV:5"));
}

TEST_F(RosterTest, TheHighestLevelOfAnEmptyTeamIs0AndSomeAnswersAreAlways0) {
    data().UnlockHero(1, 10);
    data().UnlockHero(2, 20);
    hero(3)._charState._level = 40;
    EXPECT_EQ(data().GetHeroMaxLevel(false), 40);
    // Six stored -1s are a real, empty team and not the default one; with the default, hero 0's
    // level would be returned and not 0.
    data().SetTeamPositions({-1, -1, -1, -1, -1, -1});
    EXPECT_EQ(data().GetHeroMaxLevel(true), 0);
    EXPECT_EQ(data().GetUnlockedHeroCount(), 3);
    EXPECT_EQ(data().GetAllHeroPower(), 0);
    EXPECT_THAT(data().GetBattleHeroList(), IsEmpty());
    data()._heroExtraArtifact = -2;
    EXPECT_EQ(data().GetHeroExtraArtifact(), 0);
    data()._heroExtraArtifact = 4;
    EXPECT_EQ(data().GetHeroExtraArtifact(), 4);
}

TEST_F(RosterTest, OnlyTheTeamAddsToRewards) {
    const auto& heroes = data()._heros;
    heroes[0]->_charAttribute._gold_add = 7;
    heroes[1]->_suit_data = {{eSuitType::RenDeZhiZhu, 2}};
    heroes[2]->_suit_data = {{eSuitType::ZhongXiaoDaYi, 3}};
    heroes[2]->_charAttribute._gold_add = -4;
    EXPECT_EQ(std::pair(data().GetTeamExtraGold(), data().GetTeamExtraExp()), std::pair(7.f, 0.f));
    // Hero 0 alone gave 7 gold. With heroes 1 and 2 added the gold rises by 15 and the experience
    // from 0 to 50, so their bonuses count only from a slot in the team.
    data().SetTeamPositions({0, 1, 2});
    EXPECT_EQ(std::pair(data().GetTeamExtraGold(), data().GetTeamExtraExp()), std::pair(22.f, 50.f));
}

TEST_F(RosterTest, TheSummaryListsLevelsAndRunes) {
    hero(0)._charState._level = 12;
    // Only the three rune levels reach the summary, not the skill's 7. They are joined by hyphens,
    // so 2, 0 and -1 read 2-0--1, where the double hyphen is a separator followed by a minus sign.
    hero(0)._charState._skill_states[0] = {7, 2, 0, -1};
    EXPECT_THAT(data().GetBriefHeroInfo(),
                StartsWith(R"({"lv":"12|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1",)"
                           R"("rl":"hero0:2-0--1|-1--1--1|-1--1--1|-1--1--1|hero1:-1--1--1|)"));
    EXPECT_THAT(data().GetBriefHeroInfo(), EndsWith(R"(|hero15:-1--1--1|-1--1--1|-1--1--1|-1--1--1"})"));
}

}  // namespace
