/*
 * Checks the four seeded number streams used for equipment and soul rolls. A draw reads the next
 * entry of a table built from the stream's seed and writes the new position into the unlocked
 * records among the first two heroes; CheckRE goes the other way and takes seeds and positions
 * from those records. The tests either draw and look at the hero fields, or set the fields, call
 * CheckRE or Restart, and compare the next draws with a table built here by the platform's
 * generator.
 */
#include "items/my_random.h"

#include <limits>
#include <set>
#include <tuple>

#include "core/data_control.h"
#include "items/equipment/equipment_generator.h"
#include "platform/base/random.h"
#include "platform/store/store.h"
#include "support/game_test.h"
#include "units/char_control.h"

namespace {

class MyRandomTest : public GameTest {
protected:
    static CharState& Hero(int index) { return DataControl::Instance()->_heros[index]->_charState; }

    static std::vector<int> Draw(int stream, int count) {
        std::vector<int> drawn;
        for (int i = 0; i < count; ++i) drawn.push_back(MyRandom::RangeGenEquip45(0, 100000, stream));
        return drawn;
    }

    // The table that the platform's generator gives from `seed`.
    static std::vector<int> Table(int seed) {
        // A generator of its own leaves the shared one alone. The entries must be drawn in index
        // order and with these bounds, 100000 up to but not including 9900000, or no index would
        // match the stream's table.
        Random generator(seed);
        std::vector<int> table(MyRandom::kTableSize);
        for (int& entry : table) entry = generator.Range(100000, 9900000);
        return table;
    }

    // Opens the range to the largest int. An entry is below 9900000, so its remainder by the span
    // is the entry itself and can be compared with a table directly.
    static int Whole(int stream) { return MyRandom::RangeGenEquip45(0, std::numeric_limits<int>::max(), stream); }

    static DataControl& data() { return *DataControl::Instance(); }

    // What a player who dislikes a roll does: puts the old save back and starts again.
    void ReloadWith(const store::Value& first_hero) {
        store::Set("hero0_level", first_hero);
        Restart();
    }
};

TEST_F(MyRandomTest, EveryStreamGoesOnAfterARestartEvenIntoItsNextTable) {
    for (int stream = 1; stream <= MyRandom::kStreamCount; ++stream) {
        // A new game reads from entry 0, so this stops 24 entries short of the 1024. The next 60
        // draws take those 24 and 36 of the following table, which stream 1 enters at 39: 39 + 36
        // = 75 below. The save is thus taken in the old table and must lead to the same new one.
        Draw(stream, 1000);
        const store::Value saved = *store::Find("hero0_level");
        const std::vector<int> unbroken = Draw(stream, 60);

        ReloadWith(saved);
        std::vector<int> restarted = Draw(stream, 40);
        // The 40 draws end 16 entries into the new table, so this restart has to rebuild that
        // table and not the first.
        Restart();
        std::ranges::copy(Draw(stream, 20), std::back_inserter(restarted));
        EXPECT_EQ(restarted, unbroken) << stream;
    }
    // 36 draws past the end of the first table, from each stream's own start.
    EXPECT_EQ(std::tuple(Hero(0)._rei, Hero(0)._rfi, Hero(0)._ryi, Hero(0)._rmi), std::tuple(75, 237, 157, 224));
}

TEST_F(MyRandomTest, ReloadingCannotChangeAFinePiece) {
    const auto make = [](int quality) {
        return EquipmentGenerator::GenerateEquipment(40, 2, 0, eEquipmentType::None, -1, quality, 0.3f,
                                                     MyRandom::kForgeStream, 30);
    };
    const store::Value saved = *store::Find("hero0_level");
    std::vector<EquipmentData> first;
    for (int i = 0; i < 20; ++i) first.push_back(make(4)->_data);
    const std::string legendary = make(5)->_iconName;

    ReloadWith(saved);
    for (const EquipmentData& expected : first) {
        make(3);  // takes nothing from the stream
        EXPECT_EQ(make(4)->_data, expected);
    }
    EXPECT_EQ(make(5)->_iconName, legendary);
}

TEST_F(MyRandomTest, OtherNumbersAndReseedingLeaveOrdinaryRollsAlone) {
    // A copy of the generator's state, which gives the numbers the shared one would give next. If
    // the reseed below took a number from the shared generator, the two would part.
    Random expected = Random::Shared();
    MyRandom::SetSeed1(5);
    for (const int stream : {0, -1, 5}) EXPECT_EQ(MyRandom::RangeGenEquip45(0, 999, stream), expected.Range(0, 999));
    // Streams run from 1 to 4, so the draws above moved none of them, and a reseed alone stores no
    // position.
    EXPECT_EQ(Hero(0)._rei, 0);
}

TEST_F(MyRandomTest, ASecondHeroInheritsTheSeedsAndKeepsThePositions) {
    EXPECT_GE(Hero(0)._re2, 101);
    DataControl::Instance()->UnlockHero(1, 1);
    Restart();
    EXPECT_EQ(Hero(1)._re2, Hero(0)._re2);
    Draw(MyRandom::kYinYangStream, 3);
    Restart();
    EXPECT_EQ(Hero(1)._ryi, 3);
}

TEST_F(MyRandomTest, APositionPastTheTableCountsAsNotStored) {
    const std::vector<int> from_the_start = Draw(MyRandom::kSoulStream, 5);
    // Entries are numbered 0 to 1023, so 1024 is the first position too high. After any of these
    // values the stream begins at entry 0, as the five draws above did.
    for (const int damaged : {1024, 2000000000, -7}) {
        DataControl::Instance()->SaveRMI(damaged);
        Restart();
        EXPECT_EQ(Draw(MyRandom::kSoulStream, 5), from_the_start) << damaged;
    }
}

TEST_F(MyRandomTest, EachStreamReadsItsTableFromItsOwnStart) {
    // The second number is added to the seed before the table is built: stream 2 with seed 1234
    // uses the table of 101235. The third is the entry at which a freshly seeded table is first
    // read.
    for (const auto& [stream, offset, start, position] : {std::tuple{1, 0, 39, &CharState::_rei},
                                                          {2, 100001, 201, &CharState::_rfi},
                                                          {3, 100001, 121, &CharState::_ryi},
                                                          {4, 100001, 188, &CharState::_rmi}}) {
        MyRandom::SetSeed(stream, 1234);
        const std::vector<int> table = Table(1234 + offset);
        EXPECT_EQ(Whole(stream), table[start]) << stream;
        EXPECT_EQ(Hero(0).*position, start + 1) << stream;
        // The upper bound is left out: the span is 3, so an entry of 100001, for example, has the
        // remainder 2 and gives 7.
        EXPECT_EQ(MyRandom::RangeGenEquip45(5, 8, stream), 5 + table[start + 1] % 3) << stream;
    }
    MyRandom::SetSeed1(1234);
    for (int draw = 39; draw < MyRandom::kTableSize - 1; ++draw) {
        const int entry = Whole(1);
        ASSERT_TRUE(entry >= 100000 && entry < 9900000) << entry;
    }
}

TEST_F(MyRandomTest, ADrawSavesThePositionOfEachOfTheFirstTwoHeroes) {
    MyRandom::SetSeed1(77);
    int version = data().GetSaveVersion();
    Whole(1);
    EXPECT_EQ(data().GetSaveVersion(), version + 1);
    data().UnlockHero(1, 1);
    version = data().GetSaveVersion();
    Whole(1);
    EXPECT_EQ(data().GetSaveVersion(), version + 2);
    EXPECT_EQ(Hero(1)._rei, Hero(0)._rei);
}

TEST_F(MyRandomTest, TheUnsavedRangeReadsTheEquipmentTableFromItsSecondEntry) {
    MyRandom::SetSeed1(1234);
    const std::vector<int> table = Table(1234);
    const int version = data().GetSaveVersion();
    // An empty range returns its lower bound and uses up no entry, so the next draw still reads
    // entry 1.
    EXPECT_EQ(MyRandom::Range(5, 5), 5);
    EXPECT_EQ(MyRandom::Range(0, 10), table[1] % 10);
    EXPECT_EQ(MyRandom::Range(0, 10), table[2] % 10);
    EXPECT_EQ(data().GetSaveVersion(), version);
}

TEST_F(MyRandomTest, WithoutAKeeperTheStreamsStartAt0FromSeed99) {
    Hero(0)._unlocked = false;
    data().CheckRE();
    for (const auto& [stream, offset] : {std::pair{1, 0}, {2, 100001}, {3, 100001}, {4, 100001}})
        EXPECT_EQ(Whole(stream), Table(99 + offset)[0]) << stream;
}

TEST_F(MyRandomTest, ASecondHeroAloneKeepsTheStreams) {
    Hero(0)._unlocked = false;
    Hero(0)._re0 = 500;
    Hero(0)._rei = 70;
    CharState& second = Hero(1);
    second._unlocked = true;
    std::tie(second._re0, second._re1, second._re2, second._re3) = std::tuple(300, 400, 500, 600);
    std::tie(second._rei, second._rfi, second._ryi, second._rmi) = std::tuple(44, 0, 0, 0);
    const int version = data().GetSaveVersion();
    data().CheckRE();
    EXPECT_EQ(data().GetSaveVersion(), version);
    EXPECT_EQ(Whole(1), Table(300)[44]);
    for (const auto& [stream, seed] : {std::pair{2, 400}, {3, 500}, {4, 600}})
        EXPECT_EQ(Whole(stream), Table(seed + 100001)[0]) << stream;
}

TEST_F(MyRandomTest, OfTwoStoredSeedsACoinChoosesEachTime) {
    data().UnlockHero(1, 1);
    const std::vector<int> first = Table(500), second = Table(600);
    std::set<std::pair<int, int>> outcomes;  // seed and position
    for (int run = 0; run < 60; ++run) {
        // Written anew in each round, because the draw below stores its new position with both
        // heroes. Seed and position are chosen separately, so a round can pair seed 500 with
        // position 20.
        for (const auto& [hero, seed, position] : {std::tuple{0, 500, 10}, {1, 600, 20}}) {
            Hero(hero)._re0 = seed;
            Hero(hero)._rei = position;
        }
        data().CheckRE();
        const int drawn = Whole(1);
        for (const int seed : {500, 600}) {
            for (const int position : {10, 20}) {
                if (drawn == (seed == 500 ? first : second)[position]) outcomes.emplace(seed, position);
            }
        }
        EXPECT_EQ(std::pair(Hero(0)._re0, Hero(1)._re0), std::pair(500, 600));
    }
    EXPECT_EQ(outcomes.size(), 4u);
}

TEST_F(MyRandomTest, ThePositionsAreSavedWithTheFirstTwoHeroesOnly) {
    data().UnlockHero(2, 1);
    const int version = data().GetSaveVersion();
    data().SaveRMI(300);
    EXPECT_EQ(Hero(0)._rmi, 300);
    EXPECT_EQ(Hero(2)._rmi, 0);
    EXPECT_EQ(data().GetSaveVersion(), version + 1);
}

TEST_F(MyRandomTest, TheUnsavedRangeWrapsToTheStartOfTheSameTable) {
    MyRandom::SetSeed1(500);
    const std::vector<int> table = Table(500);
    // Reading starts at entry 1, so these 1022 calls use entries 1 to 1022 and leave 1023 as the
    // next.
    for (int i = 1; i < MyRandom::kTableSize - 1; ++i) MyRandom::Range(0, 2);
    const int version = data().GetSaveVersion();
    EXPECT_EQ(MyRandom::Range(0, 1000), table[1023] % 1000);
    EXPECT_EQ(MyRandom::Range(0, 1000), table[0] % 1000);
    EXPECT_EQ(MyRandom::Range(0, 1000), table[1] % 1000);
    EXPECT_EQ(data().GetSaveVersion(), version);
}

TEST_F(MyRandomTest, ASeedBelow99IsRaisedForTheTableOnly) {
    Hero(0)._re0 = 1;
    Hero(0)._rei = 500;
    const int version = data().GetSaveVersion();
    data().CheckRE();
    EXPECT_EQ(data().GetSaveVersion(), version);
    EXPECT_EQ(Hero(0)._re0, 1);
    EXPECT_EQ(Whole(1), Table(99)[500]);

    Hero(0)._rei = 0;
    data().CheckRE();
    EXPECT_EQ(Whole(1), Table(99)[0]);
}

TEST_F(MyRandomTest, NewSeedsAreSavedWithTheFirstHeroAndCopiedToTheSecond) {
    data().UnlockHero(1, 1);
    // A seed of 0 counts as not stored, so CheckRE draws four new ones; each raises the save
    // version once, hence the 4 below.
    for (const int i : {0, 1}) Hero(i)._re0 = Hero(i)._re1 = Hero(i)._re2 = Hero(i)._re3 = 0;
    const int version = data().GetSaveVersion();
    const int second_marks = Hero(1)._save_v;
    data().CheckRE();
    for (const int seed : {Hero(0)._re0, Hero(0)._re1, Hero(0)._re2, Hero(0)._re3}) {
        EXPECT_GE(seed, 101);
        EXPECT_LT(seed, 3000);
    }
    EXPECT_EQ(std::tuple(Hero(1)._re0, Hero(1)._re1, Hero(1)._re2, Hero(1)._re3),
              std::tuple(Hero(0)._re0, Hero(0)._re1, Hero(0)._re2, Hero(0)._re3));
    EXPECT_EQ(data().GetSaveVersion(), version + 4);
    EXPECT_EQ(Hero(1)._save_v, second_marks);
    EXPECT_EQ(Whole(1), Table(Hero(0)._re0)[0]) << "no position is stored, so reading begins at the first entry";
}

TEST_F(MyRandomTest, AReseedReachesEveryHire) {
    data().UnlockHero(3, 1);
    const int version = data().GetSaveVersion();
    // Minus one asks for a random seed. Index 2 belongs to stream 3, whose new table is read from
    // 121 on; the version rises once for each of the two unlocked heroes.
    data().ResetRE(2, -1);
    const int seed = Hero(0)._re2;
    EXPECT_TRUE(seed >= 101 && seed < 3000) << seed;
    EXPECT_EQ(Hero(3)._re2, seed);
    EXPECT_EQ(data().GetSaveVersion(), version + 2);
    EXPECT_EQ(Whole(3), Table(seed + 100001)[121]);

    // With no hero left to hold a seed the reseed is ignored as a whole: stream 3 stays on its
    // table and moves from 121 to 122.
    for (const auto& hero : data()._heros) hero->_charState._unlocked = false;
    data().ResetRE(2, 555);
    EXPECT_EQ(Hero(0)._re2, seed);
    EXPECT_EQ(Whole(3), Table(seed + 100001)[122]) << "the old table goes on";
}

}  // namespace
