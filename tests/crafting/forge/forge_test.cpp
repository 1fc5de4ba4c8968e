/*
 * Plays the forge dialog as a player would and checks bar progress, odds, material counts, forged
 * pieces, experience and stored settings. The usual path is to write the stored forge level or
 * experience, call Restart(), Give() units, Open() the dialog, choose a tab, tap tiles, forge,
 * then read the dialog and both bags. Placed units stay counted in the material bag until a
 * forging succeeds, so a tile and the bag can show different numbers. Units given while the dialog
 * is open are followed by SetupMat(), and loops remove the piece they made so that the next round
 * again expects exactly one. Random results are held steady by a fixed seed or by queueing the
 * coming draws.
 */
#include <gmock/gmock.h>

#include <regex>

#include "core/sound_manager.h"
#include "core/widgets/button_state.h"
#include "crafting/forge/forge_dlg.h"
#include "items/equipment/equipment_generator.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "platform/base/random.h"
#include "platform/store/store.h"
#include "platform/text/text.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/progress_bar.h"
#include "story/talk_manager.h"
#include "support/draws.h"
#include "support/game_test.h"
#include "support/taps.h"
#include "ui/inventory/tiles/bag_item_control.h"
#include "ui/theme/parts.h"
#include "units/char_control.h"

namespace {

using enum eEquipMatItemType;
using testing::ElementsAre;

struct Forge : GameTest {
    Forge() {
        // Each sound asked for is appended in order. Tests that check the sound of one action
        // clear the list just before it, since opening and tapping may have added their own.
        SoundManager::SoundAsked().Connect(*this, [this](const std::string& sound) { _sounds.push_back(sound); });
    }
    // The singletons are looked up at each call rather than kept, because many tests call
    // Restart() halfway through.
    static ForgeDlg& forge() { return *ForgeDlg::Instance(); }
    static MaterialBag& materials() { return *MaterialBag::Instance(); }
    static EquipmentBag& bag() { return *EquipmentBag::Instance(); }
    static auto Pieces() { return bag().GetEquipmentOverQuality(0, false); }

    // The ASSERT here returns from Give() alone: a failed add marks the test as failed, but its
    // body runs on.
    static void Give(eEquipMatItemType type, int count, int star = 0) {
        ASSERT_TRUE(materials().AddItem(EquipMatItem::GenerateEquipMatByType(type, count, star), false));
    }
    // Enters by the same signal the town's facilities use; Step() then lets the game act on it
    // before the test looks at the dialog.
    void Open() {
        TalkManager::Instance()->_facility_asked.Emit(eFacility::Forge);
        Step();
    }
    void Tab(int index) {
        forge().tabs().at(index)->OnClicked();
        Step();
    }
    // Taps the material tile at `index` of the list, as the player would.
    void TapTile(int index, int times = 1) {
        for (int i = 0; i < times; ++i) forge().tiles().at(index)->OnClickItem();
        Step();
    }
    // Counts filled slots, not kinds: a slot holds one unit, so eight taps on one stack give 8.
    int Placed() const {
        return static_cast<int>(
            std::ranges::count_if(forge().slots(), [](const auto& slot) { return !slot->IsEmpty(); }));
    }
    // Demands exactly this one tip. Taking the tips also empties them, so tests call TakeTips()
    // first when earlier steps may have left some.
    void ExpectTip(const char* key) { EXPECT_THAT(TakeTips(), ElementsAre(text::Get(key))); }
    // Whether a visible label reads the text, its colour tags aside.
    static bool Reads(const std::string& words) {
        // The tags are cut from the expected words, so " [ffcf32](" is looked up as " (". The
        // whole label must match, and any count above zero turns into true.
        return std::ranges::count(probe::VisibleTexts(), std::regex_replace(words, std::regex(R"(\[[^\]]*\])"), ""));
    }

    std::vector<std::string> _sounds;
};

// Index into tabs(). Tabs 0 and 1 share a class of materials while this one has another, so moving
// to it empties the slots.
constexpr int kAncientTab = 3;

// Entry i of a row is the chance in percent of quality i, and each row adds up to 100. The last
// row shows that sums above 500 keep the odds of 500.
TEST_F(Forge, TheOddsFollowTheQualitySum) {
    const std::pair<int, std::array<int, 5>> cases[] = {
        {0, {100, 0, 0, 0, 0}},   {50, {50, 50, 0, 0, 0}},   {100, {0, 100, 0, 0, 0}},  {150, {0, 82, 17, 1, 0}},
        {200, {0, 61, 35, 3, 1}}, {250, {0, 34, 52, 12, 2}}, {280, {0, 15, 63, 18, 4}}, {300, {0, 4, 70, 22, 4}},
        {350, {0, 0, 62, 30, 8}}, {400, {0, 0, 47, 40, 13}}, {450, {0, 0, 35, 49, 16}}, {500, {0, 0, 20, 59, 21}},
        {900, {0, 0, 20, 59, 21}}};
    for (const auto& [sum, odds] : cases) EXPECT_EQ(ForgeOdds::Of(sum).q, odds) << sum;
}

TEST_F(Forge, EachLevelNeedsMoreExperience) {
    // Indexed by the current level: 5 points lead from level 0 to 1, and 135 is the mark at level
    // 11, which other tests here treat as the highest.
    const int needed[] = {5, 10, 15, 20, 25, 30, 52, 60, 67, 75, 123, 135, 145};
    for (int level = 0; level < std::ssize(needed); ++level)
        EXPECT_EQ(ForgeDlg::GetForgeLevelUpExp(level), needed[level]) << level;
}

TEST_F(Forge, AncientShardsNeedAllEightSlotsAndAlwaysMakeAnAncientPieceOfLevelFifteen) {
    Give(YuanGuSuiPian, 8);
    Open();
    Tab(kAncientTab);
    ASSERT_EQ(forge().tiles().size(), 1u);
    // A shard is worth 13, so seven give 91 of 100. The eighth makes 104, which is held at 100.
    TapTile(0, 7);
    EXPECT_EQ(forge().progress(), 91);
    forge().OnClickForge();
    ExpectTip("tip_no_full_progress");
    // The refused forging leaves the bag at 8, although seven of those units sit in slots.
    EXPECT_EQ(materials().GetItemCount(YuanGuSuiPian), 8);

    TapTile(0);
    EXPECT_EQ(forge().progress(), 100);
    // The tile shows what is still free to place, so it reads 0 while the bag still owns all
    // eight.
    EXPECT_EQ(forge().tiles().at(0)->GetItemCount(), 0);
    // Drops the sounds of opening and tapping, so that what follows belongs to the forging.
    _sounds.clear();
    forge().OnClickForge();
    Step();
    ASSERT_EQ(Pieces().size(), 1u);
    const EquipmentData& made = Pieces().front()->_data;
    EXPECT_GE(made._quality, 4);
    EXPECT_GE(made._yuangu, 1);
    // The team is far below, and yet.
    EXPECT_GE(made._level, 15);
    EXPECT_EQ(materials().GetItemCount(YuanGuSuiPian), 0);
    EXPECT_THAT(_sounds, testing::Contains("DropEquipEpic"));
    EXPECT_TRUE(Shown("equipment_popup"));
    EXPECT_EQ(Placed(), 0);
}

// A tile's count is the bag's count less the placed units: 20 less 8 is 12, and taking one unit
// out of a slot makes it 13.
TEST_F(Forge, SlotsHoldEightUnitsAndGiveThemBackToTheirTile) {
    Give(ShouGu, 20);
    Give(ShouGu, 5, 2);
    Open();
    ASSERT_EQ(forge().tiles().size(), 2u);
    TapTile(0, 8);
    EXPECT_EQ(Placed(), 8);
    // Clears what the first eight taps may have said, as ExpectTip() accepts a single tip.
    TakeTips();
    TapTile(1);
    ExpectTip("tip_mat_max");
    EXPECT_EQ(forge().tiles().at(1)->GetItemCount(), 5);

    forge().slots().at(3)->OnRemoveMat();
    EXPECT_EQ(Placed(), 7);
    EXPECT_EQ(forge().tiles().at(0)->GetItemCount(), 13);
    // A tab of the same class keeps them, one of the other class empties them.
    Tab(1);
    EXPECT_EQ(Placed(), 7);
    Tab(kAncientTab);
    EXPECT_EQ(Placed(), 0);
    Tab(0);
    EXPECT_EQ(forge().tiles().at(0)->GetItemCount(), 20);
    // The count covers both stars, 20 and 5. Placing, removing and changing tabs spent none of
    // them.
    EXPECT_EQ(materials().GetItemCount(ShouGu), 25);
}

TEST_F(Forge, RefusalsAndClosingSpendNothing) {
    Give(ShouGu, 20);
    Open();
    TapTile(0, 4);
    // Four units at 15 each reach exactly the 60 needed at level 0, so the refusals below cannot
    // come from a bar that is not full.
    ASSERT_EQ(forge().progress(), 60);
    forge().OnClickClose();
    Open();
    EXPECT_EQ(Placed(), 0);
    EXPECT_EQ(forge().tiles().at(0)->GetItemCount(), 20);

    TapTile(0, 4);
    // Swords are added until the bag itself reports that it is full, so the test does not depend
    // on its size.
    while (!bag().IsFull())
        bag().AddItem(EquipmentGenerator::GenerateEquipment(5, 0, 0, eEquipmentType::Weapon_Sword, -1, 0, 0, 0, 0),
                      false);
    const size_t owned = Pieces().size();
    TakeTips();
    forge().OnClickForge();
    ExpectTip("tip_max_bag");
    EXPECT_EQ(Placed(), 4);
    EXPECT_EQ(materials().GetItemCount(ShouGu), 20);
    EXPECT_EQ(Pieces().size(), owned);
    EXPECT_EQ(forge().forge_exp(), 0);

    // Units that have left the bag meanwhile cannot be forged.
    materials().RemoveItem(ShouGu, 18);
    // Makes room for one piece. Otherwise the full bag could still be the reason for the refusal,
    // and the check for missing units would go untested.
    bag().RemoveItem(*Pieces().front());
    forge().OnClickForge();
    ExpectTip("tip_forge_mat_gone");
    EXPECT_EQ(materials().GetItemCount(ShouGu), 2);
    EXPECT_EQ(Pieces().size(), owned - 1);
}

// From level 0 with 4 points, an ancient piece passes the 5 needed: the level becomes 1 and the
// surplus is dropped, not carried over. At level 11 with 134 points the experience stops at 135
// and the level stays.
TEST_F(Forge, ExperienceRaisesTheLevelAndIsHeldAtTheHighest) {
    for (const auto& [level, exp, new_level, new_exp] : {std::array{0, 4, 1, 0}, std::array{11, 134, 11, 135}}) {
        DataControl::SetForgeLv(level);
        DataControl::SetForgeExp(exp);
        Restart();
        Give(YuanGuSuiPian, 8);
        Open();
        Tab(kAncientTab);
        TapTile(0, 8);
        forge().OnClickForge();
        // The second restart makes the checks read what was stored, not what the dialog still held
        // in memory.
        Restart();
        EXPECT_EQ(forge().forge_lv(), new_level) << level;
        EXPECT_EQ(forge().forge_exp(), new_exp) << level;
        // Empties the bag of pieces so that the next case starts without the one just made.
        for (const auto& piece : Pieces()) bag().RemoveItem(*piece);
    }
}

TEST_F(Forge, TheBarReadsProgressOfFullAndTheFullBarIsCapped) {
    // Both stacks are given before opening, but each shows on its own tab: the shards on the
    // ancient one, the others on tab 0.
    Give(YuanGuSuiPian, 8);
    Give(HeiYaoShi, 8);
    Open();
    Tab(kAncientTab);
    TapTile(0, 7);
    EXPECT_TRUE(Reads(text::Get("ui_forge_progress") + " :91/100"));
    EXPECT_TRUE(Reads(text::Get("ui_forge_yuangu_quality")));
    TapTile(0);
    EXPECT_TRUE(Reads(text::Get("ui_forge_progress") + " :100/100"));
    // Eight of the highest tier make 440 of a bar of 60.
    Tab(0);
    TapTile(0, 8);
    EXPECT_TRUE(Reads(text::Get("ui_forge_progress") + " :60/60"));
}

// The band goes by the highest hero of all, the forged level by the highest of the team; a plain piece rings "Forge".
TEST_F(Forge, ALevelGainedShowsInTheTitleAndTheBandNamesTheHighestHero) {
    // One point short of the 5 that level 0 needs, so the single point of a plain piece is enough
    // to raise the level.
    DataControl::SetForgeExp(4);
    Restart();
    // Team members get 7 and the others 12, so the 12 expected in the band text can come only from
    // a hero outside the team.
    for (const auto& hero : data()._heros) hero->_charState._level = hero->GetTeamPos() != -1 ? 7 : 12;
    Give(ShouGu, 4);
    Open();
    EXPECT_TRUE(Reads(text::Format("ui_forge_lv_info", 1, 5, 12)));
    // Four of star 0 are a quality sum of 100: a piece of quality 1, worth one point.
    TapTile(0, 4);
    _sounds.clear();
    forge().OnClickForge();
    Step();
    EXPECT_THAT(_sounds, testing::Contains("Forge"));
    EXPECT_THAT(_sounds, testing::Not(testing::Contains("DropEquipEpic")));
    EXPECT_EQ(DataControl::GetForgeLv(), 1);
    EXPECT_EQ(DataControl::GetForgeExp(), 0);
    // The title counts from one: stored level 1 reads as 2.
    EXPECT_TRUE(Reads(text::Get("ui_tiejiangpu") + " [ffcf32](" + text::Get("ui_level") + "2)"));
    // One level moves the band by five, from 1 to 5 up to 6 to 10.
    EXPECT_TRUE(Reads(text::Format("ui_forge_lv_info", 6, 10, 12)));
}

// The cases fit a hammer worth a fifth of the level's need. Level 1 needs 10, so a hammer is 2
// points: 3 points fill one and half of the next, while 6 fill three exactly and leave the fourth
// at 0%. Level 2 needs 15, so 7 points fill two hammers of 3 and a third of the next.
TEST_F(Forge, TheFirstHammerNotFullShowsItsShare) {
    const struct {
        int level, exp;
        const char* shown;  // none when every hammer is full
    } cases[] = {{1, 3, "50%"}, {2, 7, "33.3%"}, {0, 0, "0%"}, {1, 6, "0%"}, {11, 135, nullptr}};
    for (const auto& [level, exp, shown] : cases) {
        DataControl::SetForgeLv(level);
        DataControl::SetForgeExp(exp);
        Restart();
        Open();
        std::vector<std::string> shares, expected;
        if (shown) expected.emplace_back(shown);
        // Collects every visible label made of just a number and a percent sign. Comparing whole
        // lists also catches a second share shown by mistake, or one shown at the highest level.
        for (const auto& words : probe::VisibleTexts()) {
            if (std::regex_match(words, std::regex(R"([0-9.]+%)"))) shares.push_back(words);
        }
        EXPECT_EQ(shares, expected) << level << " " << exp;
    }
}

TEST_F(Forge, QualitiesComeAtTheShownOddsAndLevelsInTheBand) {
    // The fixed seed makes the 600 draws repeatable, so the tolerances below do not fail by chance
    // from run to run.
    Random::Shared().Seed(11);
    Open();
    // With the stop on, filling would end at a full bar, short of the eight units that the odds
    // checked below rest on.
    ASSERT_FALSE(forge().auto_add_low());
    // Six places for qualities 0 to 5; at() throws if a piece has any other quality.
    std::array<int, 6> made{};
    constexpr int kForgings = 600;
    for (int i = 0; i < kForgings; ++i) {
        // The highest tier fills the bar at every forge level.
        if (materials().GetItemCount(YuYanShi) < 8) {
            Give(YuYanShi, 900);
            // The dialog is already open, so its tiles have to be set up again after units are
            // added to the bag.
            forge().SetupMat();
        }
        forge().OnClickAutoAddMat();
        ASSERT_EQ(Placed(), 8);
        // Eight of star 0 give a quality sum of 200.
        ASSERT_EQ(forge().odds().q, (std::array{0, 61, 35, 3, 1}));
        forge().OnClickForge();
        ASSERT_EQ(Pieces().size(), 1u) << testing::PrintToString(TakeTips());
        const auto piece = Pieces().back();
        ++made.at(piece->_data._quality);
        EXPECT_GE(piece->_data._level, 1);
        // The maximum is read anew each time, because the experience from these forgings raises
        // the level as the loop runs.
        EXPECT_LE(piece->_data._level, forge().GetForgeLvMax());
        bag().RemoveItem(*piece);
    }
    EXPECT_EQ(made[0], 0);
    // The expected counts are 366, 210 and 24. Each tolerance is a little over three standard
    // deviations of such a count.
    EXPECT_NEAR(made[1], 0.61 * kForgings, 40);
    EXPECT_NEAR(made[2], 0.35 * kForgings, 40);
    // The last entry of the odds covers qualities 4 and 5 together, so the rare ones are checked
    // as one sum: 3 and 1 in 100.
    EXPECT_NEAR(made[3] + made[4] + made[5], 0.04 * kForgings, 15);
}

TEST_F(Forge, AutoFillStopsWhenTheBarIsFullOnlyIfAsked) {
    Give(ShouGu, 3);
    Give(ShouGu, 10, 1);
    Open();
    forge().OnChangeAutoAdd();
    forge().OnClickAutoAddMat();
    // The lowest first: three of star 0 (45) and one of star 1 (65) fill the 60.
    EXPECT_EQ(Placed(), 4);
    EXPECT_EQ(forge().tiles().at(0)->GetItemCount(), 0);
    // Turns the stop off. A full bar no longer ends the filling, so of the 13 units owned eight
    // are placed, as many as there are slots.
    forge().OnChangeAutoAdd();
    forge().OnClickAutoAddMat();
    EXPECT_EQ(Placed(), 8);
    // Turned on again before the restart, so that the last check can tell a stored choice from the
    // default.
    forge().OnChangeAutoAdd();
    Restart();
    EXPECT_TRUE(forge().auto_add_low());
}

TEST_F(Forge, AutoFillWithNothingToFillWithSaysSo) {
    Open();
    TakeTips();
    forge().OnClickAutoAddMat();
    EXPECT_EQ(Placed(), 0);
    // Compares the whole list, so the tip has to come exactly once.
    EXPECT_EQ(TakeTips(), std::vector{text::Get("tip_forge_nothing_to_fill")});
    Give(ShouGu, 1);
    forge().SetupMat();
    forge().OnClickAutoAddMat();
    EXPECT_EQ(Placed(), 1);
    EXPECT_THAT(TakeTips(), testing::IsEmpty()) << "one unit was placed";
}

// The bar's length grows with the forge level for the base materials; it is lit, and forging allowed, only when full.
TEST_F(Forge, TheBarsLengthFollowsTheLevelAndItIsLitOnlyWhenFull) {
    // Both helpers look the widgets up at each call, so nothing found before a tab change or a
    // restart is used after it.
    const auto bar = [] { return Shown("forge")->GetAllBelow<ProgressBar>(); };
    const auto can_forge = [] { return Shown("forge")->Find("forge_do")->Get<ButtonState>()->available(); };
    for (const auto& [level, full] : {std::pair{0, 60}, std::pair{11, 170}}) {
        DataControl::SetForgeLv(level);
        Restart();
        Give(YuanGuSuiPian, 8);
        Open();
        EXPECT_EQ(forge().GetForgeMax(), full) << level;
        ASSERT_EQ(bar().size(), 1u);
        EXPECT_EQ(bar()[0]->color(), Color(0.75f, 0.75f, 0.75f));
        EXPECT_FALSE(can_forge());
        Tab(kAncientTab);
        // The ancient bar is 100 long at both levels; only the bar of the base materials went from
        // 60 to 170.
        EXPECT_EQ(forge().GetForgeMax(), 100) << level;
        TapTile(0, 7);
        EXPECT_EQ(bar()[0]->color(), Color(0.75f, 0.75f, 0.75f));
        EXPECT_FALSE(can_forge());
        TapTile(0);
        EXPECT_EQ(bar()[0]->color(), Color(1, 0.5f, 0));
        EXPECT_TRUE(can_forge());
    }
    // One past the thirteen levels listed in EachLevelNeedsMoreExperience.
    EXPECT_EQ(ForgeDlg::GetForgeLevelUpExp(13), 314);
}

// Eight of star 0 give a quality sum of 200: odds of 0/61/35/3/1, so a draw of 0 is quality 4, 1 to 3 quality 3,
// 4 to 38 quality 2 and the rest quality 1. The piece's level is the band's (11 to 15), held down to the team's
// highest; at level 10 a piece may still be of quality 4.
TEST_F(Forge, ExperienceGrowsByTheQualityForgedAndTheLevelStopsAtTheTeamsHighest) {
    DataControl::SetForgeLv(2);
    Restart();
    for (const auto& hero : data()._heros) hero->_charState._level = hero->GetTeamPos() != -1 ? 10 : 30;
    Open();
    // The experience adds up over the cases: 3 for quality 4, then 2, 2 and 1 more make 8. That is
    // under the 15 needed at level 2, so the level stays and the band with it.
    const struct { int draw, quality, exp; } cases[] = {{0, 4, 3}, {2, 3, 5}, {10, 2, 7}, {50, 1, 8}};
    for (const auto& [draw, quality, exp] : cases) {
        SCOPED_TRACE(draw);
        Give(YuYanShi, 8);
        forge().SetupMat();
        forge().OnClickAutoAddMat();
        ASSERT_EQ(forge().odds().q, (std::array{0, 61, 35, 3, 1}));
        std::vector<draws::Draw> coming{draws::Int(draw, 0, 100)};
        // A draw in the top share takes a second, fractional one that decides between quality 4
        // and 5, so it must be queued as well; the other draws take none.
        if (draw == 0) coming.push_back(draws::Float(0.5f));
        ASSERT_TRUE(draws::Next(coming));
        forge().OnClickForge();
        ASSERT_EQ(Pieces().size(), 1u);
        EXPECT_EQ(Pieces().front()->_data._quality, quality);
        EXPECT_EQ(Pieces().front()->_data._level, 10);
        EXPECT_EQ(forge().forge_exp(), exp);
        EXPECT_EQ(DataControl::GetForgeExp(), exp);
        // All eight were spent, so the next round's Give() starts again from an empty stack.
        EXPECT_EQ(materials().GetItemCount(YuYanShi), 0);
        bag().RemoveItem(*Pieces().front());
    }
    EXPECT_EQ(forge().forge_lv(), 2);
}

// The bar's words and the button at the edge of full, for one stack tapped a number of times.
TEST_F(Forge, TheButtonIsLitExactlyWhenTheUnitsReachTheBarsLength) {
    const struct {
        int level;
        eEquipMatItemType type;
        int star, units;
        const char* shown;
        // One HeiYaoShi of star 0 is worth 55, so three give 165 and miss 170 by 5, while four
        // make 220 and are held at 170. One of star 2 fills the 60 alone, and four ShouGu at 15
        // meet it exactly.
        bool lit;
    } cases[] = {{0, ShouGu, 0, 3, " :45/60", false},
                 {0, ShouGu, 0, 4, " :60/60", true},
                 {0, HeiYaoShi, 2, 1, " :60/60", true},
                 {11, HeiYaoShi, 0, 3, " :165/170", false},
                 {11, HeiYaoShi, 0, 4, " :170/170", true}};
    for (const auto& [level, type, star, units, shown, lit] : cases) {
        SCOPED_TRACE(testing::Message() << level << " " << EnumName(type) << " x" << units);
        DataControl::SetForgeLv(level);
        Restart();
        Give(type, 8, star);
        Open();
        TapTile(0, units);
        EXPECT_TRUE(Reads(text::Get("ui_forge_progress") + shown));
        EXPECT_EQ(Shown("forge")->Find("forge_do")->Get<ButtonState>()->available(), lit);
        EXPECT_EQ(Shown("forge")->GetAllBelow<ProgressBar>().at(0)->color(),
                  lit ? Color(1, 0.5f, 0) : Color(0.75f, 0.75f, 0.75f));
        // Nothing is forged here, so the units are taken away by hand; otherwise they would still
        // be there in the next case.
        materials().RemoveItem(type, 8);
    }
}

// Removing the unit in slot 0 leaves a gap and slot 1 keeps its own. The second tap on the gap
// must not give back another unit: the tile stays at 2 and the bar at 15. The next unit then goes
// into slot 0, not slot 2.
TEST_F(Forge, AnEmptySlotIgnoresATapAndTheNextUnitFillsTheFirstGap) {
    Give(ShouGu, 3);
    Open();
    TapTile(0, 2);
    forge().slots().at(0)->OnRemoveMat();
    for (int tap = 0; tap < 2; ++tap) {
        EXPECT_TRUE(forge().slots().at(0)->IsEmpty());
        EXPECT_EQ(forge().tiles().at(0)->GetItemCount(), 2) << tap;
        EXPECT_EQ(forge().progress(), 15) << tap;
        forge().slots().at(0)->OnRemoveMat();
    }
    EXPECT_EQ(materials().GetItemCount(ShouGu), 3);
    TapTile(0);
    EXPECT_FALSE(forge().slots().at(0)->IsEmpty());
    EXPECT_TRUE(forge().slots().at(2)->IsEmpty());
}

TEST_F(Forge, ForgingSpendsOnlyThePlacedUnitsAndTheListShowsWhatIsLeft) {
    Give(ShouGu, 5);
    Give(ShouPi, 3);
    Open();
    TapTile(0, 2);
    TapTile(1, 2);
    ASSERT_EQ(forge().progress(), 60);
    forge().OnClickForge();
    Step();
    // Two of each kind were placed, so 5 becomes 3 and 3 becomes 1, in the bag and on the tiles
    // alike.
    EXPECT_EQ(materials().GetItemCount(ShouGu), 3);
    EXPECT_EQ(materials().GetItemCount(ShouPi), 1);
    EXPECT_EQ(Pieces().size(), 1u);
    EXPECT_EQ(Placed(), 0);
    ASSERT_EQ(forge().tiles().size(), 2u);
    EXPECT_EQ(forge().tiles().at(0)->GetItemCount(), 3);
    EXPECT_EQ(forge().tiles().at(1)->GetItemCount(), 1);
    // Empty slots have a quality sum of 0, which puts the whole chance on quality 0.
    EXPECT_EQ(forge().odds().q, (std::array{100, 0, 0, 0, 0}));
    EXPECT_EQ(forge().progress(), 0);
}

// Four units of star 1 and four of star 0 give a quality sum of 280: odds of 0/15/63/18/4, so the draw falls in
// quality 4 below 4, 3 below 22, 2 below 85 and 1 above. The forge is at level 3 because only a piece of level 15
// or more may be of quality 5.
TEST_F(Forge, TheDrawPicksTheQualityFromTheShownOdds) {
    DataControl::SetForgeLv(3);
    Restart();
    for (const auto& hero : data()._heros) hero->_charState._level = 30;
    Open();
    const struct {
        int draw;
        float chance;
        int quality;
    } cases[] = {{3, 0.5f, 4}, {3, 0.05f, 5}, {4, 0, 3}, {21, 0, 3}, {22, 0, 2}, {84, 0, 2}, {85, 0, 1}, {99, 0, 1}};
    for (const auto& [draw, chance, quality] : cases) {
        SCOPED_TRACE(testing::Message() << draw << " " << chance);
        Give(ShouGu, 4, 1);
        Give(ShouGu, 4);
        forge().SetupMat();
        // Each round spends all eight units, so the list again holds just the two stacks, and four
        // of each make 280 whichever comes first.
        TapTile(0, 4);
        TapTile(1, 4);
        ASSERT_EQ(forge().odds().q, (std::array{0, 15, 63, 18, 4}));
        std::vector<draws::Draw> coming{draws::Int(draw, 0, 100)};
        if (draw < 4) coming.push_back(draws::Float(chance));
        ASSERT_TRUE(draws::Next(coming));
        forge().OnClickForge();
        ASSERT_EQ(Pieces().size(), 1u);
        EXPECT_EQ(Pieces().front()->_data._quality, quality);
        bag().RemoveItem(*Pieces().front());
    }
}

// Only a piece of the highest odds may come out ancient, and only from a forge at its highest level.
TEST_F(Forge, AncientPiecesComeOnlyFromTheHighestForgeLevel) {
    Random::Shared().Seed(5);
    for (const auto& hero : data()._heros) hero->_charState._level = 50;
    // Forges the given number of times at one forge level and returns how many pieces came out
    // ancient.
    const auto forge_at = [this](int level, int times) {
        int ancient = 0;
        for (int i = 0; i < times; ++i) {
            // Also true for the first round, which sets up and opens the dialog. Level 10 needs
            // 123 points, and even forty pieces of quality 4 at 3 points each make 120, so setting
            // the experience back in time keeps the level at 10.
            if (i % 40 == 0) {
                // Below the highest level forty forgings never raise it.
                DataControl::SetForgeLv(level);
                DataControl::SetForgeExp(0);
                Restart();
                for (const auto& hero : data()._heros) hero->_charState._level = 50;
                Open();
            }
            // Eight of star 2 are a quality sum above 500: 21 in 100 draws go to quality 4 or 5.
            Give(ShouGu, 8, 2);
            forge().SetupMat();
            TapTile(0, 8);
            forge().OnClickForge();
            // An ASSERT cannot stand in a function that returns a value, so the check is an EXPECT
            // and the next line leaves by hand before front() is called on an empty list.
            EXPECT_EQ(Pieces().size(), 1u);
            if (Pieces().empty()) return ancient;
            ancient += Pieces().front()->_data._yuangu >= 1;
            bag().RemoveItem(*Pieces().front());
        }
        return ancient;
    };
    EXPECT_EQ(forge_at(10, 400), 0);
    EXPECT_GT(forge_at(11, 400), 0);
}

// The lowest tier and star first, whatever the bag's order, until the bar is full.
TEST_F(Forge, AutoFillTakesTheLowestValuesFirstAcrossKinds) {
    Give(TieKuangShi, 1);
    Give(BuPi, 1);
    Give(ShouPi, 1);
    Give(ShouGu, 1);
    Open();
    forge().OnChangeAutoAdd();
    ASSERT_TRUE(forge().auto_add_low());
    forge().OnClickAutoAddMat();
    std::vector<eEquipMatItemType> placed;
    // Slots are read from first to last, so the check covers the order of filling as well as the
    // choice.
    for (const auto& slot : forge().slots()) {
        if (!slot->IsEmpty()) placed.push_back(slot->GetMat()->_type);
    }
    EXPECT_THAT(placed, ElementsAre(ShouGu, ShouPi, TieKuangShi));
    EXPECT_EQ(forge().progress(), 60);
}

// A tab of the same class keeps the units, and what is forged is of the tab chosen last.
TEST_F(Forge, APieceIsOfTheKindsOfTheTabChosenLast) {
    const auto& offhands = forge().tabs().at(1)->_types;
    // The type is drawn anew for each piece, so six rounds make it unlikely that a piece of the
    // wrong tab passes by luck.
    for (int i = 0; i < 6; ++i) {
        Give(ShouGu, 8);
        Open();
        Tab(0);
        TapTile(0, 8);
        Tab(1);
        ASSERT_EQ(Placed(), 8);
        forge().OnClickForge();
        ASSERT_EQ(Pieces().size(), 1u) << i;
        EXPECT_THAT(offhands, testing::Contains(Pieces().front()->_data._type));
        bag().RemoveItem(*Pieces().front());
        forge().OnClickClose();
    }
}

TEST_F(Forge, OnlyAStoredOneTurnsAutoFillsStopOn) {
    // The 2 shows that the stored number must be exactly 1, not merely something other than zero.
    // The 0 comes last so that the toggles below start from off.
    for (const auto& [stored, on] : {std::pair{1, true}, std::pair{2, false}, std::pair{0, false}}) {
        store::Set("forge_auto_low", stored);
        Restart();
        EXPECT_EQ(forge().auto_add_low(), on) << stored;
    }
    forge().OnChangeAutoAdd();
    EXPECT_EQ(store::Get<int>("forge_auto_low"), 1);
    forge().OnChangeAutoAdd();
    EXPECT_EQ(store::Get<int>("forge_auto_low"), 0);
}

TEST_F(Forge, EachClassListsOnlyItsOwnMaterials) {
    Give(YiShiYunTie, 3);
    Give(YuanGuSuiPian, 2);
    Give(ShouGu, 4);
    Give(HeiYaoShi, 1, 2);
    Open();
    // Reads the tiles as they are now, so it can be called again after a tab change. The cast is
    // unchecked and relies on every tile of this dialog holding an EquipMatItem.
    const auto listed = [] {
        std::vector<eEquipMatItemType> types;
        for (const auto& tile : forge().tiles())
            types.push_back(std::static_pointer_cast<EquipMatItem>(tile->GetItem())->_type);
        return types;
    };
    // YiShiYunTie belongs to neither class tried here, so it must show up in neither list. The
    // order on this tab is left open.
    EXPECT_THAT(listed(), testing::UnorderedElementsAre(ShouGu, HeiYaoShi));
    Tab(kAncientTab);
    EXPECT_THAT(listed(), ElementsAre(YuanGuSuiPian));
}

TEST_F(Forge, TheMasterOpensAnEmptyHall) {
    // Takes the same signal as Open() with another facility, which must bring up its own dialog
    // and leave the common forge closed.
    TalkManager::Instance()->_facility_asked.Emit(eFacility::ForgeAdv);
    Step();
    EXPECT_TRUE(Shown("forge_adv"));
    EXPECT_FALSE(Shown("forge"));
}

}  // namespace
