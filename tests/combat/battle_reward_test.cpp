#include <gmock/gmock.h>

#include <set>

#include "combat/battle_control.h"
#include "core/economicystem.h"
#include "core/test_bed.h"
#include "items/equipment/equipment.h"
#include "items/materials/equip_mat_item.h"
#include "items/souls/mo_hun_type.h"
#include "platform/base/numbers.h"
#include "story/map_buff_manager.h"
#include "support/battle_setup.h"
#include "support/ground.h"
#include "support/hero_test.h"
#include "units/unit_template.h"
#include "world/drops/map_drop_item.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"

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
        std::map<Mat, int> materials;
        int souls = 0;

        int runes() const {
            int count = 0;
            for (const auto& [kind, amount] : materials)
                count += kind >= Mat::SkillRune_YeHuo && kind <= Mat::SkillRune_MianBing ? amount : 0;
            return count;
        }
    };

    void SetUp() override {
        HeroTest::SetUp();
        SetTeam({0}, data()._maxLevel);
    }

    static MapControl& map() { return *MapControl::Instance(); }
    static BattleControl& battle() { return *BattleControl::Instance(); }

    static void EnterMode(eMapType type) {
        map().MoveToMap("0_0", false);
        map()._map_define->_map_type = type;
    }

    // Of level 10.
    static EnemyGroupRecord Group(Kind kind, eMoHunType soul = eMoHunType::KuLou, size_t members = 1) {
        EnemyGroupRecord group = MakeGroup(std::vector<std::string>(members, "skeletons/footman"), kind);
        auto unit = std::make_shared<UnitTemplate>(*group._enemys[0]._enemy_obj);
        unit->_enemy_mohun = soul;
        for (EnemyDefine& member : group._enemys) member = {member._pos, 10, unit};
        return group;
    }

    static Loot Beat(EnemyGroupRecord record, bool direct_win = false) {
        Loot loot{.gold = -data().GetGold()};
        Object& place = map()._map_p->AddChild();
        battle()._reward_earned.Emit(place.Add<EnemyGroupDefine>(std::move(record)), 0.5f, direct_win);
        DestroyNow(place);
        loot.gold += data().GetGold();
        for (MapDropItem* drop : GroundDrops()) {
            if (auto* piece = dynamic_cast<Equipment*>(drop->_item.get())) loot.pieces.push_back(piece->_data);
            if (auto* stack = dynamic_cast<EquipMatItem*>(drop->_item.get()))
                loot.materials[stack->_type] += stack->_count * (IsGem(stack->_type) && stack->_star ? 3 : 1);
            loot.souls += drop->_mohun != nullptr;
            DestroyNow(drop->object());
        }
        return loot;
    }
};

TEST_F(BattleRewardTest, ExperienceIsSharedAmongThoseWhoCanGrowAndIsSaved) {
    SetTeam({0, 1, 2}, 30);
    hero(2)._charState._level = data()._maxLevel;
    Beat(Group(Kind::Normal, eMoHunType::KuLou, 5));
    const int share = Truncate(5.f * Economicystem::GetEnemyExp(10) * 0.85f * 0.8f);
    Restart();
    EXPECT_EQ(hero(0)._charState._exp, share);
    EXPECT_EQ(hero(1)._charState._exp, share);
    EXPECT_EQ(hero(2)._charState._exp, 0);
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
        for (int i = 0; i < 20; ++i) {
            Loot loot = Beat(Group(expected.kind));
            EXPECT_EQ(loot.gold, expected.gold);
            EXPECT_THAT(std::ssize(loot.pieces), Between(expected.least_pieces, expected.most_pieces));
            EXPECT_THAT(loot.runes(), Between(expected.least_runes, expected.most_runes));
            EXPECT_GE(loot.souls, expected.kind == Kind::Gold);
        }
    }
}

TEST_F(BattleRewardTest, DifficultyRaisesGoldAndBlessingsCountOnlyInAFight) {
    map()._fuben_difficulty = 5;
    MapBuffManager::Instance()->AddBuff(eMapBuffType::ZhaoCai, 1, 60);
    EXPECT_EQ(Beat(Group(Kind::Normal), true).gold, 60);
    EXPECT_EQ(Beat(Group(Kind::Normal)).gold,
              Truncate(60 * (1 + MapBuffData::GetValue(eMapBuffType::ZhaoCai, 1) / 100)));
}

TEST_F(BattleRewardTest, TheFirstMapsDropNoSwordsOrBows) {
    TestBed::Instance()->_force_drop_equip_count = 100;
    const Loot loot = Beat(Group(Kind::Normal));
    EXPECT_EQ(loot.pieces.size(), 100u);
    for (const EquipmentData& piece : loot.pieces)
        EXPECT_TRUE(piece._type != eEquipmentType::Weapon_Sword && piece._type != eEquipmentType::Weapon_Bow);
}

TEST_F(BattleRewardTest, ACactusLeavesThornsAndAFinePiece) {
    Loot loot = Beat(Group(Kind::Gold, eMoHunType::XianRenZhang));
    EXPECT_THAT(loot.materials[Mat::XianRenZhangDeCi], Between(3, 5));
    ASSERT_EQ(loot.pieces.size(), 2u);
    EXPECT_GE(loot.pieces[1]._quality, 4);
    EXPECT_EQ(loot.souls, 0);
}

TEST_F(BattleRewardTest, TheMinePaysInGemsAndKeepsOnlyFinePieces) {
    EnterMode(eMapType::Mine);
    map()._fuben_difficulty = 4;
    TestBed::Instance()->_force_drop_equip_count = 20;
    Loot loot = Beat(Group(Kind::Normal, eMoHunType::MineBlue));
    EXPECT_EQ(loot.gold, 30);
    EXPECT_THAT(loot.materials, ElementsAre(testing::Pair(Mat::Gem_Blue, Between(6, 8))));
    for (const EquipmentData& piece : loot.pieces) EXPECT_GE(piece._quality, 4);
}

TEST_F(BattleRewardTest, ABossOfTheEternalNightLeavesCrystalsAndAHoard) {
    EnterMode(eMapType::EvenIce);
    battle()._evenice_difficulty = [] { return 25; };
    battle()._yeshuijing_count = [](Kind, int difficulty) { return difficulty; };
    EnemyGroupRecord boss = Group(Kind::Boss, eMoHunType::YeMoLingZhu);
    boss._s_type = eEnemySpecialType::EvenIce;
    Loot loot = Beat(boss);
    EXPECT_EQ(loot.gold, 157);
    EXPECT_EQ(loot.materials[Mat::YeShuiJing], 25);
    EXPECT_EQ(loot.runes(), 0);
    ASSERT_THAT(std::ssize(loot.pieces), Between(6, 7));
    EXPECT_EQ(loot.pieces.end()[-4]._quality, 5);
}

TEST_F(BattleRewardTest, ForgeLevelsFollowTheNightsDifficulty) {
    EnterMode(eMapType::EvenIce);
    const auto levels_at = [](int difficulty) {
        battle()._evenice_difficulty = [=] { return difficulty; };
        battle()._yibian_difficulty = [=] { return std::max(0, difficulty - 100); };
        std::set<int> levels;
        for (int i = 0; i < 300; ++i) levels.insert(battle().GetDropEquipForgeLv());
        return levels;
    };
    EXPECT_THAT(levels_at(79), ElementsAre(0));
    EXPECT_THAT(levels_at(90), ElementsAre(0, 1));
    EXPECT_THAT(levels_at(150), ElementsAre(6, 7));
}

}  // namespace
