/*
 * Tests how amounts of money, stones, runes and pieces change, and what the player notices of it.
 * A change is run inside a helper that gathers the sounds, tips and change signals into one text,
 * so a single comparison also proves that nothing else was announced. The amount is then checked
 * in the store and, where there is a getter, in memory. Shared rules run through the cases:
 * spending more than is held changes nothing, and gains stop at a cap.
 */
#include <cmath>

#include <gmock/gmock.h>
#include "core/data_control.h"
#include "core/sound_manager.h"
#include "platform/audio/audio.h"
#include "platform/base/strings.h"
#include "platform/store/store.h"
#include "platform/text/text.h"
#include "support/game_test.h"

namespace {

constexpr int kMost = std::numeric_limits<int>::max();

class CurrenciesTest : public GameTest {
protected:
    // Everything that the player sees and hears of a change, in one line.
    std::string Effects(const std::function<void()>& change) {
        // The three parts are joined by bars in the order sounds, tips, notices. "GoldLost||0"
        // therefore means one sound, no tip, and a signal that carried the new amount 0.
        struct : Tracked {
        } listener;
        std::string sounds, notices;
        SoundManager::SoundAsked().Connect(listener, [&](const std::string& sound) {
            if (sound != "tip") sounds += sound;  // every tip brings that one along
        });
        data()._gold_changed.Connect(listener, [&](double gold) { notices += ShortestText(gold); });
        data()._diamond_changed.Connect(listener, [&](int diamonds) { notices += std::to_string(diamonds); });
        change();
        Step(2);
        return sounds + "|" + Join(TakeTips(), "") + "|" + notices;
    }
};

TEST_F(CurrenciesTest, GoldIsEarnedAndSpentButNeverOwed) {
    const std::string refused = "|" + text::Get("tip_no_gold") + "|";
    struct Case {
        double have, count, left;
        std::string effects;
    };
    // Spending down to exactly 0 is allowed. Adding 0 succeeds and still sends the signal, but
    // makes no sound. NaN must be refused, since once added it would turn the whole amount into
    // NaN.
    for (const Case& c : {Case{99.5, -100, 99.5, refused}, Case{100, -100, 0, "GoldLost||0"},
                          Case{1, 2.5, 3.5, "GoldGet||3.5"}, Case{7, 0, 7, "||7"}, Case{7, NAN, 7, refused}}) {
        data().SetGold(c.have);
        // The expected text doubles as the expected result: AddGold must return false exactly in
        // the rows that show the refusal tip.
        EXPECT_EQ(Effects([&] { EXPECT_EQ(data().AddGold(c.count), c.effects != refused); }), c.effects);
        EXPECT_EQ(data().GetGold(), c.left);
        EXPECT_EQ(store::Get("gold", -1.0), c.left);
    }
}

TEST_F(CurrenciesTest, DiamondsAreAnnouncedAndNeverWrap) {
    const std::string refused = "|" + text::Get("tip_no_diamond") + "|";
    const std::string gained = "DiamondGet|" + text::Format("tip_getdiamond", 50) + "|";
    struct Case {
        int have, count, left;
        std::string effects;
    };
    // In the last row the sum would pass the largest int, so the amount stops there. The tip still
    // names the 50 that were given, although only 1 fitted.
    for (const Case& c :
         {Case{49, -50, 49, refused}, Case{50, -50, 0, "DiamondLost||0"}, Case{1, 50, 51, gained + "51"},
          Case{7, 0, 7, "||7"}, Case{kMost - 1, 50, kMost, gained + "2147483647"}}) {
        data().SetDiamond(c.have);
        EXPECT_EQ(Effects([&] { EXPECT_EQ(data().AddDiamond(c.count), c.effects != refused); }), c.effects);
        EXPECT_EQ(data().GetDiamond(), c.left);
        EXPECT_EQ(store::Get("diamond", -1), c.left);
    }
}

TEST_F(CurrenciesTest, EachCounterHasItsStartItsCapAndItsTip) {
    // Gives AddRune the same shape as the other counters, with the colour fixed. The false asks
    // for a real change and not just a check.
    const auto rune = [](eSkillUpgradeNeedRune colour) {
        return [=](DataControl& data, int count) { return data.AddRune(colour, count, false); };
    };
    struct Case {
        std::string key;
        std::function<bool(DataControl&, int)> add;
        // start is what a new save holds and cap is where gains stop. Rows that leave out tip or
        // sound expect silence in that place.
        int start, cap;
        std::string tip, sound;
    };
    const Case cases[] = {
        {"artifact_piece", &DataControl::AddArtifactPiece, 0, 2'000'000'000, "tip_no_artifact_piece", "getgold"},
        {"skill_scroll", &DataControl::AddSkillScroll, 0, kMost, "tip_no_skill_scroll"},
        {"runestone", &DataControl::AddRuneStone, 0, 1'000'000'000, "tip_no_runestone", "getgold"},
        {"stone_red", &DataControl::AddStoneRed, 10, 2'000'000'000},
        {"stone_green", &DataControl::AddStoneGreen, 10, 2'000'000'000},
        {"stone_blue", &DataControl::AddStoneBlue, 10, 2'000'000'000},
        {"stone_yellow", &DataControl::AddStoneYellow, 10, 2'000'000'000},
        {"stone_black", &DataControl::AddStoneBlack, 10, 2'000'000'000},
        {"rune_red", rune(eSkillUpgradeNeedRune::eRuneRed), 0, 200'000'000},
        {"rune_blue", rune(eSkillUpgradeNeedRune::eRuneBlue), 0, 200'000'000},
        {"rune_green", rune(eSkillUpgradeNeedRune::eRuneGreen), 0, 200'000'000},
        {"rune_purple", rune(eSkillUpgradeNeedRune::eRunePurple), 0, 200'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // One more than the starting amount is asked for, so the counter has to refuse: 11 of a
        // stone that starts with 10.
        EXPECT_EQ(Effects([&] { EXPECT_FALSE(c.add(data(), -c.start - 1)); }),
                  "|" + (c.tip.empty() ? "" : text::Get(c.tip)) + "|");
        EXPECT_EQ(Effects([&] { EXPECT_TRUE(c.add(data(), 5)); }), c.sound + "||");
    }
    Restart();
    for (const Case& c : cases) {
        EXPECT_TRUE(c.add(data(), 1));
        // The 5 from before the restart must have been saved, so with 1 more a red stone stands at
        // 10 + 5 + 1 = 16. The next step adds the largest int, which would overflow unless the sum
        // is capped.
        EXPECT_EQ(store::Get<int>(c.key), c.start + 6) << c.key;
        EXPECT_TRUE(c.add(data(), kMost));
        EXPECT_EQ(store::Get<int>(c.key), c.cap) << c.key;
    }
}

TEST_F(CurrenciesTest, CheckingRunesSpendsNone) {
    data().AddRune(eSkillUpgradeNeedRune::eRuneBlue, 3, false);
    // With the last argument true the call only answers whether the runes would suffice, so the 3
    // are still there afterwards.
    EXPECT_FALSE(data().AddRune(eSkillUpgradeNeedRune::eRuneBlue, -4, true));
    EXPECT_TRUE(data().AddRune(eSkillUpgradeNeedRune::eRuneBlue, -3, true));
    EXPECT_EQ(store::Get<int>("rune_blue"), 3);
    // Without a colour there is nothing to hold: a gain is accepted without effect, and a cost can
    // never be paid.
    EXPECT_TRUE(data().AddRune(eSkillUpgradeNeedRune::None, 5, false));
    EXPECT_FALSE(data().AddRune(eSkillUpgradeNeedRune::None, -1, false));
}

TEST_F(CurrenciesTest, SettingAnAmountIsAnnouncedInSilence) {
    // Setting an amount sends the signal with the new value but brings neither sound nor tip.
    EXPECT_EQ(Effects([&] { data().SetGold(12.5); }), "||12.5");
    EXPECT_EQ(store::Get<double>("gold"), 12.5);
    EXPECT_EQ(data().GetGold(), 12.5);
    EXPECT_EQ(Effects([&] { data().SetDiamond(77); }), "||77");
    EXPECT_EQ(store::Get<int>("diamond"), 77);
    data().SetGold(5);
    EXPECT_EQ(Effects([&] { data().AddGold_1w(); }), "GoldGet||20000005");
    data().SetDiamond(0);
    EXPECT_EQ(Effects([&] { data().AddDiamond_1w(); }),
              "DiamondGet|" + text::Format("tip_getdiamond", 580'000) + "|580000");
    DataControl::AddMaterial(50);
    EXPECT_EQ(DataControl::GetMaterial(), 0);
}

TEST_F(CurrenciesTest, PiecesAndRuneStonesClinkWhenSpent) {
    struct Case {
        std::function<bool(DataControl&, int)> add;
        std::string key;
        int have, count, left;
        std::string sound;
    };
    for (const Case& c :
         {Case{&DataControl::AddArtifactPiece, "artifact_piece", 1'999'999'998, 5, 2'000'000'000, "getgold"},
          Case{&DataControl::AddArtifactPiece, "artifact_piece", 10, -4, 6, "interface_coin_change"},
          Case{&DataControl::AddArtifactPiece, "artifact_piece", 5, 0, 5, ""},
          Case{&DataControl::AddRuneStone, "runestone", 999'999'990, 10, 1'000'000'000, "getgold"},
          Case{&DataControl::AddRuneStone, "runestone", 3, -3, 0, "interface_coin_change"},
          Case{&DataControl::AddSkillScroll, "skill_scroll", 2'000'000'000, 100'000'000, 2'100'000'000, ""},
          Case{&DataControl::AddStoneYellow, "stone_yellow", 1'999'999'999, 1, 2'000'000'000, ""},
          Case{&DataControl::AddStoneBlack, "stone_black", 10, -10, 0, ""}}) {
        // The counters work on the amount in memory, so the prepared value has to be loaded before
        // the change.
        store::Set(c.key, c.have);
        data().LoadAllData();
        EXPECT_EQ(Effects([&] { EXPECT_TRUE(c.add(data(), c.count)); }), c.sound + "||") << c.key << " " << c.have;
        EXPECT_EQ(store::Get<int>(c.key), c.left) << c.key << " " << c.have;
    }
}

TEST_F(CurrenciesTest, AGoldSoundWaitsForItsDelay) {
    std::vector<std::string> heard;
    // Listens to what is really played and not to what is asked for, because the delay lies
    // between the two.
    audio::Played().Connect(*this, [&](int, std::string_view path) { heard.emplace_back(path); });
    RunFor(3.1f);  // past the quiet start
    data().SetGold(10);
    EXPECT_TRUE(data().AddGold(30.25, 1.5f));
    EXPECT_EQ(data().GetGold(), 40.25);
    EXPECT_EQ(store::Get<double>("gold"), 40.25);
    // At 1.4 seconds the 1.5 second delay still runs; 0.2 later it is over. The gold itself was
    // there and stored at once.
    RunFor(1.4f);
    EXPECT_THAT(heard, testing::IsEmpty());
    RunFor(0.2f);
    EXPECT_THAT(heard, testing::ElementsAre("sounds/GoldGet"));
}

TEST_F(CurrenciesTest, ARuneOfNoKnownColourIsNeverStored) {
    const auto keys = store::Keys();
    EXPECT_TRUE(data().AddRune(static_cast<eSkillUpgradeNeedRune>(7), 3, false));
    EXPECT_TRUE(data().AddRune(eSkillUpgradeNeedRune::None, 5, false));
    EXPECT_EQ(store::Keys(), keys);
    // 60 million and 150 million would make 210 million, which the cap cuts to 200 million.
    data().AddRune(eSkillUpgradeNeedRune::eRunePurple, 60'000'000, false);
    EXPECT_TRUE(data().AddRune(eSkillUpgradeNeedRune::eRunePurple, 150'000'000, false));
    EXPECT_EQ(store::Get<int>("rune_purple"), 200'000'000);
}

}  // namespace
