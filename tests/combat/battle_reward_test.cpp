/*
 * Checks what a beaten enemy group pays in gold, experience, equipment, materials and souls. A
 * test builds a group record, sets the mode, difficulty and blessings on the map and battle
 * singletons, and hands the record to Beat, which emits the reward signal without a fight and
 * gathers the result into a Loot. Chance is handled in two ways: the next draws are fixed just
 * before the Beat that spends them, or many fights are run and checked against a range. The fixed
 * draws follow the order in which the reward code draws, so a new draw there can upset these
 * tests.
 */
#include <gmock/gmock.h>

#include <numeric>
#include <set>

#include "combat/battle_control.h"
#include "combat/display/unit_hud_info_control.h"
#include "core/economicystem.h"
#include "core/test_bed.h"
#include "items/equipment/equipment.h"
#include "items/gift_data.h"
#include "items/materials/equip_mat_item.h"
#include "items/souls/mo_hun_type.h"
#include "items/storage/material_bag.h"
#include "platform/base/numbers.h"
#include "platform/base/random.h"
#include "platform/ui/widgets/label.h"
#include "story/map_buff_manager.h"
#include "story/talk_manager.h"
#include "support/battle_setup.h"
#include "support/draws.h"
#include "support/ground.h"
#include "support/hero_test.h"
#include "units/unit_template.h"
#include "world/avatar/player_control.h"
#include "world/drops/map_drop_item.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"
#include "world/popups/map_popups.h"

namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::Ge;
using testing::Le;
using Kind = eEnemyGroupType;
using Mat = eEquipMatItemType;

auto Between(int least, int most) {
    return AllOf(Ge(least), Le(most));
}

class BattleRewardTest : public HeroTest {
protected:
    struct Loot {
        double gold = 0;
        std::vector<EquipmentData> pieces;
        // Gems are counted here in units of star 0: a gem with a star adds 3, so two plain ones
        // and two of star 1 make 8. by_star keeps the counts as they fell.
        std::map<Mat, int> materials;
        std::map<std::pair<Mat, int>, int> by_star;  // (kind, star) -> count
        int souls = 0;

        // Relies on the rune kinds standing side by side in the enum: a kind put between the two
        // ends would be counted as a rune.
        int runes() const {
            int count = 0;
            for (const auto& [kind, amount] : materials)
                count += kind >= Mat::SkillRune_YeHuo && kind <= Mat::SkillRune_MianBing ? amount : 0;
            return count;
        }
    };

    void SetUp() override {
        HeroTest::SetUp();
        // At the level cap the hero takes no experience. Tests that measure experience set a team
        // of a lower level themselves.
        SetTeam({0}, data()._maxLevel);
    }

    static MapControl& map() { return *MapControl::Instance(); }
    static BattleControl& battle() { return *BattleControl::Instance(); }

    // Writes the type over the define that the map holds after the move, so the rules of a mode
    // can be tried on map 0_0. It leaves a group's own _s_type alone; tests that need a group of
    // the night or of heaven set that as well.
    static void EnterMode(eMapType type) {
        map().MoveToMap("0_0", false);
        map()._map_define->_map_type = type;
    }

    // Of level 10.
    static EnemyGroupRecord Group(Kind kind, eMoHunType soul = eMoHunType::KuLou, size_t members = 1) {
        EnemyGroupRecord group = MakeGroup(std::vector<std::string>(members, "skeletons/footman"), kind);
        // The soul is set on a copy, so the template that MakeGroup handed out stays unchanged.
        // The members share this one copy and keep nothing but their positions from the group as
        // made.
        auto unit = std::make_shared<UnitTemplate>(*group._enemys[0]._enemy_obj);
        unit->_enemy_mohun = soul;
        for (EnemyDefine& member : group._enemys) member = {member._pos, 10, unit};
        return group;
    }

    // Differs from Group in its default soul: MuZhuang leaves no soul even in a gold group, which
    // keeps a soul from mixing into tests of other loot.
    static EnemyGroupRecord GroupOf(Kind kind, int level, size_t members, eMoHunType soul = eMoHunType::MuZhuang) {
        EnemyGroupRecord group = Group(kind, soul, members);
        for (EnemyDefine& member : group._enemys) member._lv = level;
        return group;
    }

    // The gold is counted from the balance, the rest from the ground. Each drop is destroyed once
    // it is tallied, so fights can follow one another in a test without the loot of one being
    // counted in the next.
    static Loot Beat(EnemyGroupRecord record, bool direct_win = false) {
        // Starts at minus the old balance; adding the new one below leaves the gain, as -100 + 130
        // = 30.
        Loot loot{.gold = -data().GetGold()};
        Object& place = map()._map_p->AddChild();
        battle()._reward_earned.Emit(place.Add<EnemyGroupDefine>(std::move(record)), 0.5f, direct_win);
        // The group goes before the ground is searched: the drops do not hang below it and outlive
        // it.
        DestroyNow(place);
        loot.gold += data().GetGold();
        for (MapDropItem* drop : GroundDrops()) {
            if (auto* piece = dynamic_cast<Equipment*>(drop->_item.get())) loot.pieces.push_back(piece->_data);
            if (auto* stack = dynamic_cast<EquipMatItem*>(drop->_item.get())) {
                loot.materials[stack->_type] += stack->_count * (IsGem(stack->_type) && stack->_star ? 3 : 1);
                loot.by_star[{stack->_type, stack->_star}] += stack->_count;
            }
            loot.souls += drop->_mohun != nullptr;
            DestroyNow(drop->object());
        }
        return loot;
    }
};

TEST_F(BattleRewardTest, ExperienceIsSharedAmongThoseWhoCanGrowAndIsSaved) {
    SetTeam({0, 1, 2}, 30);
    // A hero at the cap takes no share and does not count in the split, so the other two are paid
    // as a team of two.
    hero(2)._charState._level = data()._maxLevel;
    Beat(Group(Kind::Normal, eMoHunType::KuLou, 5));
    // Five enemies of 55 experience make 275; 0.85 is the factor for a crowd of five and 0.8 what
    // each of two heroes gets, which gives 187. Three growing heroes would get 0.7 each.
    const int share = Truncate(5.f * Economicystem::GetEnemyExp(10) * 0.85f * 0.8f);
    // The experience is read after a restart, which shows that it was saved and not just held in
    // memory.
    Restart();
    EXPECT_EQ(hero(0)._charState._exp, share);
    EXPECT_EQ(hero(1)._charState._exp, share);
    EXPECT_EQ(hero(2)._charState._exp, 0);
    // Hero 3 is not in the team and gets nothing.
    EXPECT_EQ(hero(3)._charState._exp, 0);
}

TEST_F(BattleRewardTest, EachKindPaysItsGoldPiecesAndRunes) {
    const struct {
        Kind kind;
        int gold, least_pieces, most_pieces, least_runes, most_runes;
    } cases[] = {{Kind::Normal, 30, 0, 1, 0, 0},
                 {Kind::Blue, 30, 1, 1, 0, 0},
                 {Kind::Rare, 30, 1, 2, 0, 0},
                 {Kind::Gold, 60, 1, 1, 0, 0},
                 {Kind::Boss, 90, 2, 3, 1, 3}};
    for (const auto& expected : cases) {
        SCOPED_TRACE(EnumName(expected.kind));
        // The numbers of pieces and runes are drawn, so each kind is beaten 20 times and held to
        // its range, while the gold must be the same every time.
        for (int i = 0; i < 20; ++i) {
            Loot loot = Beat(Group(expected.kind));
            EXPECT_EQ(loot.gold, expected.gold);
            EXPECT_THAT(std::ssize(loot.pieces), Between(expected.least_pieces, expected.most_pieces));
            EXPECT_THAT(loot.runes(), Between(expected.least_runes, expected.most_runes));
            // The comparison on the right turns into 1 for a gold group and 0 for the others: a
            // gold group must leave a soul, and the others may or may not.
            EXPECT_GE(loot.souls, expected.kind == Kind::Gold);
        }
    }
}

// A rare of the night leaves a piece only for a draw from -6 to 1 of 1; any other rare leaves one or two, and in a
// map of difficulty 1 or more also a rune stone, one time in forty.
TEST_F(BattleRewardTest, ARaresPiecesAndRuneStoneFollowItsDraws) {
    using enum eEnemySpecialType;
    // The third row has a rune draw of 0, well within the chance, and still no rune, since its
    // difficulty is 0. The last two stand on either side of the chance of 0.025 at difficulty 1.
    const struct {
        eEnemySpecialType mode;
        int difficulty, count_draw;
        float rune_draw;
        size_t pieces;
        int runes;
    } kCases[] = {{EvenIce, 0, 1, 0, 1, 0},
                  {EvenIce, 0, -1, 0, 0, 0},
                  {Normal, 0, 2, 0, 2, 0},
                  {Normal, 1, 2, 0.0249f, 2, 1},
                  {Normal, 1, 1, DrawAbove(0, 1, 0.025f), 1, 0}};
    for (const auto& [mode, difficulty, count_draw, rune_draw, pieces, runes] : kCases) {
        SCOPED_TRACE(testing::Message() << EnumName(mode) << ", difficulty " << difficulty << ", draws " << count_draw
                                        << " and " << rune_draw);
        map()._fuben_difficulty = difficulty;
        EnemyGroupRecord rare = GroupOf(Kind::Rare, 30, 1);
        rare._s_type = mode;
        // A rare of the night needs just the draw for its pieces; any other also has one for the
        // rune stone, queued second. The upper bound of an integer draw is left out, so 1 to 3
        // yields 1 or 2.
        ASSERT_TRUE(draws::Next(mode == EvenIce ? std::vector{draws::Int(count_draw, -6, 2)}
                                                : std::vector{draws::Int(count_draw, 1, 3), draws::Float(rune_draw)}));
        const Loot loot = Beat(rare);
        EXPECT_EQ(loot.pieces.size(), pieces);
        EXPECT_EQ(loot.runes(), runes);
    }
}

TEST_F(BattleRewardTest, DifficultyRaisesGoldAndBlessingsCountOnlyInAFight) {
    // A level-10 enemy pays 30, and each step of difficulty adds a fifth: 30 x (1 + 0.2 x 5) = 60.
    // The instant win stops there, and the fight adds the blessing's percentage.
    map()._fuben_difficulty = 5;
    MapBuffManager::Instance()->AddBuff(eMapBuffType::ZhaoCai, 1, 60);
    EXPECT_EQ(Beat(Group(Kind::Normal), true).gold, 60);
    EXPECT_EQ(Beat(Group(Kind::Normal)).gold,
              Truncate(60 * (1 + MapBuffData::GetValue(eMapBuffType::ZhaoCai, 1) / 100)));
}

TEST_F(BattleRewardTest, TheFirstMapsDropNoSwordsOrBows) {
    // A hundred pieces in one fight make it all but certain that a sword or bow would turn up if
    // they were let through.
    TestBed::Instance()->_force_drop_equip_count = 100;
    const Loot loot = Beat(Group(Kind::Normal));
    EXPECT_EQ(loot.pieces.size(), 100u);
    for (const EquipmentData& piece : loot.pieces)
        EXPECT_TRUE(piece._type != eEquipmentType::Weapon_Sword && piece._type != eEquipmentType::Weapon_Bow);
}

// The night's cactus leaves thorns of the night, and its fine piece is always ancient.
TEST_F(BattleRewardTest, ACactusLeavesThornsAndAFinePiece) {
    const struct {
        eMoHunType soul;
        Mat thorns, other;
        bool ancient;
    } kCases[] = {{eMoHunType::XianRenZhang, Mat::XianRenZhangDeCi, Mat::YongYeZhiCi, false},
                  {eMoHunType::XianRenZhangYY, Mat::YongYeZhiCi, Mat::XianRenZhangDeCi, true}};
    for (const auto& [soul, thorns, other, ancient] : kCases) {
        SCOPED_TRACE(EnumName(soul));
        for (int i = 0; i < 10; ++i) {
            // Of level 20: a piece drawn below level 10 is never finer than blue, whatever it was asked for.
            Loot loot = Beat(GroupOf(Kind::Gold, 20, 1, soul));
            // The brackets add an entry of 0 for a kind that did not fall, so an absent material
            // reads as 0; this is why the loot is not const here.
            EXPECT_THAT(loot.materials[thorns], Between(3, 5));
            EXPECT_EQ(loot.materials[other], 0);
            // The first piece is the one that a gold group leaves in any case, the second is the
            // cactus's own.
            ASSERT_EQ(loot.pieces.size(), 2u);
            EXPECT_GE(loot.pieces[1]._quality, 4);
            if (ancient) {
                EXPECT_GE(loot.pieces[1]._yuangu, EquipmentData::kAncient);
            }
            // A gold group commonly leaves its soul, but a cactus is an exception.
            EXPECT_EQ(loot.souls, 0);
        }
    }
}

TEST_F(BattleRewardTest, TheMinePaysInGemsAndKeepsOnlyFinePieces) {
    EnterMode(eMapType::Mine);
    map()._fuben_difficulty = 4;
    // Twenty pieces are drawn and the poorer ones fall away, so how many are left is open and
    // their quality alone is checked.
    TestBed::Instance()->_force_drop_equip_count = 20;
    Loot loot = Beat(Group(Kind::Normal, eMoHunType::MineBlue));
    // Difficulty 4 adds no gold in the mine. It goes into the gems instead: 2 to 4 plus 4 makes 6
    // to 8, of the colour that the group's soul stands for, and no other material falls.
    EXPECT_EQ(loot.gold, 30);
    EXPECT_THAT(loot.materials, ElementsAre(testing::Pair(Mat::Gem_Blue, Between(6, 8))));
    for (const EquipmentData& piece : loot.pieces) EXPECT_GE(piece._quality, 4);
}

TEST_F(BattleRewardTest, ABossOfTheEternalNightLeavesCrystalsAndAHoard) {
    EnterMode(eMapType::EvenIce);
    battle()._evenice_difficulty = [] { return 25; };
    // Returns the difficulty it is handed, so the 25 crystals expected below also show that the
    // run's difficulty is what gets passed in.
    battle()._yeshuijing_count = [](Kind, int difficulty) { return difficulty; };
    EnemyGroupRecord boss = Group(Kind::Boss, eMoHunType::YeMoLingZhu);
    boss._s_type = eEnemySpecialType::EvenIce;
    Loot loot = Beat(boss);
    // A boss pays three times 30, and the night adds 3 in a hundred for each step of difficulty:
    // 90 x (1 + 0.03 x 25) = 157.5, cut to 157.
    EXPECT_EQ(loot.gold, 157);
    EXPECT_EQ(loot.materials[Mat::YeShuiJing], 25);
    EXPECT_EQ(loot.runes(), 0);
    ASSERT_THAT(std::ssize(loot.pieces), Between(6, 7));
    // At this difficulty four fine pieces follow the boss's two or three random ones. Counted from
    // the end, the fourth is the first of the fine ones, however many came before.
    EXPECT_EQ(loot.pieces.end()[-4]._quality, 5);
}

TEST_F(BattleRewardTest, ForgeLevelsFollowTheNightsDifficulty) {
    EnterMode(eMapType::EvenIce);
    const auto levels_at = [](int difficulty) {
        // Both difficulties are replaced together. The second is what goes beyond 100: 0 for a run
        // of 79 or 100, 1 for 101 and 50 for 150.
        battle()._evenice_difficulty = [=] { return difficulty; };
        battle()._yibian_difficulty = [=] { return std::max(0, difficulty - 100); };
        std::set<int> levels;
        // The set gathers each level that turns up in 300 tries, so the checks below fail both on
        // a level that should not fall and on one that is missing.
        for (int i = 0; i < 300; ++i) levels.insert(battle().GetDropEquipForgeLv());
        return levels;
    };
    EXPECT_THAT(levels_at(79), ElementsAre(0));
    EXPECT_THAT(levels_at(80), ElementsAre(0, 1));
    EXPECT_THAT(levels_at(90), ElementsAre(0, 1));
    EXPECT_THAT(levels_at(100), ElementsAre(1));
    EXPECT_THAT(levels_at(101), ElementsAre(1, 2));
    // Beyond 100 the lower of the two levels rises by one for every ten steps: 2 at 110 and 6 at
    // 150, each with the next level above it.
    EXPECT_THAT(levels_at(110), ElementsAre(2, 3));
    EXPECT_THAT(levels_at(150), ElementsAre(6, 7));
}

// Experience and gold of one fight, by kind, crowd, map and the number of heroes who can still grow. A training
// dummy's soul is never won, so no draw changes them.
TEST_F(BattleRewardTest, ExperienceAndGoldFollowKindCrowdAndDifficulty) {
    // The gold is the group's sum, the share what each hero gets. At level 20 an enemy gives 50
    // gold and 85 experience. Four of them among three heroes: 4 x 85 x 0.9 for the crowd x 0.7
    // for the split = 214.2, cut to 214. Six between two: 6 x 85 x 0.8 x 0.8 = 326.4, cut to 326.
    // Up to three members there is no crowd factor, and the crowd does not touch the gold.
    const struct {
        const char* name;
        Kind kind;
        int level, members, receivers;
        eMapType map;
        int difficulty;
        bool monthly_card;
        int gold, share;
        eEnemySpecialType mode = eEnemySpecialType::Normal;
        int run_difficulty = 0;
    } cases[] = {
        {"five level-10 members share among three", Kind::Normal, 10, 5, 3, eMapType::Normal, 0, false, 150, 163},
        {"three members, no crowd factor", Kind::Normal, 20, 3, 1, eMapType::Normal, 0, false, 150, 255},
        {"four members among three", Kind::Normal, 20, 4, 3, eMapType::Normal, 0, false, 200, 214},
        {"six members between two", Kind::Normal, 20, 6, 2, eMapType::Normal, 0, false, 300, 326},
        {"blue", Kind::Blue, 35, 1, 1, eMapType::Normal, 0, false, 80, 164},
        {"boss among four", Kind::Boss, 35, 1, 4, eMapType::Normal, 0, false, 240, 246},
        {"rare", Kind::Rare, 20, 1, 1, eMapType::Normal, 0, false, 50, 170},
        {"rare in a dungeon of difficulty 3", Kind::Rare, 50, 2, 1, eMapType::Normal, 3, false, 352, 788},
        {"no difficulty bonus in the mine", Kind::Normal, 20, 1, 1, eMapType::Mine, 4, false, 50, 85},
        {"monthly card", Kind::Normal, 10, 1, 2, eMapType::Normal, 0, true, 30, 66},
        // 275 x 0.85 x 1.5 x 0.7 = 245.4; cutting the fraction off before the share would give 244.
        {"five level-10 members among three with the monthly card", Kind::Normal, 10, 5, 3, eMapType::Normal, 0, true,
         150, 245},
        {"no difficulty bonus in heaven", Kind::Boss, 30, 1, 1, eMapType::Heaven, 3, false, 210, 357},
        {"no difficulty bonus in the fire land", Kind::Boss, 30, 1, 1, eMapType::FireLand, 3, false, 210, 357},
        // 34 x 1.5 x (1 + 0.03 x 5) = 58.65.
        {"a rare of the night at difficulty 5", Kind::Rare, 12, 1, 1, eMapType::EvenIce, 0, false, 58, 122,
         eEnemySpecialType::EvenIce, 5},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.name);
        // Each case runs on a restarted game, so the team, the map's mode and the replaced
        // functions are set again after this line.
        Restart();
        // The cap is lifted above the team's level of 50; heroes at the cap would take no
        // experience and drop out of the split.
        data()._maxLevel = 100;
        std::vector<int> team(expected.receivers);
        std::iota(team.begin(), team.end(), 0);
        SetTeam(team, 50);
        EnterMode(expected.map);
        map()._fuben_difficulty = expected.difficulty;
        data()._yueka_valid = [&](bool) { return expected.monthly_card; };
        battle()._evenice_difficulty = [run = expected.run_difficulty] { return run; };
        std::vector<int64_t> before;
        for (const int index : team) before.push_back(hero(index)._charState._exp);
        EnemyGroupRecord group = GroupOf(expected.kind, expected.level, expected.members);
        group._s_type = expected.mode;
        EXPECT_EQ(Beat(group).gold, expected.gold);
        // Every hero of the team gains the whole share; it is not divided further.
        for (const int index : team) EXPECT_EQ(hero(index)._charState._exp - before[index], expected.share);
    }
}

TEST_F(BattleRewardTest, DifficultyRaisesForgeLevelsFromThree) {
    EnterMode(eMapType::Normal);
    map()._map_define->_is_fuben = true;
    // From difficulty 3 on, the level is 2 for a draw of at most twice the difficulty, otherwise
    // 1: at 4 a draw of 8 gives 2 and a draw of 9 gives 1. With draws from 6 to 11, that is one
    // case in six at difficulty 3 and five in six at 5.
    const struct {
        int difficulty, draw, forge_lv;
    } cases[] = {{2, -1, 0}, {3, 7, 1}, {3, 6, 2}, {4, 9, 1}, {4, 8, 2}, {5, 11, 1}, {5, 10, 2}};
    for (const auto& [difficulty, draw, forge_lv] : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty << ", draw " << draw);
        data().SetFuBenDifficulty(map()._cur_map_index, difficulty);
        // The -1 marks a difficulty too low for forging, where no draw is fixed.
        if (draw >= 0) NextIntDraw(6, 12, draw);
        EXPECT_EQ(battle().GetDropEquipForgeLv(), forge_lv);
    }
}

TEST_F(BattleRewardTest, EquipmentIsAroundTheEnemysLevelWithinTheCap) {
    // The level is drawn from one below the enemy's to one above, but not under 1, so an enemy of
    // level 1 has 1 or 2. The cap comes after the draw: an enemy of level 35 draws 36 and the cap
    // of 35 brings it back to 35.
    const struct {
        int enemy_lv, min, below, draw, cap, level;
    } cases[] = {{1, 1, 3, 1, 100, 1},
                 {1, 1, 3, 2, 100, 2},
                 {50, 49, 52, 49, 100, 49},
                 {50, 49, 52, 51, 100, 51},
                 {35, 34, 37, 36, 35, 35}};
    for (const auto& [enemy_lv, min, below, draw, cap, level] : cases) {
        SCOPED_TRACE(testing::Message() << "level " << enemy_lv << ", draw " << draw);
        data()._maxEquipLevel = cap;
        NextIntDraw(min, below, draw);
        EXPECT_EQ(BattleControl::GetEquipmentLevel(enemy_lv), level);
    }
}

TEST_F(BattleRewardTest, SoulsAreWonByKindAndMode) {
    // A boss or a rare has one chance in a hundred, a normal or blue group one in a thousand. In
    // the night and in heaven the boss falls to one in a thousand, and in heaven a normal group to
    // one in ten thousand.
    const struct {
        Kind kind;
        eEnemySpecialType mode;
        float chance;
    } cases[] = {{Kind::Boss, eEnemySpecialType::Normal, 0.01f},    {Kind::Rare, eEnemySpecialType::Normal, 0.01f},
                 {Kind::Normal, eEnemySpecialType::Normal, 0.001f}, {Kind::Blue, eEnemySpecialType::Normal, 0.001f},
                 {Kind::Boss, eEnemySpecialType::EvenIce, 0.001f},  {Kind::Boss, eEnemySpecialType::Heaven, 0.001f},
                 {Kind::Normal, eEnemySpecialType::Heaven, 0.0001f}};
    for (const auto& [kind, mode, chance] : cases) {
        SCOPED_TRACE(testing::Message() << EnumName(kind) << " " << EnumName(mode));
        EnemyGroupRecord group = GroupOf(kind, 10, 1, eMoHunType::ShaChong);
        group._s_type = mode;
        // The two fights stand on either side of the chance: for 0.01 the first draws 0.0099 and
        // wins the soul, the second draws just above 0.01 and does not.
        NextFloatDraw(0, 1, chance * 0.99f);
        EXPECT_EQ(Beat(group).souls, 1);
        NextFloatDraw(0, 1, DrawAbove(0, 1, chance));
        EXPECT_EQ(Beat(group).souls, 0);
    }
}

TEST_F(BattleRewardTest, AGoldGroupGivesItsSoulUnlessItIsADummyOrAChest) {
    const struct {
        eMoHunType soul;
        int souls;
    } cases[] = {{eMoHunType::ShaChong, 1},
                 {eMoHunType::MuZhuang, 0},
                 {eMoHunType::MuZhuangTZ, 0},
                 {eMoHunType::ChestMonster, 0}};
    for (const auto& [soul, souls] : cases) {
        SCOPED_TRACE(EnumName(soul));
        // A draw of 0.5 lies far beyond the chances of the other kinds, so the soul in the first
        // case comes from the group being a gold one, not from luck.
        NextFloatDraw(0, 1, 0.5f);
        Loot loot = Beat(GroupOf(Kind::Gold, 20, 1, soul));
        EXPECT_EQ(loot.souls, souls);
        EXPECT_EQ(loot.materials[Mat::XianRenZhangDeCi] + loot.materials[Mat::YongYeZhiCi], 0);
        // A gold group pays double: 2 x 50 at level 20, whatever its soul.
        EXPECT_EQ(loot.gold, 100);
    }
}

TEST_F(BattleRewardTest, ABossOutsideTheStoryLeavesNoRuneStones) {
    // Difficulty 0 keeps the night from adding to the gold, so both modes pay the plain 3 x 80 =
    // 240 of a boss of level 35.
    battle()._evenice_difficulty = [] { return 0; };
    for (const auto mode : {eEnemySpecialType::Heaven, eEnemySpecialType::EvenIce}) {
        EnemyGroupRecord boss = GroupOf(Kind::Boss, 35, 1);
        boss._s_type = mode;
        for (int i = 0; i < 10; ++i) {
            const Loot loot = Beat(boss);
            // A boss of the normal mode would leave one to three here, so ten fights without a
            // rune are no accident.
            EXPECT_EQ(loot.runes(), 0) << EnumName(mode);
            EXPECT_EQ(loot.gold, 240);
        }
    }
}

TEST_F(BattleRewardTest, TheFireLandPaysInEmbersByDifficulty) {
    EnterMode(eMapType::FireLand);
    map()._map_define->_is_fuben = true;
    data().SetFirelandDifficulty(3);
    // Difficulty 3 and five more make 8, without chance.
    EXPECT_EQ(Beat(GroupOf(Kind::Boss, 20, 1)).materials[Mat::ZhiReRongHe], 8);
    for (int i = 0; i < 20; ++i)
        EXPECT_THAT(Beat(GroupOf(Kind::Normal, 20, 1)).materials[Mat::ZhiReRongHe], Between(1, 2));
    // A boss leaves the difficulty and five; any other group two for a draw from 1 to 5 at most the difficulty.
    data().SetFirelandDifficulty(1);
    EXPECT_EQ(Beat(GroupOf(Kind::Boss, 20, 1)).materials[Mat::ZhiReRongHe], 6);
    data().SetFirelandDifficulty(2);
    for (const auto& [draw, cores] : {std::pair{2, 2}, {3, 1}}) {
        // The first draw is the one for random equipment, where 0 leaves no piece; the second
        // decides the embers. At difficulty 2 a draw of 2 gives two, and 3 gives one.
        ASSERT_TRUE(draws::Next({draws::Int(0, -10, 2), draws::Int(draw, 1, 6)}));
        EXPECT_EQ(Beat(GroupOf(Kind::Normal, 20, 1)).materials[Mat::ZhiReRongHe], cores) << draw;
    }
}

TEST_F(BattleRewardTest, AChestMonsterOfTheNightGivesTwoKindsOfGems) {
    EnterMode(eMapType::EvenIce);
    battle()._evenice_difficulty = [] { return 40; };
    EnemyGroupRecord chest = GroupOf(Kind::Normal, 20, 1, eMoHunType::ChestMonster);
    chest._is_chest = true;
    chest._s_type = eEnemySpecialType::EvenIce;
    for (int i = 0; i < 10; ++i) {
        Loot loot = Beat(chest);
        // The night's other materials are taken out first, so that the size counts the kinds of
        // gems.
        std::erase_if(loot.materials, [](const auto& entry) { return !IsGem(entry.first); });
        ASSERT_EQ(loot.materials.size(), 2u);
        for (const auto& [kind, count] : loot.materials) EXPECT_THAT(count, Between(3, 4)) << EnumName(kind);
    }
}

TEST_F(BattleRewardTest, TheNightsBlessingSwellsCrystalsAndGold) {
    EnterMode(eMapType::EvenIce);
    battle()._evenice_difficulty = [] { return 5; };
    battle()._yeshuijing_count = [](Kind, int) { return 32; };
    MapBuffManager::Instance()->AddBuff(eMapBuffType::YongYeZhuFu, 1, 60);
    const float v = MapBuffManager::Instance()->GetBuffValue(eMapBuffType::YongYeZhuFu);
    ASSERT_GT(v, 0);
    EnemyGroupRecord chest = GroupOf(Kind::Boss, 50, 1, eMoHunType::ShaChong);
    chest._is_chest = true;
    chest._s_type = eEnemySpecialType::EvenIce;
    const Loot loot = Beat(chest);
    // A chest halves the 32 crystals to 16 before the blessing is applied.
    EXPECT_EQ(loot.materials.at(Mat::YeShuiJing), Truncate(16 * (1 + v)));
    // The gold is not halved. A boss of level 50 pays 3 x 110 = 330; difficulty 5 makes it 379.5,
    // which is cut to 379 before the blessing and cut once more after it.
    EXPECT_EQ(loot.gold, Truncate(std::trunc(330 * 1.15f) * (1 + v)));
}

TEST_F(BattleRewardTest, AnInstantWinDoublesTheNightsGoldOnlyWithThePurchase) {
    EnterMode(eMapType::EvenIce);
    EXPECT_EQ(Beat(GroupOf(Kind::Normal, 10, 1), true).gold, 30);
    battle()._got_yongye_liyu = [] { return true; };
    EXPECT_EQ(Beat(GroupOf(Kind::Normal, 10, 1), true).gold, 60);
    // With the purchase made, a fight still pays 30: the doubling needs both the purchase and the
    // instant win.
    EXPECT_EQ(Beat(GroupOf(Kind::Normal, 10, 1), false).gold, 30);
}

TEST_F(BattleRewardTest, ABossAsksForAReviewFromMapLevelTen) {
    std::vector<float> asked;
    battle()._review_due.Connect(*this, [&](float delay) { asked.push_back(delay); });
    // The part after the underscore counts from 0, so 0_8 is the ninth map and 0_9 the tenth. The
    // last row is far enough along, but a rare does not ask.
    const struct {
        const char* map_index;
        Kind kind;
        bool asks;
    } cases[] = {{"0_8", Kind::Boss, false}, {"0_9", Kind::Boss, true}, {"5_5", Kind::Rare, false}};
    for (const auto& [map_index, kind, asks] : cases) {
        SCOPED_TRACE(map_index);
        map()._cur_map_index = map_index;
        asked.clear();
        Beat(GroupOf(kind, 10, 1));
        // The 5 is the delay handed to the signal; an empty list means that it was not emitted at
        // all.
        EXPECT_EQ(asked, asks ? std::vector<float>{5} : std::vector<float>{});
    }
}

// A gem falls by the highest member's level: one in a hundred from level 11 to 40, 1.6 in a hundred to 50, 2.4 to 60,
// never outside. The draw that decides it is just within, or just beyond, the chance.
TEST_F(BattleRewardTest, ALuckyGemFallsByTheHighestLevelOfTheGroup) {
    const struct {
        int level;
        float chance;
        bool within, gem;
    } kCases[] = {{10, 0.01f, true, false}, {11, 0.01f, true, true},  {40, 0.01f, false, false},
                  {45, 0.016f, true, true}, {60, 0.024f, true, true}, {60, 0.024f, false, false},
                  {61, 0.024f, true, false}};
    for (const auto& [level, chance, within, gem] : kCases) {
        SCOPED_TRACE(testing::Message() << "level " << level << (within ? ", just within " : ", just beyond ")
                                        << chance);
        // The test repeats the draws of a normal group in their order: equipment, then the map's
        // materials, both refused above 0 so that neither falls, and then the number that decides
        // the gem. A draw added before these in the reward code would shift them, and the seed
        // found here would no longer fit.
        SeedWhere([&](Random& random) {
            if (random.Range(-10, 2) > 0 || random.Range(-3, 3) > 0) return false;
            const float draw = random.Value();
            // The window is 0.0005 wide: at level 45, just within means above 0.0155 and up to
            // 0.016. A number this close tells the chance of one band from that of the next.
            return within ? draw <= chance && draw > chance - 0.0005f : draw > chance && draw < chance + 0.0005f;
        });
        // At levels 10 and 61 the draw is within the neighbouring band's chance and there is still
        // no gem, which fixes the outer edges.
        Loot loot = Beat(GroupOf(Kind::Normal, level, 1));
        std::erase_if(loot.materials, [](const auto& entry) { return !IsGem(entry.first); });
        EXPECT_EQ(loot.materials.size(), gem ? 1u : 0u);
    }
}

// Materials of the map's level fall by a draw from -3 to 2, when it is 1 or more.
TEST_F(BattleRewardTest, MaterialsFallByADrawOfOneOrMore) {
    for (const int count : {2, 0, -3}) {
        // The first draw rules out equipment, the second is the one for materials. Level 10 lies
        // below the levels at which gems fall, so no gem joins the total.
        ASSERT_TRUE(draws::Next({draws::Int(0, -10, 2), draws::Int(count, -3, 3)}));
        Loot loot = Beat(GroupOf(Kind::Normal, 10, 1));
        int total = 0;
        for (const auto& [kind, amount] : loot.materials) total += amount;
        EXPECT_EQ(total, std::max(0, count)) << count;
    }
}

// The ice maiden leaves the essence that puts the fire out, while the fire burns and none is in the bag, and tells
// what it is for.
TEST_F(BattleRewardTest, TheIceMaidenLeavesTheEssenceWhileTheFireBurns) {
    const auto essence = [&](Kind kind) {
        return Beat(GroupOf(kind, 20, 1, eMoHunType::HanBingXuanNv)).materials[Mat::HanBingJingHua];
    };
    // The fire burns and the bag is empty, but a normal group of the same maiden leaves nothing:
    // it takes a boss.
    EXPECT_EQ(essence(Kind::Normal), 0);
    EXPECT_EQ(essence(Kind::Boss), 1);
    EXPECT_TRUE(RunUntil([] { return TalkManager::Instance()->IsTalking(); }, 4));
    // One essence in the bag is enough to stop the next from falling.
    MaterialBag::Instance()->AddItem(EquipMatItem::GenerateEquipMatByType(Mat::HanBingJingHua, 1), false);
    EXPECT_EQ(essence(Kind::Boss), 0);
    // The bag is emptied again, so that the last check depends on the fire being out and not on an
    // essence still held.
    MaterialBag::Instance()->RemoveItem(Mat::HanBingJingHua, 1);
    DataControl::SetMieHuo(true);
    EXPECT_EQ(essence(Kind::Boss), 0);
}

// The lava dragon beaten on the last map of the fourth area opens the talk of the area's end.
TEST_F(BattleRewardTest, TheLavaDragonOnTheFourthAreasLastMapEndsTheArea) {
    // The map without a talk comes first: a talk opened by the other one could still be up and be
    // taken for its own. That case runs the full 4 seconds, since it waits for something that must
    // not happen.
    for (const auto& [map_index, talks] : {std::pair{"4_8", false}, {"4_9", true}}) {
        map()._cur_map_index = map_index;
        Beat(GroupOf(Kind::Boss, 45, 1, eMoHunType::RongYanMoLong));
        EXPECT_EQ(RunUntil([] { return TalkManager::Instance()->IsTalking(); }, 4), talks) << map_index;
    }
}

// Every drop falls half a unit above the shown figure, a tenth of a unit about a point a tenth before it, within a
// tenth of a second after the fight's delay.
TEST_F(BattleRewardTest, DropsFallAroundTheFigureSoonAfterTheDelay) {
    Object& place = map()._map_p->AddChild();
    place.position = {4, 0, 2};
    EnemyGroupDefine& group = place.Add<EnemyGroupDefine>(GroupOf(Kind::Boss, 20, 1));
    group.Setup(false, 0);
    // The figure's place is read before the reward is given out, and needs the model that Setup
    // has just made.
    const Vec3 figure = group.GetSubModel()->object().WorldPosition();
    battle()._reward_earned.Emit(group, 0.5f, false);
    // A boss leaves at least two pieces and a rune, so the loops below have drops to look at.
    ASSERT_GE(GroundDrops().size(), 3u);
    // At 0.48 seconds, just short of the delay of 0.5, each drop must still be hidden. The next
    // run reaches 0.62, a little past the 0.6 by which the last may appear.
    RunFor(0.48f);
    for (const MapDropItem* drop : GroundDrops()) EXPECT_FALSE(drop->object().active());
    RunFor(0.14f);
    for (const MapDropItem* drop : GroundDrops()) {
        ASSERT_TRUE(drop->object().active());
        const Vec3 off = drop->object().WorldPosition() - figure;
        // Sideways a drop may lie a tenth to either side. In depth the middle is a tenth before
        // the figure, so the range runs from -0.2 to 0. The small extra allows for rounding.
        EXPECT_LE(std::abs(off.x), 0.1f + 1e-4f);
        EXPECT_THAT(off.z, AllOf(Ge(-0.2f - 1e-4f), Le(1e-4f)));
    }
}

// The gold pops up over the plate once the fight's delay has passed, for half as long again.
TEST_F(BattleRewardTest, TheGoldPopsUpOverThePlateAfterTheDelay) {
    Object& place = map()._map_p->AddChild();
    EnemyGroupDefine& group = place.Add<EnemyGroupDefine>(GroupOf(Kind::Boss, 20, 1));
    group.Setup(false, 0);
    map().SetCurrentEnemy(group);
    const int64_t before = data().GetGold();
    battle()._reward_earned.Emit(group, 1, false);
    // The balance rises with the signal itself; what waits for the delay is the tip on the screen,
    // so the expected text can be made now.
    const std::string gold = std::to_string(Truncate(data().GetGold() - before));
    const auto tip = [&] { return group.GetHud()->object().parent()->GetBelow<MapGetGoldTip>(true); };
    ASSERT_TRUE(tip());
    // The tip exists from the start, but at 0.9 of the 1-second delay it must not show the sum
    // yet; at 1.1 it must.
    RunFor(0.9f);
    EXPECT_NE(tip()->_text->text(), gold);
    RunFor(0.2f);
    EXPECT_EQ(tip()->_text->text(), gold);
}

// A boss of the night leaves more fine pieces the harder the run, the first always of the best quality; a chest
// monster past difficulty 50 leaves fewer than a boss.
TEST_F(BattleRewardTest, ABossOfTheNightLeavesMoreFinePiecesTheHarderTheRun) {
    EnterMode(eMapType::EvenIce);
    // One random piece in each fight makes the count exact: the rest are the fine pieces of the
    // hoard.
    TestBed::Instance()->_force_drop_equip_count = 1;
    const struct {
        int difficulty;
        bool chest;
        size_t hoard;
    } kCases[] = {{3, false, 1},  {7, false, 2},  {11, false, 3}, {30, false, 4},
                  {45, false, 6}, {55, false, 7}, {55, true, 4}};
    for (const auto& [difficulty, chest, hoard] : kCases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty << (chest ? ", chest monster" : ""));
        battle()._evenice_difficulty = [=] { return difficulty; };
        EnemyGroupRecord boss = Group(Kind::Boss, eMoHunType::YeMoLingZhu);
        boss._s_type = eEnemySpecialType::EvenIce;
        boss._is_chest = chest;
        const Loot loot = Beat(boss);
        ASSERT_EQ(loot.pieces.size(), 1 + hoard);
        // A hoard of one, as at difficulty 3, need not hold a piece of quality 5; from two on the
        // first must be. Index 0 is the random piece, so the hoard begins at 1.
        EXPECT_TRUE(hoard < 2 || loot.pieces[1]._quality == 5);
        for (size_t i = 1; i < loot.pieces.size(); ++i) EXPECT_GE(loot.pieces[i]._quality, 4);
    }
    // The hoard belongs to the soul, not to every boss of the night: this one leaves its random
    // piece alone, although the difficulty is still the 55 of the last case.
    EnemyGroupRecord plain = Group(Kind::Boss, eMoHunType::MuZhuang);
    plain._s_type = eEnemySpecialType::EvenIce;
    EXPECT_EQ(Beat(plain).pieces.size(), 1u);
}

// Past the seventh map of the story, or with a reach that cannot be read, swords and bows fall again.
TEST_F(BattleRewardTest, SwordsAndBowsFallPastTheSeventhMap) {
    TestBed::Instance()->_force_drop_equip_count = 100;
    // The first two lie just past the seventh map and in the next area. The last is no index, and
    // must not switch the filter on.
    for (const char* reach : {"0_7", "1_0", "abc"}) {
        DataControl::SetReachMapIndex(reach);
        const Loot loot = Beat(Group(Kind::Normal));
        EXPECT_TRUE(std::ranges::any_of(loot.pieces, [](const EquipmentData& piece) {
            return piece._type == eEquipmentType::Weapon_Sword || piece._type == eEquipmentType::Weapon_Bow;
        })) << reach;
    }
}

// Any group whose shown member is a cactus leaves a fine piece; only a gold group adds thorns.
TEST_F(BattleRewardTest, AnyCactusGroupLeavesAFinePieceButOnlyAGoldOneThorns) {
    // A draw of 0 leaves no random piece, so the one piece found below is the cactus's own.
    NextIntDraw(-10, 2, 0);
    const Loot loot = Beat(GroupOf(Kind::Normal, 20, 1, eMoHunType::XianRenZhang));
    ASSERT_EQ(loot.pieces.size(), 1u);
    EXPECT_GE(loot.pieces[0]._quality, 4);
    EXPECT_EQ(loot.materials.count(Mat::XianRenZhangDeCi), 0u);
}

// The Mine's gems come three of star 0 to one of star 1: what is left over falls at star 0, each full three as one of
// star 1. The count is 2 to 4 plus the Mine's difficulty.
TEST_F(BattleRewardTest, TheMinesGemsComeInStarsOfThree) {
    EnterMode(eMapType::Mine);
    const struct {
        eMoHunType soul;
        int difficulty;
        Mat gem;
        std::set<int> counts;
    } kCases[] = {{eMoHunType::MineRed, 3, Mat::Gem_Red, {5, 6, 7}},
                  {eMoHunType::MineOrange, 0, Mat::Gem_Orange, {2, 3, 4}}};
    for (const auto& [soul, difficulty, gem, counts] : kCases) {
        SCOPED_TRACE(EnumName(soul));
        map()._fuben_difficulty = difficulty;
        std::set<int> seen;
        for (int i = 0; i < 30; ++i) {
            // Two members leave no more gems than one: the counts stay 2 to 4 plus the difficulty.
            const Loot loot = Beat(GroupOf(Kind::Normal, 10, 2, soul));
            const auto count = [&](int star) {
                const auto found = loot.by_star.find({gem, star});
                return found == loot.by_star.end() ? 0 : found->second;
            };
            // Turns both stars back into the number drawn. A count of 7 must lie there as one of
            // star 0 and two of star 1, a count of 6 as two of star 1 and nothing else.
            const int n = count(0) + 3 * count(1);
            seen.insert(n);
            EXPECT_EQ(count(0), n % 3) << n;
            EXPECT_EQ(count(1), n / 3) << n;
        }
        // After 30 fights each possible count must have come up, and no other.
        EXPECT_EQ(seen, counts);
    }
}

// A chest monster's crystals are halved first and then swollen by the night's blessing; it leaves none of the map's
// materials.
TEST_F(BattleRewardTest, AChestMonsterHalvesItsCrystalsBeforeTheBlessing) {
    EnterMode(eMapType::EvenIce);
    battle()._evenice_difficulty = [] { return 29; };
    battle()._yeshuijing_count = [](Kind, int) { return 7; };
    battle()._zhihan_count = [](Kind, int) { return 0; };
    MapBuffManager::Instance()->AddBuff(eMapBuffType::YongYeZhuFu, 1, 60);
    const float v = MapBuffManager::Instance()->GetBuffValue(eMapBuffType::YongYeZhuFu);
    ASSERT_GT(v, 0);
    for (const bool chest : {true, false}) {
        EnemyGroupRecord group = GroupOf(Kind::Normal, 20, 1, chest ? eMoHunType::ChestMonster : eMoHunType::MuZhuang);
        group._is_chest = chest;
        group._s_type = eEnemySpecialType::EvenIce;
        for (int i = 0; i < 10; ++i) {
            const Loot loot = Beat(group);
            // Half of 7 is cut to 3 before the blessing, so the chest's crystals come from 3 x (1
            // + v) and not from 3.5.
            EXPECT_EQ(loot.materials.at(Mat::YeShuiJing), Truncate((chest ? 3 : 7) * (1 + v))) << chest;
            if (chest) {
                for (const auto& [kind, count] : loot.materials)
                    EXPECT_TRUE(IsGem(kind) || kind == Mat::YeShuiJing) << EnumName(kind);
            }
        }
    }
}

// The team's talent for wealth adds its percentage to the gold of a fight, but not of an instant win.
TEST_F(BattleRewardTest, TheTalentForWealthAddsToTheGoldOfAFight) {
    GiftData wealth;
    wealth._type = eGiftType::FuHao;
    wealth._level = 1;
    hero(0)._gifts.push_back(wealth);
    const float talent = map().GetTeamGiftValue(eGiftType::FuHao, true);
    ASSERT_GT(talent, 0);
    const float extra = data().GetTeamExtraGold();
    // Two enemies of level 10 pay 60. The talent is a percentage and joins the team's extra gold
    // in one factor before the sum is cut.
    EXPECT_EQ(Beat(GroupOf(Kind::Normal, 10, 2)).gold, Truncate(60 * (1 + talent / 100 + 0.01f * extra)));
    EXPECT_EQ(Beat(GroupOf(Kind::Normal, 10, 2), true).gold, 60);
}

// Up to difficulty 60 the night's equipment follows the team's average level, at most 55, not the enemy's.
TEST_F(BattleRewardTest, TheNightsEquipmentFollowsTheTeamUpToDifficultySixty) {
    EnterMode(eMapType::EvenIce);
    // The cap of 60 lies above the levels expected here, so it is the limit of 55 that holds back
    // a team of level 70: 54 to 56 with the usual step either way. At difficulty 61 the enemy's
    // level of 40 counts, which gives 39 to 41.
    data()._maxEquipLevel = 60;
    SetTeam({0, 1}, 70);
    ASSERT_EQ(data().GetHeroAvgLevel(), 70);
    TestBed::Instance()->_force_drop_equip_count = 1;
    const struct { int difficulty, least, most; } kCases[] = {{5, 54, 56}, {60, 54, 56}, {61, 39, 41}};
    for (const auto& [difficulty, least, most] : kCases) {
        SCOPED_TRACE(difficulty);
        battle()._evenice_difficulty = [=] { return difficulty; };
        EnemyGroupRecord boss = GroupOf(Kind::Boss, 40, 1, eMoHunType::YeMoLingZhu);
        boss._s_type = eEnemySpecialType::EvenIce;
        const Loot loot = Beat(boss);
        ASSERT_GE(loot.pieces.size(), 2u);
        for (const EquipmentData& piece : loot.pieces) EXPECT_THAT(piece._level, Between(least, most));
    }
}

// A sword or bow thrown back on the first maps is rolled again, and the new piece is not forged.
TEST_F(BattleRewardTest, APieceRolledAgainOnTheFirstMapsIsNotForged) {
    EnterMode(eMapType::Normal);
    map()._map_define->_is_fuben = true;
    // At difficulty 5 a fine piece is forged to level 1 or 2, so a fine piece of level 0 can come
    // from nowhere but the second roll.
    data().SetFuBenDifficulty(map()._cur_map_index, 5);
    TestBed::Instance()->_force_drop_equip_count = 300;
    for (const auto& [reach, filtered] : {std::pair{"0_6", true}, {"1_0", false}}) {
        SCOPED_TRACE(reach);
        DataControl::SetReachMapIndex(reach);
        // Pieces below quality 4 are left out, as they say nothing about a second roll. Among 300
        // pieces some fine one must be unforged while the filter is on, and none once it is off.
        int unforged = 0;
        for (const EquipmentData& piece : Beat(GroupOf(Kind::Boss, 20, 1)).pieces)
            unforged += piece._quality >= 4 && piece._forge_level == 0;
        EXPECT_EQ(unforged > 0, filtered);
    }
}

// The cactus's fine piece is never forged, even where the random pieces are.
TEST_F(BattleRewardTest, TheCactussFinePieceIsNeverForged) {
    EnterMode(eMapType::Normal);
    map()._map_define->_is_fuben = true;
    data().SetFuBenDifficulty(map()._cur_map_index, 5);
    for (int i = 0; i < 10; ++i) {
        const Loot loot = Beat(GroupOf(Kind::Gold, 20, 1, eMoHunType::XianRenZhang));
        ASSERT_EQ(loot.pieces.size(), 2u);
        // The random piece shows that forging is at work on this map: if it is fine, it is forged.
        // Without that, level 0 on the cactus's piece would prove little.
        EXPECT_TRUE(loot.pieces[0]._quality < 4 || loot.pieces[0]._forge_level >= 1);
        EXPECT_GE(loot.pieces[1]._quality, 4);
        EXPECT_EQ(loot.pieces[1]._forge_level, 0);
    }
}

// Within the bands a rare group doubles the chance of a gem and a boss makes it six times as great: over many fights
// a boss of level 45 leaves one in about ten (a normal group one in sixty), a rare of level 55 one in about twenty (a
// normal group one in forty).
TEST_F(BattleRewardTest, RaresAndBossesFindGemsMoreOften) {
    // For the boss 400 x 6 x 0.016 is about 38 fights with a gem, for the rare 1500 x 2 x 0.024 is
    // 72. A normal group would come to about 6 and 36, both below the least number allowed.
    const struct {
        Kind kind;
        int level, fights, least, most;
    } kCases[] = {{Kind::Boss, 45, 400, 20, 60}, {Kind::Rare, 55, 1500, 50, 95}};
    for (const auto& [kind, level, fights, least, most] : kCases) {
        SCOPED_TRACE(EnumName(kind));
        int gems = 0;
        for (int i = 0; i < fights; ++i) {
            const Loot loot = Beat(GroupOf(kind, level, 1));
            gems += std::ranges::any_of(loot.materials, [](const auto& entry) { return IsGem(entry.first); });
        }
        EXPECT_THAT(gems, Between(least, most));
    }
}

// The equipment of a group is drawn about its highest member's level, not its first's.
TEST_F(BattleRewardTest, EquipmentFollowsTheGroupsHighestMember) {
    data()._maxEquipLevel = 80;
    EnemyGroupRecord blue = GroupOf(Kind::Blue, 10, 3);
    // The highest level stands in the middle and the first and last differ from it, so taking
    // either of them, or an average, would miss the range of 24 to 26.
    blue._enemys[1]._lv = 25;
    blue._enemys[2]._lv = 18;
    for (int i = 0; i < 10; ++i) {
        const Loot loot = Beat(blue);
        ASSERT_EQ(loot.pieces.size(), 1u);
        EXPECT_THAT(loot.pieces[0]._level, Between(24, 26));
    }
}

// A blessing, a talent and the team's equipment add their percentages to one factor, for gold as for experience; they
// are not multiplied one by another.
TEST_F(BattleRewardTest, BlessingTalentAndTeamAddUpForGoldAndExperience) {
    // Level 20 is below the cap, so the hero can take the experience measured here.
    SetTeam({0}, 20);
    for (const eGiftType type : {eGiftType::FuHao, eGiftType::CaoLian}) {
        GiftData gift;
        gift._type = type;
        gift._level = 1;
        hero(0)._gifts.push_back(gift);
    }
    MapBuffManager::Instance()->AddBuff(eMapBuffType::ZhaoCai, 1, 60);
    MapBuffManager::Instance()->AddBuff(eMapBuffType::KaiZhi, 1, 60);
    // The three percentages are summed before they are used: 10 and 5 would make a factor of 1.15,
    // where multiplying one by another would make 1.155.
    const float wealth = MapBuffData::GetValue(eMapBuffType::ZhaoCai, 1) +
                         map().GetTeamGiftValue(eGiftType::FuHao, true) + data().GetTeamExtraGold();
    const float drill = MapBuffData::GetValue(eMapBuffType::KaiZhi, 1) +
                        map().GetTeamGiftValue(eGiftType::CaoLian, true) + data().GetTeamExtraExp();
    ASSERT_GT(MapBuffData::GetValue(eMapBuffType::ZhaoCai, 1), 0);
    ASSERT_GT(MapBuffData::GetValue(eMapBuffType::KaiZhi, 1), 0);
    ASSERT_GT(map().GetTeamGiftValue(eGiftType::FuHao, true), 0);
    ASSERT_GT(map().GetTeamGiftValue(eGiftType::CaoLian, true), 0);
    const int64_t before = hero(0)._charState._exp;
    // Five of level 10: 150 gold, and 5 x 55 x 0.85 = 233.75 experience.
    EXPECT_EQ(Beat(GroupOf(Kind::Normal, 10, 5)).gold, Truncate(150 * (1 + wealth / 100)));
    EXPECT_EQ(hero(0)._charState._exp - before, Truncate(233.75f * (1 + drill / 100)));
}

// In the night an instant win swells the gold by the blessing before any fraction is cut off, and then doubles it.
TEST_F(BattleRewardTest, TheNightsBlessingSwellsAnInstantWinBeforeItIsDoubled) {
    EnterMode(eMapType::EvenIce);
    battle()._evenice_difficulty = [] { return 5; };
    battle()._got_yongye_liyu = [] { return true; };
    MapBuffManager::Instance()->AddBuff(eMapBuffType::YongYeZhuFu, 1, 60);
    const float v = MapBuffManager::Instance()->GetBuffValue(eMapBuffType::YongYeZhuFu);
    ASSERT_GT(v, 0);
    EnemyGroupRecord group = GroupOf(Kind::Normal, 20, 1);
    group._s_type = eEnemySpecialType::EvenIce;
    // 50 x 1.15 = 57.5: a fight cuts it to 57 before the blessing.
    EXPECT_EQ(Beat(group).gold, Truncate(57 * (1 + v)));
    // The cut comes before the doubling. Were v 0.25, 57.5 x 1.25 = 71.875 would be cut to 71 and
    // doubled to 142, where doubling first would give 143.
    EXPECT_EQ(Beat(group, true).gold, 2 * Truncate(57.5f * (1 + v)));
    battle()._got_yongye_liyu = [] { return false; };
    // Without the purchase the same cut sum is paid once, still from 57.5 and not from the 57 of a
    // fight.
    EXPECT_EQ(Beat(group, true).gold, Truncate(57.5f * (1 + v)));
}

}  // namespace
