/*
 * Drives story talks, recruit joins, the heaven map "80_0", the arena map "90_0" and the fire
 * barrier through the game's live singletons, then reads back what the player would see. A typical
 * case sets up the team and saved progress, sends a named action to the talk manager, lets game
 * time run and compares the talk with its list in talks.yaml. Progress such as difficulty, arena
 * level, champion indices and quest stages goes through the shared data object, so it must be set
 * before the action or map move that reads it. Several cases run in one loop on the same state, so
 * their order can matter.
 */
#include "combat/battle_control.h"
#include "core/sound_manager.h"
#include "core/test_bed.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/material_bag.h"
#include "platform/store/store.h"
#include "platform/ui/widgets/sprite.h"
#include "story/heaven_map_manager.h"
#include "story/lian_hun_jj.h"
#include "story/story_test.h"
#include "support/battle_setup.h"
#include "support/draws.h"
#include "world/enemies/enemy_group_define.h"
#include "world/map/map_thing_define.h"
#include "world/things/map_fixtures.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::Not;

// The story's talks and fights, the two modes of the sky and the sand, and the barrier of fire.
class SpecialModesTest : public StoryTest {
protected:
    static HeavenMapManager& heaven() { return *HeavenMapManager::Instance(); }
    static LianHunJJ& arena() { return *LianHunJJ::Instance(); }

    // "speaker: line" for each line of a list of content/story/talks.yaml.
    static std::vector<std::string> Lines(const std::string& list) {
        // A name that no list bears gives an empty result, and an empty expectation matches a talk
        // that said nothing. A new list name should therefore be checked against the yaml, as a
        // misspelt one can pass where silence is wrong.
        std::vector<std::string> lines;
        content::Read("story/talks.yaml", [&](const content::Node& root) {
            for (const auto& [name, node] : root.Fields()) {
                if (name != list) continue;
                for (const ChatInfo& line : node.As<ChatList>())
                    lines.push_back(line.ShownName() + ": " + line.ShownTalk());
            }
        });
        return lines;
    }

    // False both for an object that does not exist and for one that exists but is hidden, so a
    // negative check does not tell the two apart.
    static bool Shown(std::string_view name) {
        Object* found = scene::Root().Find(name);
        return found && probe::IsVisible(*found);
    }

    // Reads the first label below the banner, so the banner must exist and its title must stay
    // ahead of other labels in the hierarchy.
    static std::string BannerTitle() { return scene::Root().Find("heaven_banner")->GetAllBelow<Label>()[0]->text(); }

    // The lead is the foe stored under key 0 of the line-up's map; at() throws when that key is
    // absent.
    static const EnemyDefine& Lead(const EnemyDefineList& line_up) { return line_up._enemy_map.at(0); }
    // Reads the groups of the map now loaded, so it means an arena group only after a move to
    // "90_0".
    static EnemyGroupDefine& ArenaGroup(size_t j) { return *map()._map_define->_enemys.at(j); }
};

TEST_F(SpecialModesTest, HeavenTakesTenLineUpsInTurnAndClampsToWhatThereIs) {
    ASSERT_EQ(heaven()._enemys.size(), 10u);
    // Difficulty counts from 1 and the index from 0, wrapping after ten: 10 gives 9, 11 gives (11
    // - 1) % 10 = 0 and 23 gives 22 % 10 = 2.
    const std::pair<int, int> cases[] = {{1, 0}, {5, 4}, {10, 9}, {11, 0}, {20, 9}, {23, 2}};
    for (const auto& [difficulty, line_up] : cases) EXPECT_EQ(heaven().LineUpIndex(difficulty), line_up) << difficulty;

    // With three line-ups the wrap still goes by ten and the result is then cut to the last index.
    // Difficulty 10 gives 9, cut to 2; wrapping by the list's size would give 9 % 3 = 0 instead.
    heaven()._enemys.resize(3);
    EXPECT_EQ(heaven().LineUpIndex(10), 2);
    EXPECT_EQ(heaven().LineUpIndex(2), 1);
    // This index overrides the one worked out from the difficulty: 3 would give 2, but the line-up
    // at 1 is returned.
    TestBed::Instance()->_tianshen_index = 1;
    EXPECT_EQ(heaven().LineUpIndex(3), 1);
}

// Heaven has a map of its own: its gate does not lead to the FireLand, nor is the banner named after it.
TEST_F(SpecialModesTest, TheGateOfHeavenLeadsToHeavenAndItsBannerBearsHeavensName) {
    SetTeam({0}, 60);
    data().SetHeavenDifficulty(3);
    talk().Send("ShowGoToHeaven");
    RunFor(0.5f);
    EXPECT_TRUE(Shown("goto_heaven"));
    EXPECT_TRUE(talk().IsShowingUI());
    EXPECT_EQ(scene::Root().Find("heaven_difficulty")->Get<Label>()->text(), "Heaven, difficulty 3");

    heaven().OnClickGoToHeaven();
    ASSERT_TRUE(RunUntil([] { return map()._cur_map_index == "80_0" && map().IsInHeaven(); }));
    RunFor(2);
    EXPECT_FALSE(talk().IsShowingUI());
    EXPECT_TRUE(Shown("heaven_banner"));
    EXPECT_EQ(BannerTitle(), "Heaven(3)");
    // Difficulty 3 stands for index 2, the third line-up.
    const EnemyDefineList& line_up = heaven()._enemys[2];
    for (EnemyGroupDefine* group : map()._map_define->_enemys) {
        ASSERT_TRUE(group);
        EXPECT_EQ(group->_s_type, eEnemySpecialType::Heaven);
        EXPECT_EQ(group->_enemys.at(0)._enemy_obj, Lead(line_up)._enemy_obj);
        for (const EnemyDefine& member : group->_enemys) EXPECT_EQ(member._lv, HeavenMapManager::kEnemyLevel);
    }
    // The groups were handed the line-up itself.
    for (const EnemyDefine& member : line_up._enemy_map) EXPECT_EQ(member._lv, HeavenMapManager::kEnemyLevel);

    // Leaving takes two steps: the first click only asks, and the confirmation moves the team
    // home.
    heaven().OnClickAband();
    RunFor(0.5f);
    heaven().OnClickConfirmAband();
    ASSERT_TRUE(RunUntil([] { return map()._cur_map_index == MapIndex::kHome; }));
    RunFor(1);
    EXPECT_FALSE(Shown("heaven_banner"));
    // Giving up without a win neither raises nor lowers the difficulty.
    EXPECT_EQ(data().GetHeavenDifficulty(), 3);
}

// A won fight raises the difficulty, and the next fight on the same map is fought at it: the banner says so at once.
// At the top the difficulty stays where it is.
TEST_F(SpecialModesTest, HeavensBannerFollowsTheDifficultyThatAWinRaises) {
    SetTeam({0, 1, 2}, 60);
    const int top = data()._max_heaven_diff;
    // An ordinary step, the step that reaches the top and the step that would pass it. The top is
    // read from the data, so the cases follow if it is changed.
    const std::pair<int, int> cases[] = {{3, 4}, {top - 1, top}, {top, top}};
    for (const auto& [before, after] : cases) {
        data().SetHeavenDifficulty(before);
        heaven().OnClickGoToHeaven();
        // From the second case on the team is already in heaven, so this condition can hold at
        // once. The two seconds and the banner check after it are what show that the new
        // difficulty has been taken up.
        ASSERT_TRUE(RunUntil([] { return map()._cur_map_index == "80_0" && map().IsInHeaven(); }));
        RunFor(2);
        ASSERT_EQ(BannerTitle(), "Heaven(" + std::to_string(before) + ")");
        EnemyGroupDefine* group = Present(map()._map_define->_enemys).front();
        // Checked on each pass, so entering again must also shut the portal that the previous win
        // opened.
        ASSERT_FALSE(map()._map_define->_npcs.at(0)->object().active()) << "the portal waits for a win";
        map().SetCurrentEnemy(*group);
        BattleControl::Instance()->EnterBattle(*group);
        ASSERT_TRUE(RunUntil([] { return BattleControl::Instance()->InBattle(); }, 5));
        RunFor(2);
        // The win is declared rather than fought for, so the result does not hang on the team's
        // strength. The battle closes some time later, hence the wait of up to thirty seconds.
        BattleControl::Instance()->Win(false, false);
        ASSERT_TRUE(RunUntil([] { return !BattleControl::Instance()->InBattle(); }, 30));
        RunFor(1);
        EXPECT_EQ(data().GetHeavenDifficulty(), after);
        EXPECT_TRUE(Shown("heaven_banner"));
        EXPECT_EQ(BannerTitle(), "Heaven(" + std::to_string(after) + ")") << before;
        EXPECT_TRUE(map()._map_define->_npcs.at(0)->object().active()) << "the portal opens at the top too";
    }
}

// The shown groups and the fight follow the arena level; the champions stay for the day.
TEST_F(SpecialModesTest, TheArenasGroupsAndItsFightFollowItsLevel) {
    SetTeam({0}, 60);
    ASSERT_GE(arena()._enemys_boss.size(), 2u);
    // Both champions are fixed beforehand, so the expectations below do not depend on a random
    // draw. The first argument is the slot, 1 or 2, and the second an index into the list of
    // champions.
    data().SetLianHunBossIndex(1, 0);
    data().SetLianHunBossIndex(2, 1);
    const auto& normal = arena()._enemys_normal;
    // A group counts as normal when its lead is the lead of some normal line-up; the foes behind
    // the lead are not compared.
    const auto is_normal = [&normal](const EnemyGroupDefine& group) {
        return std::ranges::any_of(
            normal, [&](const EnemyDefineList& l) { return Lead(l)._enemy_obj == group._enemys.at(0)._enemy_obj; });
    };
    const EnemyDefine& first = Lead(arena()._enemys_boss[0]);
    const EnemyDefine& second = Lead(arena()._enemys_boss[1]);
    struct Case {
        int level;
        bool first_normal;
        const EnemyDefine* first_boss;
        const EnemyDefine* other_boss;
    };
    // At level 0 both groups are normal. At 3 only the second group becomes a champion, and it
    // takes slot 1. At 6 the first group takes slot 1 and the second moves on to slot 2, so the
    // champion shown by the second group changes with the level.
    const Case cases[] = {{0, true, nullptr, nullptr}, {3, true, nullptr, &first}, {6, false, &first, &second}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The level must be stored before the move, as entering the map is what sets up the groups
        // and the fight.
        data().SetLianHunDiff(c.level);
        map().MoveToMap("90_0", true);
        ASSERT_TRUE(map().IsInLianHunJJ());
        EXPECT_EQ(is_normal(ArenaGroup(0)), c.first_normal);
        if (c.first_boss) {
            EXPECT_EQ(ArenaGroup(0)._enemys.at(0)._enemy_obj, c.first_boss->_enemy_obj);
        }
        if (c.other_boss) {
            EXPECT_EQ(ArenaGroup(1)._enemys.at(0)._enemy_obj, c.other_boss->_enemy_obj);
        } else {
            EXPECT_TRUE(is_normal(ArenaGroup(1)));
        }
        for (size_t j = 0; j < 2; ++j) EXPECT_EQ(ArenaGroup(j)._type, eEnemyGroupType::Boss);

        // The keeper's champion, then each group's lead at the sides of the front, all at the highest level.
        const EnemyLineUp& fight = arena()._enemy_define->_enemys;
        // One foe from the keeper and one from each of the two groups. The order in the list is
        // not the order on the field: entry 0 stands at position 1, between entries 1 and 2 at
        // positions 0 and 2.
        ASSERT_EQ(fight.size(), 3u);
        for (const EnemyDefine& foe : fight) EXPECT_EQ(foe._lv, data()._maxLevel);
        EXPECT_EQ(fight[1]._enemy_obj, ArenaGroup(0)._enemys.at(0)._enemy_obj);
        EXPECT_EQ(fight[2]._enemy_obj, ArenaGroup(1)._enemys.at(0)._enemy_obj);
        EXPECT_EQ(std::vector<int>({fight[0]._pos, fight[1]._pos, fight[2]._pos}), std::vector<int>({1, 0, 2}));
    }
    // Three entries at three levels have left the stored champions as they were; entering draws
    // only what is lacking.
    EXPECT_EQ(data().GetLianHunBossIndex(1), 0);
    EXPECT_EQ(data().GetLianHunBossIndex(2), 1);
}

TEST_F(SpecialModesTest, AWinRaisesTheArenaAndDrawsItsChampionsAgainUntilTheLastLevel) {
    SetTeam({0}, 60);
    data().SetLianHunDiff(0);
    map().MoveToMap("90_0", true);
    // Five champions, drawn twice: the same pair each time would be a broken draw.
    std::set<std::pair<int, int>> drawn;
    // Runs up to and including kMaxDiff, starting from 0, so the stored level equals the number of
    // wins. The first win has a talk of its own and the later ones share another.
    for (int win = 1; win <= LianHunJJ::kMaxDiff; ++win) {
        arena().WinLianHun();
        EXPECT_EQ(data().GetLianHunDiff(), win);
        // The pair is ordered, so the same two champions in swapped slots count as a different
        // draw.
        drawn.insert({data().GetLianHunBossIndex(1), data().GetLianHunBossIndex(2)});
        EXPECT_THAT(ReadTalk(), ElementsAreArray(Lines(win < 2 ? "lianhun1_win" : "lianhun2_win")));
    }
    EXPECT_GT(drawn.size(), 1u);
    arena().WinLianHun();
    // One past kMaxDiff is a real stored value that marks the arena as finished, so code that
    // reads the level must accept it.
    EXPECT_EQ(data().GetLianHunDiff(), LianHunJJ::kMaxDiff + 1);
    EXPECT_THAT(ReadTalk(), ElementsAreArray(Lines("lianhun_win_max")));

    // The keeper turns the team away until the day's reset.
    talk().Send("PreEnterLianHunBattle");
    EXPECT_THAT(ReadTalk(), ElementsAreArray(Lines("lianhun_win_max")));
    // A fight would begin only some time after the talk, so the check waits a second before it
    // trusts that none did.
    RunFor(1);
    EXPECT_FALSE(BattleControl::Instance()->InBattle());
}

// At the last level the keeper still lets the team fight; only beyond it does he turn it away.
TEST_F(SpecialModesTest, TheKeeperLetsTheTeamFightAtTheLastLevel) {
    SetTeam({0}, 60);
    // The highest level that can still be fought. Together with the test above, this pins the
    // keeper's limit to a level greater than kMaxDiff, not equal to it.
    data().SetLianHunDiff(LianHunJJ::kMaxDiff);
    map().MoveToMap("90_0", true);
    talk().Send("PreEnterLianHunBattle");
    EXPECT_THAT(ReadTalk(), ElementsAreArray(Lines("lianhun_prebattle")));
    EXPECT_TRUE(RunUntil([] { return BattleControl::Instance()->InBattle(); }, 3));
}

// Champions that the store lacks are drawn and kept on entering, so the same ones stand at the next entry; a draw
// for a new day is kept even off the arena, where no group is set up and the keeper's champion still fights at the
// highest level.
TEST_F(SpecialModesTest, TheArenasChampionsAreDrawnOnceAndKeptUntilTheNextDraw) {
    SetTeam({0}, 60);
    const int champions = static_cast<int>(arena()._enemys_boss.size());
    // Three are needed because index 2 is dealt out further down.
    ASSERT_GE(champions, 3);
    // The draw on entry happens only when the keys are missing, so a leftover value would make the
    // next checks meaningless.
    ASSERT_FALSE(store::Has("lh_boss1") || store::Has("lh_boss2"));
    // At this level both groups show champions, so the second group can be compared with slot 2.
    data().SetLianHunDiff(6);
    map().MoveToMap("90_0", true);
    ASSERT_TRUE(map().IsInLianHunJJ());
    ASSERT_TRUE(store::Has("lh_boss1") && store::Has("lh_boss2"));
    const int first = data().GetLianHunBossIndex(1), second = data().GetLianHunBossIndex(2);
    EXPECT_THAT(first, testing::AllOf(testing::Ge(0), testing::Lt(champions)));
    EXPECT_THAT(second, testing::AllOf(testing::Ge(0), testing::Lt(champions)));
    const EnemyDefine& shown = Lead(arena()._enemys_boss[second]);
    map().MoveToMap(MapIndex::kHome, true);
    map().MoveToMap("90_0", true);
    EXPECT_EQ(data().GetLianHunBossIndex(1), first);
    EXPECT_EQ(data().GetLianHunBossIndex(2), second);
    EXPECT_EQ(ArenaGroup(1)._enemys.at(0)._enemy_obj, shown._enemy_obj);

    map().MoveToMap(MapIndex::kHome, true);
    data().SetLianHunDiff(4);
    // Without a map definition there are no groups to set up, which stands for a refresh away from
    // the arena.
    arena()._map_define = nullptr;
    // Lowered on purpose, so the last check proves that the refresh itself puts the highest level
    // back.
    arena()._enemy_define->_enemys[0]._lv = 1;
    // Fixes the next two draws from 0 up to the number of champions: 2 goes to slot 1, then 1 to
    // slot 2. The values differ, so swapped slots would be noticed.
    ASSERT_TRUE(draws::Next({draws::Int(2, 0, champions), draws::Int(1, 0, champions)}));
    arena().RefreshLianHunDiff(false);
    EXPECT_EQ(data().GetLianHunBossIndex(1), 2);
    EXPECT_EQ(data().GetLianHunBossIndex(2), 1);
    EXPECT_TRUE(scene::Root().Find("arena_stars")->active());
    // Level 4 lights stars 0 to 3 in grey and leaves the fifth in the unlit colour.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(arena()._stars[i]->color(), i < 4 ? Color(0.65f, 0.65f, 0.65f) : arena()._disactive_color) << i;
    EXPECT_EQ(arena()._enemy_define->_enemys[0]._lv, data()._maxLevel);
}

TEST_F(SpecialModesTest, TheArenasStarsCountInGreyOrangeAndRed) {
    const Color grey{0.65f, 0.65f, 0.65f}, orange{0.9f, 0.5f, 0.12f}, red{0.9f, 0.12f, 0.12f};
    // Five stars make one colour: the lit count is (star - 1) % 5 + 1 and the colour changes after
    // 5 and 10. So 6 is one orange star and 11 one red. At 16 the row stays at five red stars
    // rather than starting again at one.
    const std::tuple<int, int, Color> cases[] = {{1, 1, grey}, {5, 5, grey}, {6, 1, orange}, {10, 5, orange},
                                                 {11, 1, red}, {15, 5, red}, {16, 5, red}};
    for (const auto& [star, lit, colour] : cases) {
        arena().SetupStar(star);
        EXPECT_TRUE(scene::Root().Find("arena_stars")->active()) << star;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(arena()._stars[i]->color(), i < lit ? colour : arena()._disactive_color) << star << " " << i;
    }
    // Zero hides the whole row instead of showing five unlit stars.
    arena().SetupStar(0);
    EXPECT_FALSE(scene::Root().Find("arena_stars")->active());
}

TEST_F(SpecialModesTest, ZhenJiWaitsForTheFourthAreaThenFightsAtFortyFiveAndJoins) {
    SetTeam({0}, 40);
    // The area is the number before the underscore: 3 has its own talk, lower ones share another.
    // Names without an underscore count as not far enough, so "45" must not be read as area 45,
    // which would start the fight.
    const std::pair<const char*, const char*> waits[] = {{"0_5", "zhenji_chat0"},
                                                         {"2_3", "zhenji_chat0"},
                                                         {"3_5", "zhenji_chat1"},
                                                         {"nowhere", "zhenji_chat0"},
                                                         {"45", "zhenji_chat0"}};
    for (const auto& [reached, list] : waits) {
        data().SetReachMapIndex(reached);
        talk().Send("ReadyAddHeroZhenJi");
        EXPECT_THAT(ReadTalk(), ElementsAreArray(Lines(list))) << reached;
        RunFor(1);
        EXPECT_FALSE(BattleControl::Instance()->InBattle()) << reached;
    }

    // The first map of area 4 is the lowest that lets her fight.
    data().SetReachMapIndex("4_0");
    talk().Send("ReadyAddHeroZhenJi");
    EXPECT_THAT(ReadTalk(), ElementsAreArray(Lines("zhenji_chat2")));
    ASSERT_TRUE(RunUntil([] { return BattleControl::Instance()->InBattle(); }, 5));
    ASSERT_TRUE(talk()._zhenji_battle_define);
    for (const EnemyDefine& enemy : talk()._zhenji_battle_define->_enemys) EXPECT_EQ(enemy._lv, 45);
    RunFor(2);
    BattleControl::Instance()->Win(false, false);
    ASSERT_TRUE(RunUntil([] { return talk().IsTalking(); }, 30));
    EXPECT_THAT(ReadTalk(), ElementsAreArray(Lines("zhenji_chat3")));
    RunFor(1);
    EXPECT_TRUE(data()._heros[10]->_charState._unlocked);
    // She joins at the team's level, cut at 45: the team is at 40, so she gets 40 and not the 45
    // of her fight.
    EXPECT_EQ(data()._heros[10]->_charState._level, 40);
    // Once this is set, the same action has nothing left to say.
    EXPECT_TRUE(talk()._ready_add_zhenji);
    talk().Send("ReadyAddHeroZhenJi");
    EXPECT_THAT(ReadTalk(), IsEmpty());
}

// TianXin, ZhouYu and PangTong join from their offering dialogs, ZhenJi after her fight, at most at forty-five.
TEST_F(SpecialModesTest, LateRecruitsComeAtTheTeamsLevelUpToFiftyFiveAndOnlyJoinIfThereIsRoom) {
    // joined_at is the lower of the team's level and the recruit's own cap: 70 is cut to 55, 30
    // stays 30, and ZhenJi at 50 is cut to 45. placed is false only for the team of five, which is
    // full.
    struct Case {
        const char* action;
        int hero, team_level;
        std::vector<int> team;
        int joined_at;
        bool placed;
    };
    const Case cases[] = {{"RealAddTianXin", 12, 70, {0}, 55, true},
                          {"RealAddZhouYu", 13, 30, {0}, 30, true},
                          {"RealAddPangTong", 15, 50, {0, 1, 2, 3, 4}, 50, false},
                          {"RealAddZhenJi", 10, 50, {0}, 45, true}};
    for (const Case& c : cases) {
        SetTeam(c.team, c.team_level);
        // A recruit from an earlier case can still be unlocked at another level, such as hero 12
        // at 55 when the next case wants 30. Levelling the unlocked heroes leaves one team level
        // in play.
        for (CharControl* hero : data()._heros) {
            if (hero->_charState._unlocked) hero->_charState._level = c.team_level;
        }
        // Takes away the tips raised by the setup, so those read later come from the action.
        TakeTips();
        talk().Send(c.action);
        Step();
        const CharControl& hero = *data()._heros[c.hero];
        // A full team is not asked to take him, so it turns nobody away.
        EXPECT_THAT(TakeTips(), Not(Contains(text::Get("tip_failed_shangzhen")))) << c.action;
        EXPECT_TRUE(hero._charState._unlocked) << c.action;
        EXPECT_EQ(hero._charState._level, c.joined_at) << c.action;
        // Counting, rather than searching, also catches a hero who was placed twice.
        EXPECT_EQ(std::ranges::count(map()._map_heros, &hero), c.placed ? 1 : 0) << c.action;
    }
}

// A recruit who has joined already keeps his level and takes no second weapon, but still joins a team with room.
TEST_F(SpecialModesTest, ARecruitWhoHasJoinedKeepsHisLevelAndStillTakesARoomInTheTeam) {
    // Two heroes leave room in the team, and its level of 50 differs from the recruit's 20, so a
    // recruit levelled again would show.
    SetTeam({0, 1}, 50);
    data().UnlockHero(12, 20);
    CharControl& tian_xin = *data()._heros[12];
    const auto weapon = tian_xin._charState._equipments0;
    TakeTips();
    talk().Send("RealAddTianXin");
    Step();
    EXPECT_EQ(tian_xin._charState._level, 20);
    EXPECT_EQ(tian_xin._charState._equipments0, weapon);
    EXPECT_THAT(TakeTips(), IsEmpty());
    EXPECT_EQ(std::ranges::count(map()._map_heros, static_cast<const CharControl*>(&tian_xin)), 1);
}

TEST_F(SpecialModesTest, TheFireSourceStoneOpensItsDialogOnlyOnceTheFireGodIsOut) {
    int yin_yang = 0;
    talk()._yinyang_combine_wanted.Connect(*this, [&yin_yang] { ++yin_yang; });
    // Stages 0, 2 and 3 each have their own talk. With hero 13 unlocked the last talk comes even
    // at stage 0. That case must stay last, as the loop never locks him again.
    const std::tuple<bool, int, const char*> cases[] = {{false, 0, "huoyuanshi_chat00"},
                                                        {false, 2, "huoyuanshi_chat01"},
                                                        {false, 3, "huoyuanshi_chat02"},
                                                        {true, 0, "huoyuanshi_chat02"}};
    for (const auto& [zhou_yu, stage, list] : cases) {
        if (zhou_yu) data().UnlockHero(13, 50);
        data().SetQuestState("ZhouYuQuest", stage);
        // The counter runs on through the cases, so only its growth within this one is compared.
        const int before = yin_yang;
        talk().Send("OpenHuoYuanShi");
        EXPECT_THAT(ReadTalk(), ElementsAreArray(Lines(list))) << stage;
        RunFor(1);
        // Away from the FireLand the stone combines yin and yang stones.
        EXPECT_EQ(yin_yang - before, std::string_view(list) == "huoyuanshi_chat02" ? 1 : 0) << stage;
    }
}

TEST_F(SpecialModesTest, ZhouYuOffersHimselfOnlyAfterTheFireGodFalls) {
    std::vector<eFacility> asked;
    talk()._facility_asked.Connect(*this, [&asked](eFacility f) { asked.push_back(f); });
    for (const int stage : {0, 2, 3}) {
        data().SetQuestState("ZhouYuQuest", stage);
        talk().Send("ReadyAddZhouYu");
        EXPECT_THAT(ReadTalk(), ElementsAreArray(Lines(stage > 2 ? "zhouyu_chat01" : "zhouyu_chat00")));
        RunFor(1);
    }
    // Three talks but a single request: stages 0 and 2 end without the offer and only stage 3
    // makes it.
    EXPECT_THAT(asked, ElementsAre(eFacility::AddZhouYu));
    // The loop left the quest at 3, where the fall already counts, so a repeated call stays
    // silent.
    talk().OnKillHuoShen();
    EXPECT_THAT(ReadTalk(), IsEmpty());

    // The fire god's fall moves the quest on from its first talk.
    data().SetQuestState("ZhouYuQuest", 2);
    talk().OnKillHuoShen();
    EXPECT_EQ(data().GetQuestState("ZhouYuQuest"), 3);
    EXPECT_THAT(ReadTalk(), ElementsAreArray(Lines("killhuoshen_chat00")));
}

TEST_F(SpecialModesTest, TheKeyStoneOfHeavenIsGivenOnce) {
    SetTeam({0}, 60);
    talk().Send("GetTianJieZhiShi");
    EXPECT_THAT(ReadTalk(), ElementsAreArray(Lines("tianjiezhishi_chat")));
    RunFor(3);
    EXPECT_EQ(data().GetQuestState("Open_Heaven"), 1);
    EXPECT_EQ(MaterialBag::Instance()->GetItemCount(eEquipMatItemType::YuanGuYuShi), 1);
    talk().Send("GetTianJieZhiShi");
    EXPECT_THAT(ReadTalk(), IsEmpty());
    // As long a wait as for the first stone, so a second one would have had time to reach the bag.
    RunFor(3);
    EXPECT_EQ(MaterialBag::Instance()->GetItemCount(eEquipMatItemType::YuanGuYuShi), 1);
}

TEST_F(SpecialModesTest, FrostEssencePutsTheFireOutAndNothingElseDoes) {
    Object& place = map()._map_thing_p->AddChild("fire");
    place.position = {2, 0, 2};
    HuoYanJieJie& fire = place.Add<HuoYanJieJie>();
    Step(2);
    MaterialBag& bag = *MaterialBag::Instance();
    // A reference to the live list, so the counts below add up over the whole test and are not
    // those of a single step.
    std::vector<std::string>& sounds = Sounds();
    const auto heard = [&sounds](const char* sound) { return std::ranges::count(sounds, sound); };

    map()._fire_barrier_touched.Emit(fire);
    EXPECT_THAT(ReadTalk(), ElementsAreArray(Lines("miehuo_chat")));
    EXPECT_FALSE(Shown("miehuo"));

    bag.AddItem(EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::HanBingJingHua, 2), false);
    map()._fire_barrier_touched.Emit(fire);
    RunFor(0.5f);
    EXPECT_TRUE(Shown("miehuo"));
    EXPECT_TRUE(talk().IsShowingUI());
    EXPECT_EQ(heard("PopWindow"), 1);
    talk().CloseMieHuoDlg();
    EXPECT_FALSE(talk().IsShowingUI());
    EXPECT_FALSE(fire._is_clear);
    // Closing the dialog costs nothing: both essences are still there and the fire still burns.
    EXPECT_EQ(bag.GetItemCount(eEquipMatItemType::HanBingJingHua), 2);

    // Spent meanwhile: the dialog only closes.
    map()._fire_barrier_touched.Emit(fire);
    RunFor(0.5f);
    // The essence goes while the dialog is open, so the click has to look in the bag again and not
    // rely on the check made on opening.
    bag.RemoveItem(eEquipMatItemType::HanBingJingHua, 2);
    talk().OnClickMieHuo();
    EXPECT_FALSE(fire._is_clear);
    EXPECT_FALSE(data().GetMieHuo());
    EXPECT_EQ(heard("EventClear"), 0);

    // A single essence is enough to open the dialog and to put out the fire, and the click uses it
    // up.
    bag.AddItem(EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::HanBingJingHua, 1), false);
    map()._fire_barrier_touched.Emit(fire);
    RunFor(0.5f);
    talk().OnClickMieHuo();
    EXPECT_FALSE(Shown("miehuo"));
    EXPECT_TRUE(fire._is_clear);
    // The result is kept in two places, on the barrier itself and in the saved data.
    EXPECT_TRUE(data().GetMieHuo());
    EXPECT_EQ(bag.GetItemCount(eEquipMatItemType::HanBingJingHua), 0);
    EXPECT_EQ(heard("EventClear"), 1);

    // Once it is out, the essence in the bag opens nothing.
    bag.AddItem(EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::HanBingJingHua, 2), false);
    // Called directly and not through the touch signal, so the opener itself must notice that the
    // fire is out.
    talk().OpenMieHuo(fire);
    EXPECT_THAT(ReadTalk(), IsEmpty());
    EXPECT_FALSE(Shown("miehuo"));
    EXPECT_EQ(bag.GetItemCount(eEquipMatItemType::HanBingJingHua), 2);
    // Three openings in all: one closed by hand, one whose essence was spent and one that put out
    // the fire. The last call added none.
    EXPECT_EQ(heard("PopWindow"), 3);
}

TEST_F(SpecialModesTest, EachOpenerAsksForItsOwnDialog) {
    std::vector<eFacility> asked;
    talk()._facility_asked.Connect(*this, [&asked](eFacility f) { asked.push_back(f); });
    const std::pair<const char*, eFacility> cases[] = {{"OpenForgeDlg", eFacility::Forge},
                                                       {"OpenForgeAdvDlg", eFacility::ForgeAdv},
                                                       {"OpenTiLianDlg", eFacility::TiLian},
                                                       {"OpenGemForge", eFacility::GemForge},
                                                       {"OpenLianJin", eFacility::LianJin},
                                                       {"OpenLianHun", eFacility::LianHun},
                                                       {"OpenTuLu", eFacility::TuLu},
                                                       {"OpenShop", eFacility::Shop},
                                                       {"OpenMistShop", eFacility::MistShop},
                                                       {"OpenDiamondShop", eFacility::DiamondShop},
                                                       {"OpenYeShuiJingDuiHuan", eFacility::YeShuiJingShop},
                                                       {"OpenYangYanDing", eFacility::YangYanDing},
                                                       {"ShowAddTianXinDlg", eFacility::AddTianXin},
                                                       {"ShowAddZhouYuXinDlg", eFacility::AddZhouYu},
                                                       {"ShowAddPangTongDlg", eFacility::AddPangTong},
                                                       {"OpenDailyChest", eFacility::DailyChest}};
    for (const auto& [action, facility] : cases) {
        // Cleared for each action, so the match proves one request and no more, and for the right
        // dialog.
        asked.clear();
        talk().Send(action);
        EXPECT_THAT(asked, ElementsAre(facility)) << action;
    }
    // The diamond shop and the pedlar open with the pop sound, the night-crystal exchange without one.
    std::vector<std::string>& sounds = Sounds();
    // The first entry names std::pair so that the braced entries after it take the same type.
    for (const auto& [action, pops] : {std::pair{"OpenDiamondShop", true},
                                       {"OpenYeShuiJingDuiHuan", false},
                                       {"OpenMistShopEI", true},
                                       {"OpenZhaoMuDlg", true}}) {
        sounds.clear();
        talk().Send(action);
        Step();
        EXPECT_EQ(std::ranges::count(sounds, "PopWindow"), pops ? 1 : 0) << action;
    }
    // The arena's way in closes the soul-refining dialog before the warden speaks.
    int closed = 0;
    talk()._lianhun_close_asked.Connect(*this, [&closed] { ++closed; });
    SetTeam({0}, 60);
    talk().Send("OnClickGoToLianHunJJ");
    EXPECT_EQ(closed, 1);
    EXPECT_THAT(ReadTalk(), ElementsAreArray(Lines("goto_lianhun")));
    ASSERT_TRUE(RunUntil([] { return map()._cur_map_index == "90_0"; }));
}

// The elder's first gift: three life potions and three mana potions.
TEST_F(SpecialModesTest, TheFirstGiftIsThreePotionsOfEachKind) {
    SetTeam({0}, 1);
    data().InitGotoMap();
    RunFor(3);
    MaterialBag& bag = *MaterialBag::Instance();
    const auto held = [&bag] {
        return std::pair(bag.GetItemCount(eEquipMatItemType::Other_ShengMingYaoShui),
                         bag.GetItemCount(eEquipMatItemType::Other_FaLiYaoShui));
    };
    // The bag may already hold potions, so the gift is measured as a difference: 2 held before
    // would have to become 5.
    const auto before = held();
    talk().Send("DropFirstItem");
    // Gives the drops time to appear on the map; gathering at once could find nothing to pick up.
    RunFor(0.6f);
    map().GatherDrops();
    EXPECT_EQ(held(), std::pair(before.first + 3, before.second + 3));
}

}  // namespace
