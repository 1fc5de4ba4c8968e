/*
 * Rolls new pieces of equipment, from quality and type down to each attribute. GenerateEquipment
 * settles the quality first, because it decides whether the seeded stream may be used, and then
 * draws type, ancient grade, suit and socket. Legendaries go on to GetFixedEquipment, which takes
 * their attributes from the design; other pieces get a main attribute and then the rest from
 * RollSubAttrs. Draws from a stream happen in a fixed order, so adding, dropping or moving one
 * changes every later result of that stream.
 */
#include "items/equipment/equipment_generator.h"

#include <algorithm>

#include "core/data_control.h"
#include "items/equipment/equipment_define.h"
#include "items/equipment/gem.h"
#include "items/my_random.h"
#include "platform/base/numbers.h"
#include "platform/base/random.h"

namespace {

using enum eEquipmentAttrType;
using Kinds = std::vector<eEquipmentAttrType>;

// Only pieces of this quality and above can be ancient, belong to a suit, have a socket or come from a seeded stream.
constexpr int kFineQuality = 4;

// This ordinary design of each type has an extra primary attribute, and draws from a wider pool.
constexpr int kMasterworkId = 8;
constexpr eEquipmentAttrType kMasterworkKinds[] = {AtkSpeed, Damage_Percent,  Attr_Str, Attr_StrPercent,
                                                   Attr_Dex, Attr_DexPercent, Attr_Int, Attr_IntPercent,
                                                   Attr_Vit, Attr_VitPercent};

// The draws of one piece. Saved streams rely on their order.
struct Dice {
    int stream;

    // The upper bound is exclusive for the callers here: Pick passes the size of its list, and
    // Between adds 1 to include its last member.
    int Range(int min, int max) const { return MyRandom::RangeGenEquip45(min, max, stream); }
    // The draw is one of 0 to 99, so 15 succeeds on 0 to 14, 0 never does and 100 always does. A
    // fraction counts as the next whole percent. One number is used up whatever the chance.
    bool Chance(float percent) const { return percent > Range(0, 100); }
    // Gives 85 to 115.
    int AttrRoll() const { return Range(85, 116); }

    template <class E>
    E Between(E first, E last) const {
        // Needs every number from first to last to be a member, so the order of the enum matters.
        return static_cast<E>(Range(ToInt(first), ToInt(last) + 1));
    }
    // The list must not be empty, and a kind that stands in it twice is twice as likely.
    eEquipmentAttrType Pick(const auto& kinds) const { return kinds[Range(0, std::ssize(kinds))]; }
};

int RollQuality(float mf_enemy, float mf) {
    const float roll = Random::Shared().Range(0.f, 100.f);
    // Luck starts at 1 and approaches 2 as magic find grows; 100 gives 1.5.
    const float luck = 1 + mf / (mf + 100);
    // The chance in percent of at least each quality, for a point of the source's magic find.
    constexpr float kChances[] = {0, 10, 2, 0.5f, 0.2f, 0.05f};
    // Starts at the best quality the source allows and steps down until the roll is under that
    // quality's threshold. With mf_enemy 10 and mf 100 the thresholds are 3 for quality 4 and 7.5
    // for quality 3, so a roll of 5 gives quality 3.
    int quality = mf_enemy >= 15 ? EquipmentData::kLegendary : kFineQuality;
    while (quality > 0 && !(roll < kChances[quality] * mf_enemy * luck)) --quality;
    return quality;
}

// Pieces below level 10 stop at quality 3 and those below 15 at quality 4, even when the caller
// forced a higher one.
int CapQuality(int quality, int level) {
    return level < 10 ? std::min(quality, 3) : level < 15 ? std::min(quality, 4) : quality;
}

// One piece in five is an offhand, and what is neither that nor a weapon is armour.
eEquipmentType RollType(Dice dice, int weapon_percent) {
    using enum eEquipmentType;
    // With a weapon_percent of 20, 0 to 19 is a weapon, 20 to 39 an offhand and the rest armour.
    const int roll = dice.Range(0, 100);
    if (roll < weapon_percent) return dice.Between(Weapon_Sword, Weapon_Bow);
    return roll < weapon_percent + 20 ? dice.Between(Shield, Book) : dice.Between(Head, Foot_Int);
}

int RollYuanGu(Dice dice, float chance) {
    // The chance is a fraction here, while Chance expects percent.
    if (!dice.Chance(100 * chance)) return 0;
    // One success in a hundred is primordial, so a chance of 0.1 makes about 1 piece in 1000
    // primordial.
    return dice.Range(0, 1000) < 10 ? EquipmentData::kPrimordial : EquipmentData::kAncient;
}

eSuitType RollSuit(Dice dice, eEquipmentType type, float add_percent) {
    if (!dice.Chance(add_percent + 8)) return eSuitType::None;
    if (dice.Chance(51)) return dice.Between(eSuitType::ExStr, eSuitType::WuJinYuanQuan);
    const eSuitType suit = dice.Between(eSuitType::YiShenShiDan, eSuitType::YuanSuZhangWo);
    // A suit that does not fit the type is dropped and not drawn again, so fewer pieces get a suit
    // than the chance above suggests.
    return EquipmentGenerator::CheckEquipSuitValid(type, suit) ? suit : eSuitType::None;
}

// Adds the design's own attributes, and then kinds that the piece lacks until it has as many as its quality asks.
void RollSubAttrs(Dice dice, const EquipmentDefine& define, int design, std::vector<EquipmentAttr>& attrs) {
    // A copy, because adding to attrs can move its elements and leave a reference to the first one
    // dangling.
    const EquipmentAttr main = attrs.front();
    const auto add = [&](eEquipmentAttrType kind) {
        attrs.push_back({kind, dice.AttrRoll(), 0, main._level, main._quality, main._yuangu});
    };
    // The main attribute is in attrs too, hence <=: with a count of 3 the piece ends with the main
    // one and three more.
    const auto wants_more = [&] { return std::ssize(attrs) <= Equipment::GetAttrCount(main._quality); };

    for (const auto kind : define._equips_define[design]._fixed_attrs) {
        // Attributes of the design are taken in order, even if the piece already has the kind;
        // those beyond the count are left out.
        if (wants_more()) add(kind);
    }
    Kinds pool = define._random_attrs;
    if (design == kMasterworkId) {
        // Kinds already in the pool are added again, which makes them likelier.
        pool.insert(pool.end(), std::begin(kMasterworkKinds), std::end(kMasterworkKinds));
        // Added without asking wants_more, so a piece that is already full ends up with one
        // attribute above its count.
        add(dice.Between(Attr_Str, Attr_Int));
    }
    // A kind the piece already has is drawn again, which also moves the stream on. The loop ends
    // because the catalogue guarantees enough different kinds in the pool.
    while (wants_more()) {
        const auto kind = dice.Pick(pool);
        if (std::ranges::count(attrs, kind, &EquipmentAttr::_type) == 0) add(kind);
    }
}

// A quick weapon hits for less.
void RollDamage(Dice dice, eEquipmentType type, EquipmentAttr& attr) {
    // Both numbers are drawn even when a fixed range replaces them below, so the stream moves on
    // equally for each quality.
    int low = dice.Range(85, 101);
    int high = dice.Range(100, 116);
    // The order of the tests matters: primordial outranks legendary, and an ancient legendary gets
    // the legendary range.
    if (attr._yuangu == EquipmentData::kPrimordial) {
        low = 100;
        high = 125;
    } else if (attr._quality == EquipmentData::kLegendary) {
        low = 90;
        high = 110;
    } else if (attr._yuangu == EquipmentData::kAncient) {
        // Raises weak rolls only: 87 and 104 become 90 and 108, while 95 and 112 stay.
        low = std::max(low, 90);
        high = std::max(high, 108);
    }
    // At a speed of 1.25, a roll of 100 is stored as 80.
    attr._value1 = Truncate(low / Equipment::GetWeaponSpeed(type));
    attr._value2 = Truncate(high / Equipment::GetWeaponSpeed(type));
}

// Only an accessory draws here; the other types have a fixed kind, and a type not covered gets
// kind 0.
eEquipmentAttrType RollMainKind(Dice dice, eEquipmentType type) {
    if (IsWeaponType(type)) return Damage;
    if (IsHeadType(type)) return Attr_Vit;
    if (IsChestType(type) || IsFootType(type)) return Armor;
    if (type == eEquipmentType::Shield) return BlockRate;
    if (type == eEquipmentType::Offhand) return CritRate;
    if (type == eEquipmentType::Book) return Attr_Int;
    return type == eEquipmentType::Acce ? dice.Pick(EquipmentGenerator::_acce_mains) : eEquipmentAttrType{};
}

// Leather and cloth stop less than plate.
float ArmourShare(eEquipmentType type) {
    if (type == eEquipmentType::Chest_Dex || type == eEquipmentType::Foot_Dex) return 0.8f;
    if (type == eEquipmentType::Chest_Int || type == eEquipmentType::Foot_Int) return 0.6f;
    return 1;
}

}  // namespace

// clang-format off
const std::vector<eEquipmentAttrType> EquipmentGenerator::_acce_mains = {
    Attr_Str, Attr_Dex, Attr_Int, Attr_Vit, CritRate, CritValue, DrawLife, FireDamage, ColdDamage, ShadowDamage,
    PoisonDamage, StunRate, SilentRate, BlindRate, RuoLiaoRate, NohealRate, Mana, BossDamage};
// clang-format on

std::shared_ptr<Equipment> EquipmentGenerator::GenerateEquipment(int level, float mf_enemy, float mf,
                                                                 eEquipmentType force_type, int force_sub,
                                                                 int force_quality, float yuangu_percent,
                                                                 int use_myrand_for_equip45, float add_suit_percent) {
    level = std::clamp(level, 1, DataControl::Instance()->_maxEquipLevel);
    // Rolled even if the quality is forced. It uses the shared generator, so the seeded stream is
    // untouched.
    const int rolled_quality = RollQuality(mf_enemy, mf);
    const int quality = CapQuality(force_quality == -1 ? rolled_quality : force_quality, level);
    const bool fine = quality >= kFineQuality;

    const Dice dice{fine ? use_myrand_for_equip45 : MyRandom::kUnseeded};
    const eEquipmentType type = force_type == eEquipmentType::None ? RollType(dice, 20) : force_type;
    const int yuangu = fine ? RollYuanGu(dice, yuangu_percent) : 0;
    const eSuitType suit = fine ? RollSuit(dice, type, add_suit_percent) : eSuitType::None;
    // A piece below quality 4 skips this draw altogether, as it does those for grade and suit.
    const int gem_info = fine && dice.Chance(15) ? Gem::kEmptySocket : Gem::kNoSocket;
    // The grade, suit and socket drawn so far are handed on, and the design is drawn next from the
    // same stream.
    if (quality == EquipmentData::kLegendary) {
        return GenerateFixedEquipment(level, type, -1, yuangu, gem_info, suit, dice.stream);
    }

    // The main attribute must be first, as RollSubAttrs copies level, quality and grade from the
    // front.
    std::vector attrs{GetMainAttrByEquipmentType(type, level, quality, yuangu, dice.stream)};
    int design = std::max(force_sub, 0);
    // A type without a catalogue keeps force_sub, with negatives as 0, and has only its main
    // attribute. Otherwise force_sub is replaced by a draw.
    if (const EquipmentDefine* define = EquipmentDefineAll::Instance()->FindDefine(type)) {
        design = dice.Range(0, define->_equips_define.size());
        RollSubAttrs(dice, *define, design, attrs);
    }
    return std::make_shared<Equipment>(type, level, 0, quality, yuangu, design, false, std::move(attrs), 0, gem_info,
                                       suit);
}

std::shared_ptr<Equipment> EquipmentGenerator::GenerateFixedEquipment(int level, eEquipmentType force_type, int index,
                                                                      int yuangu, int gem_info, eSuitType suit_type,
                                                                      int use_myrand) {
    level = std::min(level, DataControl::Instance()->_maxEquipLevel);
    // Weapons are likelier here than in GenerateEquipment: 30 in 100 instead of 20.
    const eEquipmentType type = force_type == eEquipmentType::None ? RollType(Dice{use_myrand}, 30) : force_type;
    return EquipmentDefineAll::Instance()->GetFixedEquipment(type, index, level, yuangu, gem_info, suit_type,
                                                             use_myrand);
}

std::shared_ptr<Equipment> EquipmentDefineAll::GetFixedEquipment(eEquipmentType type, int index, int level, int yuangu,
                                                                 int gem_info, eSuitType suit_id,
                                                                 int use_myrand) const {
    const EquipmentDefine* define = FindDefine(type);
    if (!define) return nullptr;
    const auto& designs = define->_fixed_equips_define;
    // A valid index skips the draw and leaves the stream where it was.
    if (index < 0 || index >= std::ssize(designs)) index = Dice{use_myrand}.Range(0, designs.size());

    // The stream only picks the design: a legendary's rolls hardly count.
    constexpr int kQuality = EquipmentData::kLegendary;
    const Dice dice{MyRandom::kUnseeded};
    std::vector attrs{EquipmentGenerator::GetMainAttrByEquipmentType(type, level, kQuality, yuangu, dice.stream)};
    for (const auto kind : designs[index]._fixed_attrs) {
        // No count limits these: the piece gets the whole design. Ancient and primordial pieces
        // have their rolls raised to at least 100.
        attrs.push_back({kind, std::max(dice.AttrRoll(), yuangu > 0 ? 100 : 0), 0, level, kQuality, yuangu});
    }
    // The offset keeps legendary ids apart from ordinary ones; IsUncollected subtracts it again to
    // find the design.
    return std::make_shared<Equipment>(type, level, 0, kQuality, yuangu, EquipmentData::kFirstLegendaryId + index,
                                       false, std::move(attrs), 0, gem_info, suit_id);
}

EquipmentAttr EquipmentGenerator::GetMainAttrByEquipmentType(eEquipmentType type, int level, int quality, int yuangu,
                                                             int use_myrand) {
    const Dice dice{use_myrand};
    EquipmentAttr attr{RollMainKind(dice, type), 0, 0, level, quality, yuangu, true};
    if (IsWeaponType(type)) {
        RollDamage(dice, type, attr);
        return attr;
    }
    // Drawn even for a legendary, which then overwrites it with 100, so the number of draws does
    // not depend on the quality.
    int roll = dice.AttrRoll();
    if (quality == EquipmentData::kLegendary) roll = 100;
    if (yuangu == EquipmentData::kAncient) roll = std::max(roll, 100);
    // The armour share is stored in the roll itself: 100 becomes 60 on Chest_Int. Even the lowest
    // roll of 85 gives 51 there, just above kMinRoll.
    attr._value1 = Truncate(roll * ArmourShare(type));
    return attr;
}

eEquipmentAttrType EquipmentGenerator::GetRandomAttrType(const Kinds& first, const Kinds& second) {
    Kinds kinds = first;
    kinds.insert(kinds.end(), second.begin(), second.end());
    // A kind in both lists counts twice. Two empty lists give kind 0 without a draw.
    return kinds.empty() ? eEquipmentAttrType{} : Dice{MyRandom::kUnseeded}.Pick(kinds);
}

bool EquipmentGenerator::CheckEquipSuitValid(eEquipmentType equip_type, eSuitType suit_type) {
    // A negative owner means that the suit belongs to no hero, so it fits any type.
    const int owner = Suit::GetSuitHero(suit_type);
    return owner < 0 || CheckHeroValidEquipType(owner, equip_type);
}
