/*
 * Tests the practice dummies and the challenge by driving their dialogs directly and reading the
 * result from the game's shared singletons. A dummy's index, count and boss flag go from the
 * dialog to TalkManager, which builds an enemy group that BattleControl then fights. Challenge
 * results arrive through the Check methods, are kept as records in data(), and are compared with
 * target lists to light stars and to open reward claims. Tests that depend on stored records write
 * the store first, then call Restart and ShowUp, because the records are read at start.
 */
#include <gmock/gmock.h>

#include "combat/battle_control.h"
#include "core/widgets/button_state.h"
#include "platform/store/store.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "story/mu_zhuang_dlg.h"
#include "story/talk_manager.h"
#include "support/battle_setup.h"
#include "support/game_test.h"
#include "world/map/map_control.h"

namespace {

using testing::ElementsAre;

// Lit compares colours for exact equality, so these must match the star colours used by the reward
// rows to the digit.
constexpr Color kOrange{0.9f, 0.5f, 0.12f}, kGrey{0.65f, 0.65f, 0.65f};

// The accessors ask Instance() on every call and keep no reference, so they can be used on both
// sides of a Restart.
class TrainingGroundTest : public GameTest {
protected:
    static MuZhuangDlg& dummies() { return *MuZhuangDlg::Instance(); }
    static MuZhuangTZDlg& challenge() { return *MuZhuangTZDlg::Instance(); }
    static BattleControl& battle() { return *BattleControl::Instance(); }

    // Replaces the target lists with short ones, so that expected star and claim counts can be
    // worked out by hand. The assignment to the turn list runs first and takes the moved vector;
    // the single-hit list then copies it, so both hold the same targets.
    static void SetTargets(std::vector<int64_t> hits, std::vector<int> times) {
        challenge()._record_max_single_damage = challenge()._record_max_turn_damage = std::move(hits);
        challenge()._record_min_battle_time = std::move(times);
    }

    // Goes by colour alone and does not look at whether a star is active.
    static int Lit(const std::vector<Ref<Sprite>>& stars, Color lit) {
        return static_cast<int>(
            std::ranges::count_if(stars, [&](const Ref<Sprite>& star) { return star->color() == lit; }));
    }

    // Enters a challenge fight with a one-member team, which the Check methods need before they
    // store a record. It has to return void because ASSERT_TRUE leaves the function with a plain
    // return.
    void StartChallenge() {
        Play();
        SetTeam({0}, 10);
        challenge().OnClickBattle();
        RunFor(0.1f);
        ASSERT_TRUE(battle().GetMuZhuangTZ());
    }
};

TEST_F(TrainingGroundTest, TheDummiesOpenOnlyOnceTheFirstFightIsWon) {
    data()._game_progress = eGameProgress::FirstRun;
    TalkManager::Instance()->Send("ShowMuZhuang1");
    TalkManager::Instance()->Send("ShowMuZhuang3");
    // Both messages are refused with the same tip, one tip for each message sent.
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_muzhuang_invalid"), text::Get("tip_muzhuang_invalid")));
    EXPECT_FALSE(scene::Root().Find("muzhuang")->active() || scene::Root().Find("mztz")->active());

    data()._game_progress = eGameProgress::KillInitEnemy;
    TalkManager::Instance()->Send("ShowMuZhuang2");
    Step();
    // The message counts dummies from one and the dialog from zero, so ShowMuZhuang2 selects index
    // 1.
    EXPECT_EQ(dummies()._cur_index, 1);
    EXPECT_TRUE(scene::Root().Find("muzhuang")->active());
}

TEST_F(TrainingGroundTest, TheCountStaysBetweenOneAndSixAndEachDummyKeepsItsOwn) {
    dummies().ShowUp(0);
    EXPECT_EQ(dummies()._enemy_count, 6);
    EXPECT_TRUE(dummies()._is_boss);
    dummies().OnClickPlus();
    EXPECT_EQ(data().GetMuZhuangEnemyCount(0), 6);
    // Five clicks take the count from 6 to 1; the other two show that it stops there.
    for (int i = 0; i < 7; ++i) dummies().OnClickMinus();
    EXPECT_EQ(dummies()._enemy_count, 1);
    EXPECT_EQ(data().GetMuZhuangEnemyCount(0), 1);
    dummies().OnClickIsBoss();
    EXPECT_FALSE(data().GetMuZhuangIsBoss(0));

    // The second dummy still has the defaults of six and boss, so the changes above were saved
    // under index 0 alone. Going back to dummy 0 then brings back its 1 and false.
    dummies().ShowUp(1);
    EXPECT_EQ(dummies()._enemy_count, 6);
    EXPECT_TRUE(dummies()._is_boss);
    dummies().ShowUp(0);
    EXPECT_EQ(dummies()._enemy_count, 1);
    EXPECT_FALSE(dummies()._is_boss);
}

TEST_F(TrainingGroundTest, CopiesOfADummyFillTheFormationFromTheBackMiddle) {
    Play();
    SetTeam({0}, 10);
    TalkManager& talk = *TalkManager::Instance();
    // An index without a dummy, above the range or below it, starts no battle.
    for (const int unknown : {7, -1}) {
        talk.EnterBattleMuZhuang(unknown, 3, true);
        RunFor(0.1f);
        EXPECT_FALSE(battle().InBattle()) << unknown;
    }

    talk.EnterBattleMuZhuang(0, 3, false);
    RunFor(0.1f);
    ASSERT_TRUE(battle().GetMuZhuang());
    const EnemyGroupDefine& group = *talk._muzhuang_battle_define[0];
    std::vector<int> slots;
    for (const EnemyDefine& dummy : group._enemys) slots.push_back(dummy._pos);
    // The order matters as well as the set: slot 4 is filled first, then its neighbours 3 and 5.
    // Six copies go on with 1, 0 and 2 in the same middle-first pattern.
    EXPECT_THAT(slots, ElementsAre(4, 3, 5));
    EXPECT_EQ(group._type, eEnemyGroupType::Normal);
    EXPECT_FALSE(group._cannot_escape);

    Restart();
    Play();
    SetTeam({0}, 10);
    // The manager is fetched anew here, since the reference talk was taken before the Restart.
    TalkManager::Instance()->EnterBattleMuZhuang(0, 6, true);
    RunFor(0.1f);
    ASSERT_TRUE(battle().GetMuZhuang());
    const EnemyGroupDefine& bosses = *TalkManager::Instance()->_muzhuang_battle_define[0];
    slots.clear();
    for (const EnemyDefine& dummy : bosses._enemys) slots.push_back(dummy._pos);
    EXPECT_THAT(slots, ElementsAre(4, 3, 5, 1, 0, 2));
    EXPECT_EQ(bosses._type, eEnemyGroupType::Boss);
}

// The comparison is strict both ways: damage of 100 against a target of 100 earns nothing and 101
// earns one star, while a time must drop from 9000 to 8999. Damage of 250 beats 100 and 200 but
// not 300, hence two.
TEST_F(TrainingGroundTest, StarsCountTheTargetsThatARecordBeats) {
    SetTargets({100, 200, 300}, {9000, 6000, 3000});
    const struct {
        int64_t damage;
        int time;
        int stars;
    } cases[] = {{0, 99'999'999, 0}, {100, 9000, 0}, {101, 8999, 1}, {250, 5000, 2}, {5000, 1, 3}};
    for (const auto& [damage, time, stars] : cases) {
        SCOPED_TRACE(damage);
        EXPECT_EQ(challenge().GetRecordMaxSingleDamage(damage), stars);
        EXPECT_EQ(challenge().GetRecordMaxTurnDamage(damage), stars);
        EXPECT_EQ(challenge().GetRecordMinBattleTime(time), stars);
    }
}

// The grey star on each row comes from the reward counter starting at one, not from a target
// reached, so no claim is open yet.
TEST_F(TrainingGroundTest, AFreshStoreShowsNoFastestWinAndOneGreyStarOnEachReward) {
    challenge().ShowUp();
    EXPECT_EQ(challenge()._records[2]->_record_text->text(), text::Get("ui_none"));
    EXPECT_EQ(Lit(challenge()._records[2]->_stars, kGrey), 0);
    for (const MuZhuangTZRewardItem* row : challenge()._rewards) {
        EXPECT_EQ(Lit(row->_stars, kGrey), 1);
        EXPECT_FALSE(row->IsRewardValid());
    }
    EXPECT_FALSE(challenge()._reward_tip->active());
}

TEST_F(TrainingGroundTest, RecordsOnlyImproveAndOnlyInTheChallenge) {
    // No challenge is running yet, so this hit is dropped and the record stays at zero.
    challenge().CheckMaxSingleDamage(500);
    EXPECT_EQ(data().GetMaxSingleDamage(), 0);

    StartChallenge();
    challenge().CheckMaxSingleDamage(500);
    challenge().CheckMaxSingleDamage(500);
    challenge().CheckMaxSingleDamage(400);
    EXPECT_EQ(data().GetMaxSingleDamage(), 500);
    challenge().CheckMaxSingleDamage(501);
    EXPECT_EQ(data().GetMaxSingleDamage(), 501);
    challenge().CheckMaxTurnDamage(900);
    EXPECT_EQ(data().GetMaxTurnDamage(), 900);
    // For time, lower is better: 4000 is stored and the slower 4500 leaves it alone.
    challenge().CheckMinBattleTime(4000);
    challenge().CheckMinBattleTime(4500);
    EXPECT_EQ(data().GetMinBattleTime(), 4000);
    EXPECT_EQ(challenge()._records[0]->_record_text->text(), "501");
}

TEST_F(TrainingGroundTest, EachTargetPaysOnceAStarAndTheSixthOnIsOrange) {
    SetTargets({10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, std::vector<int>(10, 100));
    StartChallenge();
    // A hit of 35 passes 10, 20 and 30. With the counter at one, the claims for 20 and 30 pay 100
    // diamonds each and the next target, 40, is out of reach, so the last two of the four clicks
    // do nothing.
    challenge().CheckMaxSingleDamage(35);
    MuZhuangTZRewardItem& hits = *challenge()._rewards[0];
    const int diamonds = data().GetDiamond();
    // The first target carries no reward: the counter starts at the second.
    for (int claim = 0; claim < 4; ++claim) hits.OnClickGetReward();
    EXPECT_EQ(data().GetDiamond(), diamonds + 200);
    EXPECT_EQ(data().GetMaxSingleDamageRewardStar(), 3);
    EXPECT_FALSE(hits.IsRewardValid());

    challenge().CheckMaxSingleDamage(1000);
    EXPECT_TRUE(challenge()._reward_tip->active());
    // Four claims move the counter from 3 to 7, which shows as two orange stars.
    for (int claim = 0; claim < 4; ++claim) hits.OnClickGetReward();
    EXPECT_EQ(data().GetMaxSingleDamageRewardStar(), 7);
    EXPECT_EQ(Lit(hits._stars, kOrange), 2);
    // Three clicks reach the end of the ten targets and two are ignored. Nine claims in all make
    // 900 diamonds.
    for (int claim = 0; claim < 5; ++claim) hits.OnClickGetReward();
    EXPECT_EQ(data().GetMaxSingleDamageRewardStar(), 10);
    EXPECT_EQ(data().GetDiamond(), diamonds + 900);
    EXPECT_TRUE(hits._all_got->active());
    EXPECT_FALSE(hits._get_reward_btn->object().active());
}

// The stored records, read at start: the fastest win in hundredths of a second and a reward's target in the other word
// for seconds; a time that equals the target meets it; damage is grouped by threes.
TEST_F(TrainingGroundTest, TheRecordsReadInHundredthsAndGroupedDigits) {
    store::Set("max_sd", int64_t{1234567});
    store::Set("min_bt", int64_t{2000});
    Restart();
    SetTargets({100, 200}, {3000, 2000});
    challenge().ShowUp();
    EXPECT_EQ(challenge()._records[0]->_record_text->text(), "1 234 567");
    EXPECT_EQ(challenge()._records[2]->_record_text->text(), "20.00" + text::Get("ui_second_cn"));
    MuZhuangTZRewardItem& fastest = *challenge()._rewards[2];
    EXPECT_EQ(fastest._target_score_lb->text(), "20.00" + text::Get("ui_seconds") + text::Get("ui_already_reach"));
    // The counter of one points at the second target, 2000, which the record equals. A claim
    // accepts equality here, unlike the star count of GetRecordMinBattleTime. Claiming it raises
    // the counter to 2, the length of the list, so the row shows as finished.
    EXPECT_TRUE(fastest.IsRewardValid());
    fastest.OnClickGetReward();
    EXPECT_EQ(data().GetMinBattleTimeRewardStar(), 2);
    EXPECT_TRUE(fastest._all_got->active());
    EXPECT_FALSE(fastest._get_reward_btn->object().active());

    store::Set("min_bt", int64_t{1234});
    Restart();
    challenge().ShowUp();
    EXPECT_EQ(challenge()._records[2]->_record_text->text(), "12.34" + text::Get("ui_second_cn"));
}

// A reward row lights one star for each claim counted, the first five grey, the next five orange in their place; the
// counter starts at one, so the seventh claim leaves it at eight.
TEST_F(TrainingGroundTest, ARewardRowLightsItsCounterInGreyThenOrange) {
    SetTargets({10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, std::vector<int>(10, 100));
    struct Case {
        int counter, grey, orange;
    };
    for (const auto [counter, grey, orange] : {Case{1, 1, 0}, {5, 5, 0}, {6, 0, 1}, {7, 0, 2}, {8, 0, 3}, {10, 0, 5}}) {
        DataControl::SetMaxSingleDamageRewardStar(counter);
        MuZhuangTZRewardItem& hits = *challenge()._rewards[0];
        // The counter was set directly in the data, so the row has to be refreshed before its
        // stars are read.
        hits.Refresh();
        EXPECT_EQ(Lit(hits._stars, kGrey), grey) << counter;
        EXPECT_EQ(Lit(hits._stars, kOrange), orange) << counter;
    }
}

// The fastest win reads "none" only above a million hundredths; at a million it is a time.
TEST_F(TrainingGroundTest, AFastestWinOfAMillionHundredthsIsStillATime) {
    store::Set("min_bt", int64_t{MuZhuangTZDlg::kNoBattleTime});
    Restart();
    challenge().ShowUp();
    EXPECT_EQ(challenge()._records[2]->_record_text->text(), "10000.00" + text::Get("ui_second_cn"));
    store::Set("min_bt", int64_t{MuZhuangTZDlg::kNoBattleTime + 1});
    Restart();
    challenge().ShowUp();
    EXPECT_EQ(challenge()._records[2]->_record_text->text(), text::Get("ui_none"));
}

// The dialog's button fights what it shows: the chosen dummy, as many as counted, a boss group or not.
TEST_F(TrainingGroundTest, TheBattleButtonFightsTheChosenDummyCountAndKind) {
    Play();
    SetTeam({0}, 10);
    dummies().ShowUp(1);
    RunFor(0.5f);
    dummies().OnClickMinus();
    dummies().OnClickMinus();
    dummies().OnClickIsBoss();
    dummies().OnClickBattle();
    RunFor(0.1f);
    EXPECT_FALSE(scene::Root().Find("muzhuang")->active());
    ASSERT_TRUE(battle().GetMuZhuang());
    const EnemyGroupDefine& group = *TalkManager::Instance()->_muzhuang_battle_define.at(1);
    // Two clicks on minus take the default six down to four, and the boss switch turns the default
    // boss group into a normal one.
    EXPECT_EQ(group._enemys.size(), 4u);
    EXPECT_EQ(group._type, eEnemyGroupType::Normal);
    for (const EnemyDefine& dummy : group._enemys)
        EXPECT_EQ(dummy._enemy_obj, TalkManager::Instance()->_muzhuang_enemy_define.at(1)._enemy_obj);
    // Compares addresses: the map's current enemy must be the very group held by TalkManager, not
    // an equal copy.
    EXPECT_EQ(MapControl::Instance()->GetCurrentEnemy(), &group);
}

// Only the two dummies have a dialog: any other asks for nothing but the sound.
TEST_F(TrainingGroundTest, AnUnknownDummyOpensNothing) {
    dummies().ShowUp(1);
    RunFor(0.5f);
    dummies().OnClickClose();
    // Drops the sounds made by opening and closing dummy 1, since ElementsAre accepts exactly one
    // entry.
    Sounds().clear();
    dummies().ShowUp(2);
    RunFor(0.5f);
    EXPECT_THAT(Sounds(), ElementsAre("PopWindow"));
    EXPECT_EQ(dummies()._cur_index, 1);
    EXPECT_FALSE(scene::Root().Find("muzhuang")->active());
    EXPECT_FALSE(TalkManager::Instance()->IsShowingUI());
}

}  // namespace
