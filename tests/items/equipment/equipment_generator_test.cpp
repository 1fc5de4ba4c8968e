#include "items/equipment/equipment_generator.h"

#include <cmath>
#include <map>
#include <set>

#include "core/data_control.h"
#include "items/equipment/equipment_define.h"
#include "support/game_test.h"

namespace {

using enum eEquipmentAttrType;
using Type = eEquipmentType;

class EquipmentGeneratorTest : public GameTest {
protected:
    static EquipmentData Make(int level, int quality, Type type = Type::None, float ancient = 0, float suit = 0) {
        return EquipmentGenerator::GenerateEquipment(level, 0, 0, type, -1, quality, ancient, 0, suit)->_data;
    }
};

TEST(AttrValueTest, FollowsLevelQualityGradeAndRoll) {
    struct Case {
        eEquipmentAttrType type;
        int level, quality, yuangu;
        bool main;
        float roll, value;
    };
    for (const Case& c : {
             Case{Damage, 50, 4, 0, true, 85, 591},
             Case{Damage, 10, 0, 0, true, 100, 96},
             Case{Damage, 50, 5, 1, true, 90, 707},  // five levels more, and it keeps its roll as a legendary
             Case{Attr_Str, 0, 0, 0, false, 50, 1},
             Case{Attr_Str, 20, 5, 0, false, 50, 70},
             Case{Armor, 10, 5, 0, true, 80, 111},  // as a float, 80 × 0.01 falls just short of 0.8
             Case{Armor, 10, 5, 0, false, 80, 70},
             Case{Armor, 10, 4, 2, true, 60, 262},
             Case{CritValue, 1, 3, 0, false, 110, 70},
             Case{CritRate, 9, 0, 0, false, 100, 4},
             Case{CritRate, 9, 2, 2, false, 90, 8.8f},    // 8.75, up to the even tenth
             Case{BlockRate, 9, 2, 2, false, 90, 26.2f},  // 26.25, down to it
             Case{BlockRate, 9, 5, 0, false, 60, 21},
             Case{CritValue2, 1, 0, 0, true, 50, 140},
             Case{AtkSpeed, 60, 5, 2, true, 116, 0.1f},
             Case{static_cast<eEquipmentAttrType>(191), 60, 4, 0, false, 100, 0.1f},
         }) {
        EXPECT_EQ(EquipmentGenerator::GetAttrValueByLevel(c.type, c.level, c.quality, c.yuangu, c.main, c.roll),
                  c.value)
            << EnumName(c.type);
    }
}

TEST_F(EquipmentGeneratorTest, MagicFindDecidesTheQuality) {
    struct Case {
        float source, player;
        std::array<double, 6> percents;
    };
    for (const Case& c : {Case{1, 0, {90, 8, 1.5, 0.3, 0.2, 0}}, Case{10, 0, {0, 80, 15, 3, 2, 0}},
                          Case{20, 100, {0, 40, 45, 9, 4.5, 1.5}}}) {
        std::array<double, 6> seen{};
        for (int i = 0; i < 10000; ++i) {
            const auto piece = EquipmentGenerator::GenerateEquipment(20, c.source, c.player, {}, -1, -1, 0, 0, 0);
            seen[piece->_data._quality] += 0.01;
        }
        for (int quality = 0; quality < 6; ++quality) {
            EXPECT_NEAR(seen[quality], c.percents[quality], 0.3 * std::sqrt(c.percents[quality])) << quality;
        }
    }
}

TEST_F(EquipmentGeneratorTest, LowLevelsCapTheQuality) {
    for (auto [level, quality] : {std::pair{-3, 3}, {9, 3}, {10, 4}, {14, 4}, {15, 5}}) {
        EXPECT_EQ(Make(level, 5)._quality, quality) << level;
    }
    EXPECT_EQ(Make(-3, 0)._level, 1);
    EXPECT_EQ(Make(999, 0)._level, DataControl::Instance()->_maxEquipLevel);
}

TEST_F(EquipmentGeneratorTest, OrdinaryPiecesHaveTheirDesignsAttributesAndThenNewOnes) {
    std::set<std::pair<Type, int>> designs;
    for (int i = 0; i < 5000; ++i) {
        const EquipmentData piece = Make(30, i % 5);
        designs.insert({piece._type, piece._unique_id});
        const auto& design = EquipmentDefineAll::Instance()->FindDefine(piece._type)->_equips_define[piece._unique_id];
        const int wanted = Equipment::GetAttrCount(piece._quality);
        const int fixed = std::min<int>(wanted, design._fixed_attrs.size());
        const int given = fixed + (piece._unique_id == 8);
        ASSERT_EQ(std::ssize(piece._attrs), 1 + std::max(wanted, given));

        std::set kinds{piece._attrs[0]._type};
        for (int n = 1; n < std::ssize(piece._attrs); ++n) {
            const EquipmentAttr& attr = piece._attrs[n];
            const bool is_new = kinds.insert(attr._type).second;
            ASSERT_TRUE(n <= fixed   ? attr._type == design._fixed_attrs[n - 1]
                        : n == given ? attr._type >= Attr_Str && attr._type <= Attr_Int
                                     : is_new);
            ASSERT_TRUE(attr._value1 >= 85 && attr._value1 <= 115);
        }
    }
    EXPECT_EQ(designs.size(), 17 * 9);
}

TEST_F(EquipmentGeneratorTest, OnlyFinePiecesAreAncientSuitedOrSocketed) {
    int ancient = 0, sockets = 0;
    std::set<eSuitType> suits;
    for (int i = 0; i < 3000; ++i) {
        const EquipmentData plain = Make(30, 3, Type::None, 1, 100);
        ASSERT_EQ(plain._yuangu + plain._gem_info + ToInt(plain._suit_id), 0);

        const EquipmentData fine = Make(30, 4 + i % 2, Type::None, 0.3f, 100);
        ancient += fine._yuangu > 0;
        sockets += fine._gem_info;
        suits.insert(fine._suit_id);
        ASSERT_TRUE(EquipmentGenerator::CheckEquipSuitValid(fine._type, fine._suit_id));
    }
    EXPECT_NEAR(ancient, 900, 90);
    EXPECT_NEAR(sockets, 450, 70);
    EXPECT_EQ(suits.size(), EnumValues<eSuitType>().size());
}

TEST_F(EquipmentGeneratorTest, HeroesWearTheirOwnWeaponsAndOffhands) {
    // Zhao Yun, Liu Bei and Xu Shu: one of each main attribute.
    const std::map<Type, std::vector<bool>> wearers = {{Type::Weapon_Pike, {true, false, false}},
                                                       {Type::Shield, {true, false, false}},
                                                       {Type::Offhand, {false, true, false}},
                                                       {Type::Book, {false, false, true}},
                                                       {Type::Head_Int, {true, true, true}}};
    for (const auto& [type, allowed] : wearers) {
        for (int hero = 0; hero < 3; ++hero) {
            EXPECT_EQ(EquipmentGenerator::CheckHeroValidEquipType(hero, type), allowed[hero]) << EnumName(type);
        }
    }
    EXPECT_FALSE(EquipmentGenerator::CheckHeroValidEquipType(16, Type::Head));
    EXPECT_FALSE(EquipmentGenerator::CheckEquipSuitValid(Type::Book, eSuitType::YiShenShiDan));
}

TEST_F(EquipmentGeneratorTest, ALegendarysMainAttributeFollowsItsType) {
    struct Case {
        Type type;
        int yuangu;
        eEquipmentAttrType kind;
        int low, high;
    };
    for (const Case& c : {Case{Type::Weapon_2Sword, 0, Damage, 75, 91}, Case{Type::Weapon_Pike, 1, Damage, 81, 100},
                          Case{Type::Weapon_Staff, 2, Damage, 100, 125}, Case{Type::Shield, 0, BlockRate, 100, 0},
                          Case{Type::Chest_Dex, 0, Armor, 80, 0}, Case{Type::Foot_Int, 0, Armor, 60, 0}}) {
        const auto piece = EquipmentGenerator::GenerateFixedEquipment(20, c.type, 3, c.yuangu, 0, {}, 0);
        EXPECT_EQ(piece->_data._attrs[0], (EquipmentAttr{c.kind, c.low, c.high, 20, 5, c.yuangu, true}));
        EXPECT_EQ(piece->_data._unique_id, 103);
    }
}

TEST_F(EquipmentGeneratorTest, ATypeWithoutACatalogueHasOnlyItsMainAttribute) {
    const EquipmentData accessory = Make(20, 4, Type::Acce);
    EXPECT_EQ(accessory._attrs.size(), 1);
    EXPECT_EQ(accessory._unique_id, 0);
    EXPECT_EQ(EquipmentGenerator::GenerateFixedEquipment(20, Type::Acce, -1, 0, 0, {}, 0), nullptr);
}

}  // namespace
