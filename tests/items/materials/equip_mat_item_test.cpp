/*
 * Checks the stackable goods of the bag: their grades, names, icons, colours, prices, caps, random
 * drops, box rewards and stored text. Most tests build a stack by kind or read one from JSON, then
 * compare its fields with values worked out by hand. Kinds are often written as plain numbers, so
 * that numbers outside the enum can be tried too. Random drops are tested in two ways: queued
 * draws fix a roll just on either side of a threshold, and long loops check the ranges and rates.
 * The last test turns to consumables, which have a generator of their own and cap their count on
 * loading.
 */
#include "items/materials/equip_mat_item.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "items/equipment/equipment.h"
#include "items/equipment/gem.h"
#include "items/materials/consume_item.h"
#include "platform/base/random.h"
#include "platform/text/json.h"
#include "platform/text/text.h"
#include "support/draws.h"
#include "support/game_test.h"

namespace {

using enum eEquipMatItemType;
using testing::AllOf, testing::ElementsAre, testing::Ge, testing::HasSubstr, testing::Le;

class MaterialTest : public GameTest {};

// Makes a stack of one. The star is only a request: a kind without grades comes back with star 5
// whatever is passed, so tests that need another star on such a kind set the field afterwards or
// read it from JSON.
std::shared_ptr<EquipMatItem> Stack(eEquipMatItemType type, int star = 0) {
    return EquipMatItem::GenerateEquipMatByType(type, 1, star);
}

// Reads a stack as a save would give it. The 7 is the save id, which is passed beside the JSON and
// is not part of the stored text.
std::shared_ptr<EquipMatItem> Read(std::string_view text) {
    return EquipMatItem::Load(7, Json::Parse(text).value());
}

TEST_F(MaterialTest, OnlyGradedKindsKeepTheirStarAndStackByIt) {
    for (const auto type : {None, ShouGu, HeiYaoShi, Gem_Red, Gem_Orange, YinYangShenShi, HunZhu0, HunZhu3, HunZhu20}) {
        EXPECT_EQ(Stack(type, 3)->_star, 3);
        EXPECT_FALSE(Stack(type, 2)->IsSame(*Stack(type, 3)));
        EXPECT_TRUE(Stack(type, 3)->IsSame(*Stack(type, 3)));
    }
    // A star of 0 or 8 is asked for here, and both become 5, the fixed star of a kind without
    // grades.
    EXPECT_EQ(Stack(RuneRed)->_star, 5);
    EXPECT_EQ(Stack(GemIXBag, 8)->_star, 5);
    // The stack read back keeps its stored star 0 while the built one has 5. They must still
    // stack, so the comparison has to leave the star out for ungraded kinds.
    EXPECT_TRUE(Stack(RuneRed)->IsSame(*Read(R"({"type":100,"star":0})")));
    EXPECT_FALSE(Stack(RuneRed)->IsSame(*Stack(RuneBlue)));
    // The neighbours of the yin-yang stone and the kinds past the soul gems have no grade.
    for (const auto type : {Other_MoCao, ZhiHanBinJing, HunZhuYuanPei, Other_MoneyBag, MoHunBossChoose}) {
        // The star is overwritten by hand because the factory would give 5 to both stacks, and
        // then equal stars alone could make them the same.
        const auto graded = Stack(type, 3);
        graded->_star = 0;
        EXPECT_EQ(Stack(type, 3)->_star, 5) << EnumName(type);
        EXPECT_TRUE(graded->IsSame(*Stack(type, 3))) << EnumName(type);
    }
}

TEST_F(MaterialTest, WhatCanBeSoldHasARealPrice) {
    std::set<int> sellable;
    for (const auto type : EnumValues<eEquipMatItemType>()) {
        const auto item = Stack(type);
        if (!item->CanSell()) continue;
        // A price of 9,999,999 or more counts as no real price, so a kind that becomes sellable
        // without getting a price of its own fails here.
        EXPECT_LT(ItemBase::GetSellValue(item.get(), eShopCoinType::Gold), 9'999'999) << EnumName(type);
        // Forging materials, gems and soul gems are left out of the exact list below; the last
        // line of the test samples one of each instead.
        if (!IsBaseMaterial(type) && !IsGem(type) && !IsHunZhu(type)) sellable.insert(ToInt(type));
    }
    EXPECT_THAT(sellable,
                ElementsAre(300, 301, 302, 303, 304, 305, 306, 308, 309, 310, 311, 312, 313, 322, 325, 326, 327, 328));
    for (const auto type : {HeiYaoShi, Gem_Orange, HunZhu20}) EXPECT_TRUE(Stack(type)->CanSell());
}

TEST_F(MaterialTest, ForgeValuesAndCapsFollowTheKind) {
    struct Case {
        eEquipMatItemType type;
        int star, forge, quality, cap;
    };
    // Apart from YuanGuSuiPian, with its fixed 13 and 1, quality here is 25 + 20 x star: grade 1
    // gives 45 and a gem of star 8 gives 185. Ungraded kinds count with their star 5, hence 125
    // although the row asks for 0. Each grade also adds 5 to the forge value, so the ungraded rows
    // and the gem fit 15 + 5 x star: 40 at star 5 and 55 at star 8.
    for (const Case& c :
         {Case{ShouPi, 0, 15, 25, 999}, Case{JianJiao, 1, 30, 45, 999}, Case{YuYanShi, 2, 65, 65, 999},
          Case{YuanGuSuiPian, 3, 13, 1, 1999}, Case{YongYeZhiCi, 0, 40, 125, 199},
          Case{ZhiHanBinJing, 0, 40, 125, 2999}, Case{Other_ExpBook2, 0, 40, 125, 9999},
          Case{TieKuangShi, 0, 35, 25, 999}, Case{HeiYaoShi, 1, 60, 45, 999}, Case{Gem_Red, 8, 55, 185, 999},
          Case{XianRenZhangDeCi, 0, 40, 125, 199}, Case{YeShuiJing, 0, 40, 125, 9999},
          Case{QianNengShi, 0, 40, 125, 9999}, Case{YuanGuYuShi, 0, 40, 125, 1999},
          Case{Other_ExpBook, 0, 40, 125, 9999}, Case{ShouGu, 0, 15, 25, 999}, Case{LanShuiJing, 0, 45, 25, 999},
          Case{BingJingShi, 1, 50, 45, 999}, Case{TianShenYuanShi, 0, 40, 125, 999}}) {
        SCOPED_TRACE(EnumName(c.type));
        EXPECT_EQ(Stack(c.type, c.star)->GetForgeValue(), c.forge);
        EXPECT_EQ(Stack(c.type, c.star)->GetQualityValue(), c.quality);
        EXPECT_EQ(EquipMatItem::GetItemMaxCount(c.type), c.cap);
    }
}

// The store's fields hold the caps, so a change to them reaches every kind that shares one.
TEST_F(MaterialTest, CapsComeFromTheStore) {
    // A kind that the game does not know falls back to the general cap. It is 999 before the field
    // changes and 50 after it, as the last pair below shows.
    EXPECT_EQ(EquipMatItem::GetItemMaxCount(static_cast<eEquipMatItemType>(9999)), 999);
    data()._item_max_count = 50;
    data()._maxZhiReZhiHan = 10;
    // The two fields reach different kinds: 325 and 326 drop to 10, while 324, 0, 306, 400 and the
    // unknown 9999 drop to 50. The kinds with caps of 199, 1999 and 9999 must not move.
    for (const auto& [type, cap] :
         {std::pair{300, 9999}, std::pair{307, 199}, std::pair{318, 199}, std::pair{321, 1999}, std::pair{323, 1999},
          std::pair{324, 50}, std::pair{325, 10}, std::pair{326, 10}, std::pair{0, 50}, std::pair{306, 50},
          std::pair{400, 50}, std::pair{9999, 50}}) {
        EXPECT_EQ(EquipMatItem::GetItemMaxCount(static_cast<eEquipMatItemType>(type)), cap) << type;
    }
}

TEST_F(MaterialTest, OnlyScrollsPotionsThornsAndOneCharmAreUsed) {
    std::set<int> usable;
    for (const auto type : EnumValues<eEquipMatItemType>()) {
        if (Stack(type)->CanUse()) usable.insert(ToInt(type));
    }
    // Being usable and being sellable are separate rules: 307, 315 and 318 can be used but are
    // missing from the list of goods that can be sold.
    EXPECT_THAT(usable, ElementsAre(301, 302, 303, 304, 305, 307, 315, 318));
}

TEST_F(MaterialTest, ACloneIsTheSameGoodsBelongingToNoBag) {
    // Every field that a clone must reset is first given a value unlike its default; otherwise a
    // clone that copied it would pass as well.
    const auto gem = Stack(Gem_Yellow, 3);
    gem->_count = 7;
    gem->_save_id = 4;
    gem->_bag_pos = 9;
    gem->_price = 100;
    gem->_locked = gem->_isnew = true;
    const auto copy = gem->Clone();
    EXPECT_EQ(std::tuple(copy->_type, copy->_star, copy->_count, copy->_desc, copy->_iconName, copy->_descname),
              std::tuple(gem->_type, gem->_star, gem->_count, gem->_desc, gem->_iconName, gem->_descname));
    // The save id, position and both flags go back to those of a new stack, and the price returns
    // to the default 20 instead of the 100 set above.
    EXPECT_EQ(std::tuple(copy->_save_id, copy->_bag_pos, copy->_price, copy->_locked, copy->_isnew),
              std::tuple(0, 0, 20, false, false));
    // Changing the clone's count must not reach the original, so splitting a stack through a clone
    // leaves the source at 7.
    copy->_count = 1;
    EXPECT_EQ(gem->_count, 7);
}

TEST_F(MaterialTest, TextsShowTheGrade) {
    // The language is fixed because the names below are compared with literal English words.
    text::SetLanguage(Language::English);
    EXPECT_EQ(EquipMatItem::GetName(ShouGu, 1), "Fine Beast Bone");
    EXPECT_EQ(EquipMatItem::GetName(ShouGu, 5), "Beast Bone");
    // Gem stars count from zero while the level shown counts from one: star 9 is level X, and star
    // 10 is past the last level and shows none.
    EXPECT_EQ(EquipMatItem::GetName(Gem_Red, 9), "Ruby X");
    EXPECT_EQ(EquipMatItem::GetName(Gem_Red, 10), "Ruby");
    EXPECT_EQ(EquipMatItem::GetName(YinYangShenShi, 0), "Yin-Yang Stone");
    EXPECT_EQ(EquipMatItem::GetName(YinYangShenShi, 4), "Yin-Yang Stone-" + text::Get("Suit_ExVit_name"));
    EXPECT_EQ(Stack(Gem_Blue, 2)->_iconName, "Gems/blue3");

    // One grade below the 65 and 65 that this material has at grade 2: 65 - 5 = 60 progress and 65
    // - 20 = 45 quality.
    EXPECT_THAT(Stack(YuYanShi, 1)->_desc, HasSubstr("progress +60, quality +45"));
    EXPECT_THAT(Stack(HunZhu15, 4)->_desc, HasSubstr("200%"));
    EXPECT_THAT(Stack(YinYangShenShi, 4)->_desc, HasSubstr("3 pieces: " + Suit::GetDesc(eSuitType::ExVit, 3)));
    EXPECT_THAT(Stack(Gem_Red, 8)->_desc,
                AllOf(HasSubstr("Weapon: " + GemAttr::GetGemAttrDesc(eEquipmentAttrType::Damage_Percent, 30)),
                      HasSubstr("Off hand: " + GemAttr::GetGemAttrDesc(eEquipmentAttrType::CritRate, 20))));
}

// A grade word only for forging materials of grade 1 to 4, a level only for gems of grade 0 to 9, and only the short
// name of the suit a yin-yang stone belongs to, without its hero.
TEST_F(MaterialTest, NamesAreTheKindWithItsGradeWordOrLevel) {
    // Looks the kind's name up in the text table, so the expected names hold in whichever language
    // is set.
    const auto name = [](std::string_view base) { return text::Get("equipmat_" + std::string(base) + "_name"); };
    struct Case {
        eEquipMatItemType type;
        int star;
        std::string expected;
    };
    // The same star means different things by kind: a grade word for a forging material, a level
    // for a gem, a suit's number for a yin-yang stone. A rune with star 1 shows no grade word,
    // though 1 is a valid grade, because it is not a forging material.
    for (const Case& c :
         {Case{ShouGu, 1, text::Get("equipmat_star1") + name("ShouGu")},
          Case{HeiYaoShi, 4, text::Get("equipmat_star4") + name("HeiYaoShi")}, Case{ShouGu, 0, name("ShouGu")},
          Case{RuneRed, 1, name("RuneRed")}, Case{Other_MoCao, 5, name("Other_MoCao")},
          Case{Gem_Red, 0, name("Gem_Red") + text::Get("gem_star1")},
          Case{Gem_Orange, 8, name("Gem_Orange") + text::Get("gem_star9")}, Case{Gem_Red, -1, name("Gem_Red")},
          Case{YinYangShenShi, 116, name("YinYangShenShi") + "-" + text::Get("Suit_YuanSuZhangWo_name")},
          Case{YinYangShenShi, 101, name("YinYangShenShi") + "-" + text::Get("Suit_YiShenShiDan_name")}}) {
        EXPECT_EQ(EquipMatItem::GetName(c.type, c.star), c.expected) << EnumName(c.type) << " " << c.star;
    }
}

// The base name is the kind's own name, and a gem's icon also shows its level.
TEST_F(MaterialTest, BaseAndIconNamesComeFromTheKind) {
    struct Case {
        int type, star;
        std::string base, icon;
    };
    // A gem's icon number is its star plus one, so star 2 gives blue3 and star 8 gives red9. Soul
    // gems ignore the star: HunZhu7 at star 3 has the plain icon. The numbers -1, 10 and 521
    // belong to no kind and must give empty names.
    for (const Case& c :
         {Case{0, 2, "ShouGu", "ShouGu"}, Case{201, 5, "Soul_Rare", "Soul_Rare"}, Case{507, 3, "HunZhu7", "HunZhu7"},
          Case{520, 5, "HunZhu20", "HunZhu20"}, Case{1006, 5, "RewardDiamond", "RewardDiamond"},
          Case{402, 2, "Gem_Blue", "Gems/blue3"}, Case{404, 0, "Gem_Orange", "Gems/orange1"},
          Case{400, 8, "Gem_Red", "Gems/red9"}, Case{-1, 0, "", ""}, Case{10, 0, "", ""}, Case{521, 1, "", ""}}) {
        const auto type = static_cast<eEquipMatItemType>(c.type);
        EXPECT_EQ(EquipMatItem::GetBase(type), c.base) << c.type;
        EXPECT_EQ(EquipMatItem::GetIconName(type, c.star), c.icon) << c.type;
    }
    // A stored kind that the game does not know reads back as it was, with the texts of no kind.
    const auto unknown = Read(R"({"type":9999,"star":-2,"count":1})");
    // The star -2 is kept, not replaced by 5, so loading does not apply the factory's rule. The
    // text key has two underscores because the base name between them is empty.
    EXPECT_EQ(std::tuple(ToInt(unknown->_type), unknown->_star, unknown->_iconName, unknown->_descname),
              std::tuple(9999, -2, "", text::Get("equipmat__name")));
}

TEST_F(MaterialTest, GradesGemsAndRunesHaveTheirColours) {
    // Colour channels are compared within 0.001, since the expected values are rounded to three
    // decimals. Alpha must be exactly 1.
    const auto near = [](const Color& got, const Color& expected) {
        return std::abs(got.r - expected.r) < 0.001f && std::abs(got.g - expected.g) < 0.001f &&
               std::abs(got.b - expected.b) < 0.001f && got.a == 1;
    };
    const Color purple{0.647f, 0.502f, 1}, teal{0, 0.784f, 0.784f}, sand{0.737f, 0.737f, 0.392f};
    // Only grades 1 and 2 have colours of their own. Grade 0 shares sand with values out of range,
    // tried here as 3 and -1.
    for (const auto& [star, color] : std::map<int, Color>{{2, purple}, {1, teal}, {0, sand}, {3, sand}, {-1, sand}}) {
        EXPECT_TRUE(near(EquipMatItem::GetColor(star), color)) << star;
    }
    const Color grey{0.5f, 0.5f, 0.5f};
    for (const auto& [type, color] : std::map<int, Color>{{400, {1, 0, 0}},
                                                          {401, {0, 1, 0}},
                                                          {402, {0, 0.5f, 1}},
                                                          {403, {1, 0.922f, 0.016f}},
                                                          {404, {1, 0.5f, 0}},
                                                          {0, grey},
                                                          {500, grey}}) {
        EXPECT_TRUE(near(EquipMatItem::GetGemColor(static_cast<eEquipMatItemType>(type)), color)) << type;
    }
    for (const auto& [type, color] :
         std::map<int, Color>{{100, {1, 0, 0}}, {101, {1, 0, 1}}, {102, {0, 0, 1}}, {103, kWhite}, {0, kWhite}}) {
        EXPECT_TRUE(near(EquipMatItem::GetRuneColor(static_cast<eEquipMatItemType>(type)), color)) << type;
    }
}

// Whoever asks for a stack gets it as asked: the bag, not the stack, holds it to the cap.
TEST_F(MaterialTest, AStackOfAKindIsNewAndKeepsItsCount) {
    const auto food = EquipMatItem::GenerateEquipMatByType(Other_MoCao, 5000, 0);
    // Star 0 was asked for and 5 is expected, since this kind has no grades. Despite the test's
    // name, a fresh stack is not marked as new: that flag starts false.
    EXPECT_EQ(std::tuple(food->_type, food->_count, food->_star, food->_save_id, food->_bag_pos, food->_price,
                         food->_isnew, food->_locked),
              std::tuple(Other_MoCao, 5000, 5, 0, 0, 20, false, false));
    EXPECT_EQ(
        std::tuple(food->_iconName, food->_descname, food->_desc),
        std::tuple("Other_MoCao", text::Get("equipmat_Other_MoCao_name"), text::Get("equipmat_Other_MoCao_desc")));
    EXPECT_EQ(EquipMatItem::GenerateEquipMatByType(Other_MoneyBag, 50000)->_count, 50000);
}

// One roll gives grade 2 under 0.02 and grade 1 under 0.1; the least grade asked for lifts it but never lowers it.
TEST_F(MaterialTest, AMaterialsGradeComesFromOneRollAndTheLeastGrade) {
    struct Case {
        float roll;
        int min_star, count, star;
    };
    // Each threshold is tried from both sides: 0.019 gives grade 2 and the next draw from 0.02 up
    // gives grade 1. In the last three rows a roll of 0.5 earns grade 0 and is lifted to the least
    // grade, while 0.01 earns grade 2 and stays there although only 1 was asked for.
    for (const Case& c : {Case{0, 0, 1, 2}, Case{0.019f, 0, 1, 2}, Case{DrawAbove(0, 1, 0.02f), 0, 1, 1},
                          Case{0.099f, 0, 1, 1}, Case{DrawAbove(0, 1, 0.1f), 0, 1, 0}, Case{1, 0, 1, 0},
                          Case{0.5f, 2, 4, 2}, Case{0.5f, 1, 4, 1}, Case{0.01f, 1, 4, 2}}) {
        SCOPED_TRACE(c.roll);
        // The order of the queue matters: the kind is drawn first, from 0 up to but not including
        // 2, and the grade roll second. At level 5 the drawn 0 is ShouGu.
        ASSERT_TRUE(draws::Next({draws::Int(0, 0, 2), draws::Float(c.roll)}));
        const auto material = EquipMatItem::GenerateEquipMat(5, c.count, c.min_star);
        EXPECT_EQ(std::tuple(material->_type, material->_star, material->_count), std::tuple(ShouGu, c.star, c.count));
    }
    // Grade 2 is the highest that a roll can give, so with 2 as the least grade the result is
    // always exactly 2.
    for (int i = 0; i < 200; ++i) ASSERT_EQ(EquipMatItem::GenerateEquipMat(30, 1, 2)->_star, 2);
}

TEST_F(MaterialTest, RandomMaterialsSuitTheLevel) {
    // Each ten levels open the next pair of kinds: level 20 gives (20 - 1) / 10 = 1 and so kinds 2
    // and 3, level 21 gives kinds 4 and 5. Levels below 1 use the first pair, and levels past 50
    // stay on the last, 8 and 9.
    for (const auto& [level, first] : std::map<int, int>{
             {-5, 0}, {0, 0}, {10, 0}, {11, 2}, {20, 2}, {21, 4}, {30, 4}, {31, 6}, {40, 6}, {41, 8}, {99, 8}}) {
        std::set<int> kinds;
        // Forty draws make it practically certain that both kinds of the pair turn up, so the
        // exact match below does not fail by chance.
        for (int i = 0; i < 40; ++i) kinds.insert(ToInt(EquipMatItem::GenerateEquipMat(level, 1)->_type));
        EXPECT_THAT(kinds, ElementsAre(first, first + 1)) << level;
    }
    std::map<int, int> stars;
    std::set<int> runes;
    for (int i = 0; i < 5000; ++i) {
        ++stars[EquipMatItem::GenerateEquipMat(1, 1)->_star];
        runes.insert(ToInt(EquipMatItem::GenerateRandomRuneStone(1)->_type));
    }
    // Of 5000 rolls, 8 percent (from 0.02 to 0.1) should give grade 1 and 2 percent grade 2, so
    // 400 and 100. The margins are over four standard deviations wide, so chance alone hardly ever
    // breaks them.
    EXPECT_NEAR(stars[1], 400, 90);
    EXPECT_NEAR(stars[2], 100, 45);
    EXPECT_THAT(runes, ElementsAre(309, 310, 311, 312, 313));

    // A rune stone carries no grade: it keeps star 0, not the 5 of a stack asked for by kind.
    for (const auto& [drawn, icon] : std::map<eEquipMatItemType, std::string>{
             {SkillRune_YeHuo, "SkillRune_YeHuo"}, {SkillRune_MianBing, "SkillRune_MianBing"}}) {
        // The upper bound 314 is exclusive: the runes run from 309 to 313.
        ASSERT_TRUE(draws::Next({draws::Int(ToInt(drawn), 309, 314)}));
        const auto rune = EquipMatItem::GenerateRandomRuneStone(4);
        EXPECT_EQ(std::tuple(rune->_type, rune->_star, rune->_count, rune->_iconName), std::tuple(drawn, 0, 4, icon));
    }
}

TEST_F(MaterialTest, SoulBoxesHoldAMaterialEquipmentAndRuneStones) {
    // Opening something that is not a soul box gives an empty list, not an error.
    for (const auto type : {ShouGu, RuneRed, Other_MoCao}) {
        EXPECT_TRUE(EquipMatItem::GetSoulRewards(*Stack(type), 1).empty()) << EnumName(type);
    }
    for (const auto type : {ShouGu, RuneRed, Other_MoCao, Soul_Normal, Soul_Rare}) {
        EXPECT_EQ(EquipMatItem::GetTimeMaterialTime(*Stack(type)), 1) << EnumName(type);
    }
    int diamond_bags = 0;
    for (int i = 0; i < 400; ++i) {
        // Odd rounds open a rare box and even ones a normal box, 200 of each.
        const bool rare = i % 2;
        const auto rewards = EquipMatItem::GetSoulRewards(*Stack(rare ? Soul_Rare : Soul_Normal), 4);
        ASSERT_EQ(rewards.size(), 3u);
        // The rewards come in a fixed order: material or diamonds, equipment, rune stones. A cast
        // to a reference throws if the object is of another type, so a changed order fails the
        // test here.
        const auto& first = dynamic_cast<EquipMatItem&>(*rewards[0]);
        const auto& equipment = dynamic_cast<Equipment&>(*rewards[1]);
        const auto& runes = dynamic_cast<EquipMatItem&>(*rewards[2]);
        if (rare && first._type == Other_DiamondBag) {
            ++diamond_bags;
            EXPECT_THAT(first._count, AllOf(Ge(8), Le(13)));
        } else {
            // Reward level 4 means the second band, (4 - 1) / 2 x 10 = 10. Its materials are kinds
            // 2 and 3, which both halve to 1, and its equipment is of level 11 to 20.
            EXPECT_EQ(ToInt(first._type) / 2, 1);
            // This is a lower bound, because a normal box asks for at least grade 1 and a lucky
            // roll can still give 2.
            EXPECT_GE(first._star, rare ? 2 : 1);
            EXPECT_THAT(first._count, rare ? AllOf(Ge(6), Le(9)) : AllOf(Ge(3), Le(5)));
        }
        EXPECT_THAT(equipment._data._level, AllOf(Ge(11), Le(20)));
        EXPECT_TRUE(!rare || equipment._data._quality == 3);
        EXPECT_THAT(ToInt(runes._type), AllOf(Ge(100), Le(102)));
        // A rare box holds one rune stone more. The flag counts as 1 in the subtraction, so 2 or 3
        // stones become the 1 or 2 of a normal box.
        EXPECT_THAT(runes._count - rare, AllOf(Ge(1), Le(2)));
    }
    // A quarter of the 200 rare boxes should hold diamonds, which makes 50; the margin of 25 is
    // about four standard deviations.
    EXPECT_NEAR(diamond_bags, 50, 25);
}

// The band is (level - 1) / 2 x 10, truncated toward zero: level 0 gives the first band, as level 1 does.
// Materials stop at the fifth band, equipment does not.
TEST_F(MaterialTest, TheCauldronsRewardLevelPicksTheBandOfWhatABoxHolds) {
    for (const auto& [reward_lv, band] :
         std::map<int, int>{{0, 0}, {1, 0}, {2, 0}, {3, 10}, {4, 10}, {5, 20}, {11, 50}}) {
        for (int i = 0; i < 40; ++i) {
            const auto rewards = EquipMatItem::GetSoulRewards(*Stack(Soul_Normal), reward_lv);
            ASSERT_EQ(rewards.size(), 3u);
            // Halving the kind gives its band, two kinds to a band. Reward level 11 gives band 50,
            // so the material is held at 4 (kinds 8 and 9) while the equipment goes on to levels
            // 51 to 60.
            EXPECT_EQ(ToInt(dynamic_cast<EquipMatItem&>(*rewards[0])._type) / 2, std::min(band / 10, 4)) << reward_lv;
            EXPECT_THAT(dynamic_cast<Equipment&>(*rewards[1])._data._level, AllOf(Ge(band + 1), Le(band + 10)));
            // Rune stones from a box have star 5, as stacks made by kind do, unlike the star 0 of
            // a randomly generated rune stone.
            EXPECT_EQ(dynamic_cast<EquipMatItem&>(*rewards[2])._star, 5);
        }
    }
}

// A rare box's first roll gives diamonds under a quarter, and otherwise a material of grade 2.
TEST_F(MaterialTest, ARareBoxGivesDiamondsOnAQuarterOfItsRolls) {
    for (const float roll : {0.24f, DrawAbove(0, 1, 0.25f)}) {
        // Only the first roll is fixed. The kinds, counts and levels drawn after it are left open,
        // so they are checked as ranges.
        ASSERT_TRUE(draws::Next({draws::Float(roll)}));
        const auto rewards = EquipMatItem::GetSoulRewards(*Stack(Soul_Rare), 5);
        ASSERT_EQ(rewards.size(), 3u);
        const auto& first = dynamic_cast<EquipMatItem&>(*rewards[0]);
        if (roll < 0.25f) {
            EXPECT_EQ(std::tuple(first._type, first._star), std::tuple(Other_DiamondBag, 5));
            EXPECT_THAT(first._count, AllOf(Ge(8), Le(13)));
        } else {
            // Reward level 5 gives band (5 - 1) / 2 x 10 = 20, so the material is kind 4 or 5 and
            // the equipment is of level 21 to 30.
            EXPECT_THAT(ToInt(first._type), AllOf(Ge(4), Le(5)));
            EXPECT_EQ(first._star, 2);
            EXPECT_THAT(first._count, AllOf(Ge(6), Le(9)));
        }
        const auto& equipment = dynamic_cast<Equipment&>(*rewards[1]);
        EXPECT_THAT(equipment._data._level, AllOf(Ge(21), Le(30)));
        EXPECT_EQ(equipment._data._quality, 3);
        const auto& runes = dynamic_cast<EquipMatItem&>(*rewards[2]);
        EXPECT_THAT(ToInt(runes._type), AllOf(Ge(100), Le(102)));
        EXPECT_EQ(runes._star, 5);
        EXPECT_THAT(runes._count, AllOf(Ge(2), Le(3)));
    }
}

TEST_F(MaterialTest, TheStoredTextIsExactAndReadsBack) {
    constexpr auto kText = R"({"type":306,"star":0,"count":12,"locked":0,"pos":5})";
    // The dump is compared as text, so the order of the keys and the lock written as 0 or 1 are
    // part of the format.
    EXPECT_EQ(EquipMatItem::Save(*Read(kText)).Dump(), kText);
    EXPECT_EQ(Read(kText)->_save_id, 7);
    // Absent fields read as 0, fractions are cut toward zero (3.9 to 3, -3.7 to -3), and a lock
    // value of 2 reads as unlocked.
    EXPECT_EQ(EquipMatItem::Save(*Read(R"({"locked":2,"count":3.9,"pos":-3.7})")).Dump(),
              R"({"type":0,"star":0,"count":3,"locked":0,"pos":-3})");
    // A missing star stays 0 on loading and does not become the 5 that the factory would give.
    EXPECT_EQ(Read(R"({"type":350,"count":50000})")->_star, 0);

    Random random(1);
    for (const auto type : EnumValues<eEquipMatItemType>()) {
        for (int i = 0; i < 30; ++i) {
            // Counts go far beyond any cap and must come back unchanged, so neither saving nor
            // loading may clamp them. The remainder by 9 runs through stars 0 to 8, each at least
            // three times in 30 rounds.
            const auto item = EquipMatItem::GenerateEquipMatByType(type, random.Range(1, 2'000'000'000), i % 9);
            item->_locked = i % 2;
            item->_bag_pos = random.Range(0, 256);
            const auto back = Read(EquipMatItem::Save(*item).Dump());
            // The name and description are not in the stored text, so comparing them shows that
            // loading rebuilds them from the kind and star.
            const auto fields = [](const EquipMatItem& m) {
                return std::tuple(m._type, m._star, m._count, m._locked, m._bag_pos, m._descname, m._desc);
            };
            ASSERT_EQ(fields(*back), fields(*item));
        }
    }
}

TEST_F(MaterialTest, ConsumablesLoadPricedAndHeldToNinetyNine) {
    const ConsumeItemGenerator& generator = *ConsumeItemGenerator::GetInstance();
    // Unlike the materials above, a consumable's count is cut on loading: 250 becomes 99. The
    // total is taken after the cut, 99 x 1,000 = 99,000.
    const auto wine = generator.Load(*Json::Parse(R"({"type":106,"count":250})"));
    EXPECT_EQ(generator.Save(*wine, true).Dump(), R"({"type":106,"count":99})");
    EXPECT_EQ(wine->GetTotalPrice(), 99'000);
    EXPECT_EQ(wine->_iconName, "item_MiJiu");
    // An empty object loads as kind 0 with a count of 0, not 1, and still gets that kind's icon.
    EXPECT_EQ(generator.Load(Json::MakeObject())->_count, 0);
    EXPECT_EQ(generator.Load(Json::MakeObject())->_iconName, "item_ShengMingYaoShui");
    EXPECT_EQ(generator.Load(*Json::Parse(R"({"count":99})"))->_count, 99);
    EXPECT_EQ(generator.Load(*Json::Parse(R"({"count":100})"))->_count, 99);
    // A number that is no consumable kind gives the bare prefix, whether it is negative, in a gap
    // or past the end.
    for (const int type : {3, -1, 109}) {
        EXPECT_EQ(generator.GetComsumeItemBase(static_cast<ConsumeItemType>(type)), "item_");
    }
    // A consumable built directly has the default price of 20; the price of its kind is set by
    // loading, as with the wine.
    EXPECT_EQ(ConsumeItem()._price, 20);

    std::set<int> kinds;
    for (int i = 0; i < 60; ++i) kinds.insert(ToInt(generator.GeneratorRandom()->_type));
    // Random consumables come only from the first three kinds, although others, such as 106, can
    // be loaded.
    EXPECT_THAT(kinds, ElementsAre(0, 1, 2));
}

}  // namespace
