/*
 * Pins down how a gem's colour and star pack into one integer and what is later read from it:
 * bonus, price, drop and display text. The integer is the colour's hundred plus the star plus one,
 * so a red gem of star 0 is 101 and an orange one of star 3 is 504. Encoding starts from a
 * material type, while decoding, bonuses and names start from the bare integer. There is no
 * fixture, and the tests call static functions directly.
 */
#include "items/equipment/gem.h"

#include <gtest/gtest.h>

#include <set>

#include "items/materials/equip_mat_item_type.h"
#include "platform/text/text.h"

namespace {

using enum eEquipMatItemType;

TEST(GemTest, GoesIntoASocketAndComesOutTheSame) {
    for (const auto type : {Gem_Red, Gem_Green, Gem_Blue, Gem_Yellow, Gem_Orange}) {
        for (int star = 0; star <= Gem::GemMaxStar; ++star) {
            EXPECT_EQ(Gem::GetGemMatType(Gem::GetGemInfo(type, star)), type);
            EXPECT_EQ(Gem::GetGemLv(Gem::GetGemInfo(type, star)), star);
        }
    }
    // A star above the limit is held at 8, so 12 gives 400 + 8 + 1 = 409.
    EXPECT_EQ(Gem::GetGemInfo(Gem_Yellow, 12), 409);
    EXPECT_EQ(Gem::GetGemInfo(ShouGu, 1), 0);
    EXPECT_EQ(Gem::GetGemNameBase(310), "Blue9");
    // A negative code, an ending of 00 or 11, a bare small number and a sixth hundred all have no
    // colour. Their level is 0, which is also a real star, so a caller has to look at the type to
    // tell them apart.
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
    // The nonzero bonuses are (star + 2) times a step set by colour and slot: 109 is star 8, so a
    // bow gets 10 * 3 = 30 and a shield 10 * 2 = 20. Variants such as Head_Int follow their plain
    // slot, and HunHe and None follow Acce. Codes 150 and 611 still return a bonus, but with a
    // zero kind and a zero value.
    for (const Case& c : {Case{109, Weapon_Bow, Damage_Percent, 30},
                          Case{109, Shield, CritRate, 20},
                          Case{301, Acce, ReduceManaCost, 8},
                          Case{502, Head_Int, AllMagicResist, 90},
                          Case{502, Chest, PhysicResist, 9},
                          Case{502, Foot_Dex, DodgeRate, 6},
                          Case{150, Head, {}, 0},
                          Case{503, Head, AllMagicResist, 120},
                          Case{503, Chest_Dex, PhysicResist, 12},
                          Case{503, Foot_Int, DodgeRate, 8},
                          Case{503, Acce, AddPhysicDamagePercent, 8},
                          Case{503, Weapon_Pike, DrawLife, 8},
                          Case{401, Book, Attr_VitPercent, 8},
                          Case{302, Acce, ReduceManaCost, 12},
                          Case{206, Weapon_Staff, CritValue, 140},
                          Case{206, Head_Int, Attr_Dex, 210},
                          Case{206, Offhand, CritValue, 140},
                          Case{304, Weapon_Sword, AllMagicPercent, 10},
                          Case{304, Foot, Attr_Int, 150},
                          Case{405, Weapon_2Sword, BossDamage, 12},
                          Case{405, Chest_Int, Attr_Vit, 180},
                          Case{101, Foot_Dex, Attr_Str, 60},
                          Case{303, HunHe, ReduceManaCost, 16},
                          Case{303, eEquipmentType::None, ReduceManaCost, 16},
                          Case{110, Weapon_Sword, Damage_Percent, 33},
                          Case{510, Foot_Dex, DodgeRate, 22},
                          Case{611, Head, {}, 0}}) {
        const GemAttr bonus = Gem::GetGemAttr(c.code, c.piece).value();
        EXPECT_EQ(std::pair(bonus._type, bonus._value), std::pair(c.kind, c.value))
            << c.code << " " << EnumName(c.piece);
    }
    EXPECT_FALSE(Gem::GetGemAttr(Gem::kEmptySocket, Head));
}

TEST(GemTest, PricesDoubleWithEachStarAndDrawsSkipWhatIsExcluded) {
    EXPECT_EQ(std::tuple(Gem::GetCombineGoldCount(0), Gem::GetDropGemCost(0), Gem::GetCombineMatCount()),
              std::tuple(10000, 1000, 3));
    // Three doublings from the star 0 price: 1000 * 8 = 8000.
    EXPECT_EQ(Gem::GetDropGemCost(3), 8000);
    EXPECT_EQ(Gem::GetCombineGoldCount(3), 80000);
    // With four colours excluded only orange is left, and repeating the draw keeps a lucky pick
    // from hiding a broken exclusion.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Gem::GetRandomGemType({Gem_Red, Gem_Green, Gem_Blue, Gem_Yellow}), Gem_Orange);
    std::set<eEquipMatItemType> drawn;
    // If the five colours are equally likely, 200 draws miss a given one with a chance of 0.8 to
    // the power 200, so the size check below practically cannot fail by luck.
    for (int i = 0; i < 200; ++i) {
        const auto type = Gem::GetRandomGemType();
        ASSERT_TRUE(IsGem(type)) << ToInt(type);
        drawn.insert(type);
    }
    EXPECT_EQ(drawn.size(), 5u) << "every colour can drop";
}

TEST(GemTest, CodesByColourAndStar) {
    struct Case {
        eEquipMatItemType type;
        int star, code;
    };
    for (const Case& c :
         {Case{Gem_Red, 0, 101}, Case{Gem_Green, 0, 201}, Case{Gem_Orange, 3, 504}, Case{Gem_Orange, 8, 509},
          Case{Gem_Blue, 8, 309}, Case{static_cast<eEquipMatItemType>(405), 2, 0},
          Case{static_cast<eEquipMatItemType>(399), 2, 0}}) {
        EXPECT_EQ(Gem::GetGemInfo(c.type, c.star), c.code) << ToInt(c.type);
    }
    struct Decoded {
        int code;
        eGemType colour;
        int star;
        eEquipMatItemType material;
        const char* stem;
    };
    // The material falls back to Gem_Red when the code holds no gem, so red alone does not prove
    // that a gem is there.
    for (const Decoded& d :
         {Decoded{1, eGemType::None, 0, Gem_Red, ""}, Decoded{305, eGemType::Blue, 4, Gem_Blue, "Blue4"},
          Decoded{110, eGemType::Red, 9, Gem_Red, "Red9"}, Decoded{501, eGemType::Orange, 0, Gem_Orange, "Orange0"},
          Decoded{511, eGemType::None, 0, Gem_Red, ""}}) {
        EXPECT_EQ(std::tuple(Gem::GetGemType(d.code), Gem::GetGemLv(d.code), Gem::GetGemMatType(d.code),
                             Gem::GetGemNameBase(d.code)),
                  std::tuple(d.colour, d.star, d.material, std::string(d.stem)))
            << d.code;
    }
    // These give no bonus object at all, unlike 150 above, which gives one holding zero.
    for (const int code : {0, 1, 100}) EXPECT_FALSE(Gem::GetGemAttr(code, eEquipmentType::Weapon_Bow)) << code;
}

TEST(GemTest, ItsLineShowsTheValueInShortestForm) {
    text::SetLanguage(Language::English);
    EXPECT_EQ(GemAttr::GetGemAttrDesc(eEquipmentAttrType::CritRate, 20), "Critical chance +20%");
    EXPECT_EQ(GemAttr::GetGemAttrDesc(eEquipmentAttrType::CritRate, 12.5f), "Critical chance +12.5%");
}

}  // namespace
