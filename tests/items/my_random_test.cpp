#include "items/my_random.h"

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

    // What a player who dislikes a roll does: puts the old save back and starts again.
    void ReloadWith(const store::Value& first_hero) {
        store::Set("hero0_level", first_hero);
        Restart();
    }
};

TEST_F(MyRandomTest, EveryStreamGoesOnAfterARestartEvenIntoItsNextTable) {
    for (int stream = 1; stream <= MyRandom::kStreamCount; ++stream) {
        Draw(stream, 1000);
        const store::Value saved = *store::Find("hero0_level");
        const std::vector<int> unbroken = Draw(stream, 60);

        ReloadWith(saved);
        std::vector<int> restarted = Draw(stream, 40);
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
    Random expected = Random::Shared();
    MyRandom::SetSeed1(5);
    for (const int stream : {0, -1, 5}) EXPECT_EQ(MyRandom::RangeGenEquip45(0, 999, stream), expected.Range(0, 999));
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
    for (const int damaged : {1024, 2000000000, -7}) {
        DataControl::Instance()->SaveRMI(damaged);
        Restart();
        EXPECT_EQ(Draw(MyRandom::kSoulStream, 5), from_the_start) << damaged;
    }
}

}  // namespace
