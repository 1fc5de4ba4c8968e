/*
 * Pins down how a piece of equipment is generated, from level, quality and type to grade, suit,
 * socket, design and attributes, and who may wear it. Random choices come from two sources, the
 * game's shared generator and a seeded equipment stream, and an argument of the generating calls
 * picks between them. Some tests sample thousands of pieces and compare frequencies, others force
 * the next draws, and the stream tests foretell a piece number by number with StreamReader and
 * ExpectedFinePiece. Forced draws and seeds have to be set just before the call they are meant
 * for, or another draw uses them up.
 */
#include "items/equipment/equipment_generator.h"

#include <cmath>
#include <map>
#include <set>

#include "core/data_control.h"
#include "items/equipment/equipment_define.h"
#include "items/my_random.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "support/draws.h"
#include "support/game_test.h"
#include "units/char_control.h"

namespace {

using enum eEquipmentAttrType;
using Type = eEquipmentType;

class EquipmentGeneratorTest : public GameTest {
protected:
    // The ancient chance is a fraction, 1 being certain, while the suit chance is in percent. The
    // 0 between them keeps generation off the equipment stream, and -1 leaves the design open.
    static EquipmentData Make(int level, int quality, Type type = Type::None, float ancient = 0, float suit = 0) {
        return EquipmentGenerator::GenerateEquipment(level, 0, 0, type, -1, quality, ancient, 0, suit)->_data;
    }
};

TEST(AttrValueTest, KindsHaveTheirClassAndOrder) {
    using Quality = eEquipmentAttrQuality;
    // Numbers that stand for no known kind, such as 0 and 191, fall back to Normal instead of
    // failing.
    for (auto [number, quality] : {std::pair{1, Quality::Normal},
                                   {12, Quality::Rare},
                                   {114, Quality::Epic},
                                   {185, Quality::Rare},
                                   {88, Quality::Normal},
                                   {0, Quality::Normal},
                                   {191, Quality::Normal}}) {
        EXPECT_EQ(EquipmentAttr::GetQuality(static_cast<eEquipmentAttrType>(number)), quality) << number;
    }
    // The priority is the attribute's number plus 1000 for Rare or 2000 for Epic, so the class
    // outweighs the number: 114 is Epic and gives 2114, 12 is Rare and gives 1012.
    for (auto [number, priority] : {std::pair{114, 2114}, {12, 1012}, {30, 30}}) {
        EXPECT_EQ(EquipmentAttr::GetAttrSortPriority(static_cast<eEquipmentAttrType>(number)), priority) << number;
    }
    EXPECT_EQ(EquipmentAttr::GetStringBase(CritRate), "CritRate");
    EXPECT_EQ(EquipmentAttr::GetStringBase(static_cast<eEquipmentAttrType>(0)), "");
    EXPECT_EQ(EquipmentAttr::GetStringBase(static_cast<eEquipmentAttrType>(191)), "");
}

TEST(AttrValueTest, FollowsLevelQualityGradeAndRoll) {
    // The roll is a percentage of the full value, and yuangu is the grade: 0 plain, 1 ancient, 2
    // primordial.
    struct Case {
        eEquipmentAttrType type;
        int level, quality, yuangu;
        bool main;
        float roll, value;
    };
    // Grades 1 and 2 count as five levels more, and grade 2 replaces the roll by 1.25. Legendary
    // main armour is worth 14 a level (700 at level 50), so the primordial case gives 55 × 14 ×
    // 1.25 = 962.5, cut to 962. Rates do not grow with level and are rounded to tenths, ties going
    // to the even one: a full CritRate of 7 × 1.25 = 8.75 becomes 8.8. A legendary's secondary
    // armour ignores its roll, 350 at level 50 even with 85. Unknown kinds end at the floor of
    // 0.1.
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
             Case{Damage, 50, 4, 0, true, 100, 696},
             Case{Damage, 50, 4, 1, true, 100, 764},
             Case{Damage, 50, 5, 0, true, 110, 787},
             Case{Damage, 50, 5, 2, true, 125, 982},
             Case{CritRate, 10, 2, 2, false, 90, 8.8f},
             Case{CritRate, 10, 1, 0, false, 85, 4.2f},  // 4.25 exactly, down to the even tenth
             Case{BlockRate, 50, 5, 0, false, 85, 21},
             Case{BlockRate, 50, 5, 0, true, 85, 42},
             Case{Armor, 50, 5, 0, true, 100, 700},
             Case{Armor, 50, 5, 2, true, 90, 962},
             Case{Armor, 50, 5, 0, false, 85, 350},
             Case{Attr_Str, 50, 5, 0, false, 85, 175},
             Case{Attr_Str, 50, 5, 2, false, 85, 240},
             Case{Attr_Vit, 30, 4, 1, true, 100, 238},
             Case{CritValue2, 60, 0, 0, false, 85, 140},
             Case{CritRate2, 1, 0, 0, true, 50, 14},
             Case{AllMagicPercent, 10, 2, 1, false, 100, 10.5f},
             Case{Mana2, 10, 0, 0, false, 100, 28},
             Case{AddPhysicDamagePercent, 10, 0, 0, false, 100, 21},
             Case{CritRate, 10, 0, 0, false, 100, 4},
             Case{AtkSpeed, 1, 0, 0, false, 50, 0.1f},
             Case{PhysicResist, 50, 4, 0, true, 100, 10},
             Case{NotRequireLv, 50, 4, 0, true, 100, 1},
             Case{Materialx4, 50, 4, 0, true, 100, 4},
             Case{AllMagicResist2, 50, 4, 0, true, 100, 300},
             Case{Attr_Str, 0, 2, 0, false, 100, 1},
             Case{CritRate, 10, 2, 0, false, 0, 0.1f},
             Case{static_cast<eEquipmentAttrType>(0), 60, 4, 0, false, 100, 0.1f},
             Case{static_cast<eEquipmentAttrType>(200), 60, 4, 0, false, 100, 0.1f},
             Case{Damage_Percent, 50, 3, 0, false, 100, 12.8f},
             Case{Damage_Percent, 50, 3, 0, true, 100, 25.6f},
             Case{StunRate, 50, 2, 0, false, 85, 2.5f},
             Case{Armor, 50, 4, 0, true, 116, 788},   // below a legendary the armour follows its roll: 788.8
             Case{CritRate, 30, 5, 1, false, 60, 7},  // an ancient legendary is no primordial one: no 1.25, no roll
         }) {
        // The comparison is exact, so a change in the order of the float operations can break a
        // case even where the formula stays the same.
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
    // Shares follow from thresholds on one draw up to 100. With source 20 and player 100 the
    // factor is 20 × 1.5 = 30, and the thresholds for qualities 1 to 5 are 300, 60, 15, 6 and 1.5.
    // The differences between neighbours give 1.5, 4.5, 9 and 45 percent from the top down,
    // quality 1 takes the remaining 40, and quality 0 cannot occur.
    for (const Case& c : {Case{1, 0, {90, 8, 1.5, 0.3, 0.2, 0}}, Case{10, 0, {0, 80, 15, 3, 2, 0}},
                          Case{20, 100, {0, 40, 45, 9, 4.5, 1.5}}}) {
        std::array<double, 6> seen{};
        for (int i = 0; i < 10000; ++i) {
            const auto piece = EquipmentGenerator::GenerateEquipment(20, c.source, c.player, {}, -1, -1, 0, 0, 0);
            // One piece in 10000 is 0.01 percent, so the sums are percentages already.
            seen[piece->_data._quality] += 0.01;
        }
        for (int quality = 0; quality < 6; ++quality) {
            // The spread of a share of p percent over 10000 pieces is at most 0.1 × √p, so this
            // allows at least three deviations. Where p is 0 the tolerance is 0 too, and a single
            // such piece fails.
            EXPECT_NEAR(seen[quality], c.percents[quality], 0.3 * std::sqrt(c.percents[quality])) << quality;
        }
    }
}

TEST_F(EquipmentGeneratorTest, LowLevelsCapTheQuality) {
    // Quality 5 is asked for throughout; levels below 10 cut it to 3 and levels 10 to 14 to 4.
    // Tests that need fine pieces therefore use level 15 or more.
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
        // A low quality may have room for fewer attributes than the design lists, and then only
        // the first of them are used.
        const int fixed = std::min<int>(wanted, design._fixed_attrs.size());
        // Design 8 is given one of strength, dexterity or intelligence on top of its fixed
        // attributes, even when these already fill the count. That is why the size below takes the
        // larger of the two numbers, plus one for the main attribute.
        const int given = fixed + (piece._unique_id == 8);
        ASSERT_EQ(std::ssize(piece._attrs), 1 + std::max(wanted, given));

        std::set kinds{piece._attrs[0]._type};
        for (int n = 1; n < std::ssize(piece._attrs); ++n) {
            const EquipmentAttr& attr = piece._attrs[n];
            // The insertion must run for the fixed and given attributes as well, though their
            // result is not checked, since later ones have to differ from them.
            const bool is_new = kinds.insert(attr._type).second;
            // Position decides the rule: first the design's own attributes in order, then the
            // extra one of design 8, then random ones that repeat nothing before them.
            ASSERT_TRUE(n <= fixed   ? attr._type == design._fixed_attrs[n - 1]
                        : n == given ? attr._type >= Attr_Str && attr._type <= Attr_Int
                                     : is_new);
            ASSERT_TRUE(attr._value1 >= 85 && attr._value1 <= 115);
        }
    }
    // 5000 pieces are about 33 for each of the 153 pairs on average, so a pair that never turns up
    // points to a design that cannot be drawn.
    EXPECT_EQ(designs.size(), 17 * 9);
}

TEST_F(EquipmentGeneratorTest, OnlyFinePiecesAreAncientSuitedOrSocketed) {
    int ancient = 0, sockets = 0;
    std::set<eSuitType> suits;
    for (int i = 0; i < 3000; ++i) {
        // Ancient and suit chances are at their maximum here, so zeros can only come from the
        // quality being below 4.
        const EquipmentData plain = Make(30, 3, Type::None, 1, 100);
        ASSERT_EQ(plain._yuangu + plain._gem_info + ToInt(plain._suit_id), 0);

        // Qualities 4 and 5 alternate. A 0.3 chance over 3000 pieces gives 900 ancient ones, and
        // the socket chance of 15 percent gives 450; both tolerances below are a little over three
        // and a half standard deviations.
        const EquipmentData fine = Make(30, 4 + i % 2, Type::None, 0.3f, 100);
        ancient += fine._yuangu > 0;
        sockets += fine._gem_info;
        suits.insert(fine._suit_id);
        ASSERT_TRUE(EquipmentGenerator::CheckEquipSuitValid(fine._type, fine._suit_id));
    }
    EXPECT_NEAR(ancient, 900, 90);
    EXPECT_NEAR(sockets, 450, 70);
    // The count includes None. It still occurs with a suit chance of 100, because a drawn suit
    // that does not fit the type is dropped and not drawn again.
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
    // Armour such as Head is open to the three heroes above, so this refusal comes from the hero
    // index and not from the type.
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
    // A legendary weapon has a fixed range of 90 to 110, or 100 to 125 when primordial, divided by
    // the speed of its type. For the double sword, 90 / 1.2 = 75 and 110 / 1.2 = 91.67, cut to 91.
    // Armour has a single value, so its upper one stays 0.
    for (const Case& c : {Case{Type::Weapon_2Sword, 0, Damage, 75, 91}, Case{Type::Weapon_Pike, 1, Damage, 81, 100},
                          Case{Type::Weapon_Staff, 2, Damage, 100, 125}, Case{Type::Shield, 0, BlockRate, 100, 0},
                          Case{Type::Chest_Dex, 0, Armor, 80, 0}, Case{Type::Foot_Int, 0, Armor, 60, 0}}) {
        const auto piece = EquipmentGenerator::GenerateFixedEquipment(20, c.type, 3, c.yuangu, 0, {}, 0);
        EXPECT_EQ(piece->_data._attrs[0], (EquipmentAttr{c.kind, c.low, c.high, 20, 5, c.yuangu, true}));
        // Legendary ids start at 100, so index 3 becomes 103 and cannot be confused with an
        // ordinary design.
        EXPECT_EQ(piece->_data._unique_id, 103);
    }
}

TEST_F(EquipmentGeneratorTest, ATypeWithoutACatalogueHasOnlyItsMainAttribute) {
    const EquipmentData accessory = Make(20, 4, Type::Acce);
    // Without a define there are no designs to take attributes from. An ordinary piece still comes
    // out with id 0, but a legendary has nothing to be built on, so the result is null and callers
    // have to check for it.
    EXPECT_EQ(accessory._attrs.size(), 1);
    EXPECT_EQ(accessory._unique_id, 0);
    EXPECT_EQ(EquipmentGenerator::GenerateFixedEquipment(20, Type::Acce, -1, 0, 0, {}, 0), nullptr);
}

// Passing -1 as the quality makes the generator decide it from the draw forced here. Level 30 lies
// above the caps for low levels, which would otherwise hide a 4 or 5.
int QualityWhenDrawn(float mf_enemy, float mf, float x) {
    NextFloatDraw(0, 100, x);
    return EquipmentGenerator::GenerateEquipment(30, mf_enemy, mf, Type::Head, -1, -1, 0, 0, 0)->_data._quality;
}

TEST_F(EquipmentGeneratorTest, EachQualityHasAnExclusiveThreshold) {
    for (auto [mf_enemy, mf] : {std::pair{10.f, 0.f}, {10.f, 100.f}, {15.f, 0.f}, {20.f, 50.f}}) {
        // Luck rises from 1 towards 2 and never gets there: a player value of 50 gives 1.33 and
        // 100 gives 1.5.
        const float luck = 1 + mf / (mf + 100);
        const float per_point[] = {0, 10, 2, 0.5f, 0.2f, mf_enemy >= 15 ? 0.05f : 0};
        for (int quality = 1; quality <= 5; ++quality) {
            const float threshold = per_point[quality] * mf_enemy * luck;
            // A threshold of 0 has no draw below it, and one above 100 lies outside the range of
            // the draw, so neither has an edge to probe.
            if (threshold == 0 || threshold > 100) continue;
            SCOPED_TRACE(testing::Message() << mf_enemy << " " << mf << " " << threshold);
            // The largest float under the threshold must still earn the quality, and the next
            // value the draw can produce must not. With source 10 and no player bonus the edge of
            // quality 2 lies at 20.
            const float below = std::nextafter(threshold, 0.f);
            EXPECT_EQ(QualityWhenDrawn(mf_enemy, mf, below), quality);
            EXPECT_EQ(QualityWhenDrawn(mf_enemy, mf, DrawAbove(0, 100, below)), quality - 1);
        }
    }
    // Here the threshold of quality 1 is exactly 100, so a draw of 100 misses it; with a player
    // value of 100 it is 150 and can no longer be missed.
    EXPECT_EQ(QualityWhenDrawn(10, 0, 100), 0);
    EXPECT_EQ(QualityWhenDrawn(10, 100, 100), 1);
    EXPECT_EQ(QualityWhenDrawn(14.9f, 0, 0), 4);
    EXPECT_EQ(QualityWhenDrawn(15, 0, 0), 5);
}

TEST_F(EquipmentGeneratorTest, TheTypeDrawFavoursArmour) {
    const auto group = [](Type type) { return IsWeaponType(type) ? 0 : IsOffhandType(type) ? 1 : 2; };
    for (auto [drawn, expected] : {std::pair{19, 0}, {20, 1}, {39, 1}, {40, 2}}) {
        // The quality number is drawn even when the quality is given, so a float has to be queued
        // ahead of the integer that picks the group. Below 20 is a weapon, below 40 an offhand,
        // the rest armour.
        ASSERT_TRUE(draws::Next({draws::Float(50, 0, 100), draws::Int(drawn, 0, 100)}));
        EXPECT_EQ(group(Make(30, 2)._type), expected) << drawn;
    }
    // Legendaries made directly use other limits, 30 and 50, and take no quality number first, so
    // one forced integer is enough.
    for (auto [drawn, expected] : {std::pair{29, 0}, {30, 1}, {49, 1}, {50, 2}}) {
        NextIntDraw(0, 100, drawn);
        const auto piece = EquipmentGenerator::GenerateFixedEquipment(30, Type::None, 0, 0, 0, {}, 0);
        EXPECT_EQ(group(piece->_data._type), expected) << drawn;
    }
    // Both ways of generating cap the level at the maximum, but only GenerateEquipment raises a
    // low one to 1; the direct legendary keeps -3.
    data()._maxEquipLevel = 50;
    EXPECT_EQ(EquipmentGenerator::GenerateFixedEquipment(70, Type::Head, 0, 0, 0, {}, 0)->_data._level, 50);
    EXPECT_EQ(EquipmentGenerator::GenerateFixedEquipment(-3, Type::Head, 0, 0, 0, {}, 0)->_data._level, -3);
    EXPECT_EQ(EquipmentGenerator::GenerateEquipment(70, 0, 0, Type::Head, -1, 0, 0, 0, 0)->_data._level, 50);
}

// The equipment stream's coming numbers, read without moving it.
class StreamReader {
public:
    explicit StreamReader(int seed) : _seed(seed) {
        // Reading ahead moves the stream, so the same seed is set again afterwards and the
        // generator then meets the very numbers stored here. Build a reader right before the call
        // it foretells, as it reseeds the stream for everyone.
        MyRandom::SetSeed1(seed);
        for (int i = 0; i < 80; ++i) _numbers.push_back(MyRandom::RangeGenEquip45(0, 1 << 30, MyRandom::kEquipStream));
        MyRandom::SetSeed1(seed);
    }
    // The upper end is exclusive, and the remainder turns a raw number into the range. A piece
    // that needs more than the 80 stored numbers makes at() throw instead of reading past the end.
    int R(int min, int max) { return min + _numbers.at(_next++) % (max - min); }
    int used() const { return _next; }

private:
    int _seed;
    std::vector<int> _numbers;
    int _next = 0;
};

// A fine piece made from the equipment stream, worked out by hand from the rules of generation.
EquipmentData ExpectedFinePiece(StreamReader& r, int level, int quality, float yuangu_percent, float suit_percent) {
    // The order of the reads is the rule under test: one read too many or too few shifts
    // everything after it. The first picks the group, the second the type in it: 1 to 5 weapons,
    // 10 to 12 offhands, 20 to 28 armour.
    const int t = r.R(0, 100);
    const auto type = static_cast<Type>(t < 20 ? r.R(1, 6) : t >= 40 ? r.R(20, 29) : r.R(10, 13));
    int yuangu = 0;
    // The chance is read even when it is 0. The second number is read only for an ancient piece
    // and makes one in a hundred of them primordial.
    if (100 * yuangu_percent > r.R(0, 100)) yuangu = r.R(0, 1000) < 10 ? 2 : 1;
    int suit = 0;
    // A base of 8 percent is added, so a piece can get a suit even when the given chance is 0.
    if (suit_percent + 8 > r.R(0, 100)) {
        if (r.R(0, 100) < 51) {
            suit = r.R(1, 19);
        } else {
            const int c = r.R(101, 117);
            // A suit from 101 up may be refused by the type. The piece then stays without one, and
            // no further number is read.
            suit = EquipmentGenerator::CheckEquipSuitValid(type, static_cast<eSuitType>(c)) ? c : 0;
        }
    }
    const int gem = r.R(0, 100) < 15 ? 1 : 0;
    const EquipmentDefine& define = *EquipmentDefineAll::Instance()->FindDefine(type);
    if (quality == 5) {
        const int index = r.R(0, define._fixed_equips_define.size());
        // The reading ends here for a legendary, because its attribute rolls come from the game's
        // generator; the attributes are left empty and the caller compares only the other fields.
        return Equipment(type, level, 0, 5, yuangu, 100 + index, false, {}, 0, gem, static_cast<eSuitType>(suit))._data;
    }

    EquipmentAttr main{{}, 0, 0, level, quality, yuangu, true};
    if (IsWeaponType(type)) {
        main._type = Damage;
        // Both numbers are read whatever the grade is, although a primordial weapon overwrites
        // them; skipping them would move the later reads.
        int lo = r.R(85, 101), hi = r.R(100, 116);
        if (yuangu == 1) lo = std::max(90, lo), hi = std::max(108, hi);
        if (yuangu == 2) lo = 100, hi = 125;
        const float speed = type == Type::Weapon_Sword || type == Type::Weapon_Pike   ? 1.1f
                            : type == Type::Weapon_2Sword || type == Type::Weapon_Bow ? 1.2f
                                                                                      : 1;
        main._value1 = static_cast<int>(lo / speed);
        main._value2 = static_cast<int>(hi / speed);
    } else {
        const int number = ToInt(type);
        main._type = type == Type::Shield    ? BlockRate
                     : type == Type::Offhand ? CritRate
                     : type == Type::Book    ? Attr_Int
                     : number <= 22          ? Attr_Vit
                                             : Armor;
        // Grade 1 lifts the roll to at least 100, while grade 2 leaves it alone. The share is
        // applied afterwards and the result cut: an ancient Chest_Int with a roll of 90 gets 100 ×
        // 0.6 = 60.
        int v = r.R(85, 116);
        if (yuangu == 1) v = std::max(100, v);
        const float share = number == 24 || number == 27 ? 0.8f : number == 25 || number == 28 ? 0.6f : 1;
        main._value1 = static_cast<int>(v * share);
    }
    std::vector<EquipmentAttr> attrs{main};
    // Adding an attribute costs one number for its roll, so a fixed attribute takes one read and a
    // random one at least two.
    const auto add = [&](eEquipmentAttrType kind) { attrs.push_back({kind, r.R(85, 116), 0, level, quality, yuangu}); };
    const int design = r.R(0, define._equips_define.size());
    const int n = Equipment::GetAttrCount(quality);
    const auto& fixed = define._equips_define[design]._fixed_attrs;
    for (int j = 0; j < n && j < std::ssize(fixed); ++j) add(fixed[j]);
    // This is a copy, since design 8 widens the pool and the shared catalogue must not change.
    auto pool = define._random_attrs;
    if (design == 8) {
        pool.insert(pool.end(), {AtkSpeed, Damage_Percent, Attr_Str, Attr_StrPercent, Attr_Dex, Attr_DexPercent,
                                 Attr_Int, Attr_IntPercent, Attr_Vit, Attr_VitPercent});
        add(static_cast<eEquipmentAttrType>(r.R(2, 5)));
    }
    // A kind the piece has already, its main one included, is thrown away, but its number stays
    // used. The loop does not run at all when the given attributes fill the count.
    while (std::ssize(attrs) - 1 < n) {
        const auto kind = pool[r.R(0, pool.size())];
        if (std::ranges::count(attrs, kind, &EquipmentAttr::_type) == 0) add(kind);
    }
    return Equipment(type, level, 0, quality, yuangu, design, false, attrs, 0, gem, static_cast<eSuitType>(suit))._data;
}

TEST_F(EquipmentGeneratorTest, FinePiecesTakeEveryDrawFromTheirStreamInOrder) {
    int ancient = 0, suited = 0, socketed = 0, masterworks = 0;
    for (int seed = 1; seed <= 150; ++seed) {
        // The remainders of 4, 3 and 5 mix no, certain and even ancient chances, suits with and
        // without a chance, and a legendary for every fifth seed.
        const float yuangu_percent = seed % 4 == 0 ? 0 : seed % 4 == 1 ? 1 : 0.5f;
        const float suit_percent = seed % 3 == 0 ? 0 : 60;
        const int quality = seed % 5 == 0 ? 5 : 4;
        StreamReader reader(seed);
        const EquipmentData expected = ExpectedFinePiece(reader, 30, quality, yuangu_percent, suit_percent);
        const EquipmentData made =
            EquipmentGenerator::GenerateEquipment(30, 0, 0, Type::None, -1, quality, yuangu_percent, 1, suit_percent)
                ->_data;
        SCOPED_TRACE(seed);
        if (quality == 5) {
            EXPECT_EQ(std::tuple(made._type, made._yuangu, made._suit_id, made._gem_info, made._unique_id),
                      std::tuple(expected._type, expected._yuangu, expected._suit_id, expected._gem_info,
                                 expected._unique_id));
        } else {
            ASSERT_EQ(made, expected);
            masterworks += made._unique_id == 8;
        }
        // The first hero's state holds the position in the stream, so this catches a number drawn
        // and not used, which the finished piece would not show.
        EXPECT_EQ(DataControl::Instance()->_heros[0]->_charState._rei, 39 + reader.used());
        // With a chance of 0 the piece must be plain and with 1 it must be ancient; for 0.5 both
        // sides are the same and the line checks nothing.
        EXPECT_EQ(made._yuangu > 0, yuangu_percent > 0 && (yuangu_percent == 1 || made._yuangu > 0));
        ancient += made._yuangu > 0;
        suited += made._suit_id != eSuitType::None;
        socketed += made._gem_info;
    }
    // The product is 0 if a single one of the four never came up, which would leave its branch of
    // the generation untested.
    EXPECT_GT(ancient * suited * socketed * masterworks, 0);
}

TEST_F(EquipmentGeneratorTest, MainAttributesByTypeGradeAndDraws) {
    struct Case {
        Type type;
        int quality, yuangu;
        std::vector<draws::Draw> drawn;
        eEquipmentAttrType kind;
        int value1, value2;
    };
    // An empty list means the values do not depend on a draw. For the ancient sword, 85 and 100
    // are lifted to 90 and 108, and division by 1.1 gives 81.8 and 98.2, cut to 81 and 98.
    for (const Case& c : {
             Case{Type::Weapon_Bow, 4, 2, {}, Damage, 83, 104},
             Case{Type::Weapon_Sword, 4, 1, {draws::Int(85, 85, 101), draws::Int(100, 100, 116)}, Damage, 81, 98},
             Case{Type::Weapon_Staff, 4, 0, {draws::Int(95, 85, 101), draws::Int(112, 100, 116)}, Damage, 95, 112},
             Case{Type::Weapon_Sword, 5, 0, {}, Damage, 81, 100},
             Case{Type::Weapon_Staff, 5, 0, {}, Damage, 90, 110},
             Case{Type::Chest_Dex, 4, 0, {draws::Int(86, 85, 116)}, Armor, 68, 0},
             Case{Type::Chest_Int, 4, 1, {draws::Int(90, 85, 116)}, Armor, 60, 0},
             Case{Type::Head, 4, 0, {draws::Int(90, 85, 116)}, Attr_Vit, 90, 0},
             Case{Type::Head_Dex, 4, 2, {draws::Int(90, 85, 116)}, Attr_Vit, 90, 0},
             Case{Type::Chest, 3, 0, {draws::Int(85, 85, 116)}, Armor, 85, 0},
             Case{Type::Foot, 5, 0, {}, Armor, 100, 0},
             Case{Type::Shield, 5, 0, {}, BlockRate, 100, 0},
             Case{Type::Offhand, 5, 0, {}, CritRate, 100, 0},
             Case{Type::Book, 5, 0, {}, Attr_Int, 100, 0},
         }) {
        ASSERT_TRUE(draws::Next(c.drawn));
        EXPECT_EQ(EquipmentGenerator::GetMainAttrByEquipmentType(c.type, 30, c.quality, c.yuangu, 0),
                  (EquipmentAttr{c.kind, c.value1, c.value2, 30, c.quality, c.yuangu, true}))
            << EnumName(c.type);
    }
}

TEST_F(EquipmentGeneratorTest, LegendariesFollowTheirDesign) {
    const auto& designs = EquipmentDefineAll::Instance()->FindDefine(Type::Head)->_fixed_equips_define;
    const auto rei = [] { return DataControl::Instance()->_heros[0]->_charState._rei; };
    const int before = rei();
    // A valid index is taken as it is, and the stream does not move although it is switched on.
    const auto second = EquipmentGenerator::GenerateFixedEquipment(30, Type::Head, 2, 1, 0, {}, 1);
    EXPECT_EQ(std::pair(second->_data._unique_id, rei()), std::pair(102, before));
    // Both -1 and the first index past the end ask for a random design; the reader foretells it
    // from the first number of the stream.
    for (const int index : {-1, static_cast<int>(designs.size())}) {
        StreamReader reader(7);
        const int drawn = reader.R(0, designs.size());
        EXPECT_EQ(EquipmentGenerator::GenerateFixedEquipment(30, Type::Head, index, 0, 0, {}, 1)->_data._unique_id,
                  100 + drawn);
    }
    for (int i = 0; i < 200; ++i) {
        const int yuangu = i % 2;
        const auto piece =
            EquipmentGenerator::GenerateFixedEquipment(30, Type::Head, i % designs.size(), yuangu, 0, {}, 0);
        const auto& fixed = designs[i % designs.size()]._fixed_attrs;
        ASSERT_EQ(piece->_data._attrs.size(), 1 + fixed.size());
        for (size_t n = 1; n < piece->_data._attrs.size(); ++n) {
            const EquipmentAttr& attr = piece->_data._attrs[n];
            ASSERT_EQ(std::tuple(attr._type, attr._level, attr._quality, attr._yuangu, attr._is_main),
                      std::tuple(fixed[n - 1], 30, 5, yuangu, false));
            // An ancient legendary rolls its secondary attributes from 100 up, a plain one from
            // 85.
            ASSERT_TRUE(attr._value1 >= (yuangu ? 100 : 85) && attr._value1 <= 115) << attr._value1;
        }
    }
}

TEST_F(EquipmentGeneratorTest, ATypeWithoutACatalogueTakesTheGivenDesign) {
    // With no catalogue to check against, the design number passes straight through into the id.
    EXPECT_EQ(EquipmentGenerator::GenerateEquipment(20, 0, 0, Type::Acce, 4, 2, 0, 0, 0)->_data._unique_id, 4);
}

TEST_F(EquipmentGeneratorTest, WhoMayWearWhat) {
    auto& heroes = DataControl::Instance()->_heros;
    const auto logged = std::make_shared<std::vector<std::string>>();
    // The handler shares ownership of the list, so the lines stay alive for as long as it is
    // connected.
    logging::Written().Connect(*this, [logged](logging::Level, const std::string& line) { logged->push_back(line); });
    const std::vector<std::string>& lines = *logged;
    // An index outside the hero list is refused before anything is logged, while a check on a
    // valid hero writes a line naming hero and type.
    EXPECT_FALSE(EquipmentGenerator::CheckHeroValidEquipType(-1, Type::Head));
    EXPECT_FALSE(EquipmentGenerator::CheckHeroValidEquipType(heroes.size(), Type::Head));
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(EquipmentGenerator::CheckHeroValidEquipType(1, Type::Weapon_Bow));
    EXPECT_EQ(lines, std::vector<std::string>{"CheckHeroValidEquipType: hero-1->Weapon_Bow"});

    // Zhao Yun, Liu Bei and Xu Shu: strength, dexterity and intelligence.
    const std::map<Type, std::vector<bool>> wearers = {{Type::Shield, {true, false, false}},
                                                       {Type::Offhand, {false, true, false}},
                                                       {Type::Book, {false, false, true}},
                                                       {Type::Head, {true, true, true}}};
    for (const auto& [type, allowed] : wearers) {
        for (int hero = 0; hero < 3; ++hero) {
            EXPECT_EQ(EquipmentGenerator::CheckHeroValidEquipType(hero, type), allowed[hero]) << EnumName(type);
        }
    }
    for (int type = 1; type <= 5; ++type) {
        // Weapons go by the hero's own list of types, unlike offhands, which go by the main
        // attribute.
        const bool listed = std::ranges::count(heroes[2]->_canuse_weapon_types, static_cast<Type>(type)) > 0;
        EXPECT_EQ(EquipmentGenerator::CheckHeroValidEquipType(2, static_cast<Type>(type)), listed) << type;
    }
    // The All type lifts the limit on offhands; the first hero could use only the shield before.
    heroes[0]->_charType = eCharType::All;
    for (const auto type : {Type::Shield, Type::Offhand, Type::Book}) {
        EXPECT_TRUE(EquipmentGenerator::CheckHeroValidEquipType(0, type)) << EnumName(type);
    }

    EXPECT_TRUE(EquipmentGenerator::CheckEquipSuitValid(Type::Book, eSuitType::ExStr));
    // This suit fits a type only if hero 4 can use it, so the two answers are compared with each
    // other and not with a fixed value.
    EXPECT_EQ(EquipmentGenerator::CheckEquipSuitValid(Type::Book, eSuitType::WanJianQiFa),
              EquipmentGenerator::CheckHeroValidEquipType(4, Type::Book));
}

// On the equipment stream a fine piece takes only its quality roll from the game's generator, and a legendary its
// rolls too; below quality 4 the stream is not read at all.
TEST_F(EquipmentGeneratorTest, TheGamesGeneratorGivesAFinePieceOnTheStreamOnlyItsQualityRoll) {
    const auto rei = [] { return DataControl::Instance()->_heros[0]->_charState._rei; };
    // Counts draws by replaying a second generator from the earlier state until it reaches the
    // later one. The limit of 100 ends the loop when the states never meet, and the count then
    // fails the comparison.
    const auto draws_between = [](Random::State before, Random::State after) {
        Random replay;
        replay.Restore(before);
        int count = 0;
        for (; replay.state() != after && count < 100; ++count) replay.Range(0, 2);
        return count;
    };
    const auto& legendaries = EquipmentDefineAll::Instance()->FindDefine(Type::Head)->_fixed_equips_define;
    for (int seed = 1; seed <= 20; ++seed) {
        MyRandom::SetSeed1(seed);
        const int quality = 4 + seed % 2;
        const Random::State before = Random::Shared().state();
        const EquipmentData piece =
            EquipmentGenerator::GenerateEquipment(20, 0, 0, Type::Head, -1, quality, 0.5f, 1, 50)->_data;
        // A legendary takes one roll more than it has fixed attributes: with four of them that is
        // 5, or 6 draws together with the quality number.
        const int rolls = quality == 5 ? 1 + std::ssize(legendaries[piece._unique_id - 100]._fixed_attrs) : 0;
        EXPECT_EQ(draws_between(before, Random::Shared().state()), 1 + rolls) << seed;
    }
    const int position = rei();
    EquipmentGenerator::GenerateEquipment(20, 0, 0, Type::Head, -1, 3, 0.5f, 1, 50);
    EXPECT_EQ(rei(), position);
    // A legendary of a type without a catalogue is nothing.
    EXPECT_EQ(EquipmentGenerator::GenerateEquipment(20, 0, 0, Type::Acce, -1, 5, 0, 0, 0), nullptr);
}

}  // namespace
