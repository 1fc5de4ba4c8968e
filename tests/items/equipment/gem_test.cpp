#include "items/equipment/gem.h"

#include <gtest/gtest.h>

#include "items/materials/equip_mat_item_type.h"

namespace {

using enum eEquipMatItemType;

TEST(GemTest, GoesIntoASocketAndComesOutTheSame) {
    for (const auto type : {Gem_Red, Gem_Green, Gem_Blue, Gem_Yellow, Gem_Orange}) {
        for (int star = 0; star <= Gem::GemMaxStar; ++star) {
            EXPECT_EQ(Gem::GetGemMatType(Gem::GetGemInfo(type, star)), type);
            EXPECT_EQ(Gem::GetGemLv(Gem::GetGemInfo(type, star)), star);
        }
    }
    EXPECT_EQ(Gem::GetGemInfo(Gem_Yellow, 12), 409);
    EXPECT_EQ(Gem::GetGemInfo(ShouGu, 1), 0);
    EXPECT_EQ(Gem::GetGemNameBase(310), "Blue9");
    for (const int code : {-101, 0, 1, 5, 100, 111, 200, 601}) {
        EXPECT_EQ(Gem::GetGemType(code), eGemType::None) << code;
        EXPECT_EQ(Gem::GetGemLv(code), 0) << code;
    }
}

TEST(GemTest, ItsBonusDependsOnWhereItSits) {
    using enum eEquipmentAttrType;
    using enum eEquipmentType;
    struct Case {
        int code;
        eEquipmentType piece;
        eEquipmentAttrType kind;
        float value;
    };
    for (const Case& c :
         {Case{109, Weapon_Bow, Damage_Percent, 30}, Case{109, Shield, CritRate, 20},
          Case{301, Acce, ReduceManaCost, 8}, Case{502, Head_Int, AllMagicResist, 90},
          Case{502, Chest, PhysicResist, 9}, Case{502, Foot_Dex, DodgeRate, 6}, Case{150, Head, {}, 0}}) {
        const GemAttr bonus = Gem::GetGemAttr(c.code, c.piece).value();
        EXPECT_EQ(std::pair(bonus._type, bonus._value), std::pair(c.kind, c.value)) << c.code;
    }
    EXPECT_FALSE(Gem::GetGemAttr(Gem::kEmptySocket, Head));
}

TEST(GemTest, PricesDoubleWithEachStarAndDrawsSkipWhatIsExcluded) {
    EXPECT_EQ(Gem::GetDropGemCost(3), 8000);
    EXPECT_EQ(Gem::GetCombineGoldCount(3), 80000);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Gem::GetRandomGemType({Gem_Red, Gem_Green, Gem_Blue, Gem_Yellow}), Gem_Orange);
}

}  // namespace
