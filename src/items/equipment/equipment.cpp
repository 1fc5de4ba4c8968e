/*
 * Derives what a piece shows and gives from the plain fields of `EquipmentData`: name, icon,
 * colour, attribute values and dismantling yield. Type and design id choose the name and icon,
 * which `Reinit` caches as strings; attribute values are worked out on each call from the stored
 * rolls, the level, the quality and the ancient grade. The crafting edits change `_data` first and
 * then go through `Save`, which writes to the shown hero or to the bag.
 */
#include "items/equipment/equipment.h"

#include <algorithm>

#include "core/data_control.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/gem.h"
#include "items/materials/equip_mat_item_type.h"
#include "platform/base/strings.h"
#include "platform/text/text.h"

namespace {

using enum eEquipmentAttrType;

constexpr int kHammerId = 123;

struct QualityTraits {
    Color color;
    const char* tag;
    int attr_count;
};

const QualityTraits& TraitsOf(int quality) {
    // Indexed by quality, 0 to 5, so the order of the rows matters. Any other quality gets the
    // `kUnknown` row instead of reading outside the table.
    static constexpr QualityTraits kTraits[] = {
        {Color::Bytes(190, 190, 190), "[BEBEBE]", 1}, {Color::Bytes(180, 230, 0), "[B4E600]", 2},
        {Color::Bytes(34, 130, 240), "[2282F0]", 3},  {Color::Bytes(230, 90, 250), "[E65AFA]", 4},
        {{0.9f, 0.5f, 0.12f}, "[E6801F]", 5},         {{1, 0.1f, 0.1f}, "[FF1A1A]", 5},
    };
    static constexpr QualityTraits kUnknown{kBlack, "[888888]", 1};
    return quality >= 0 && quality < std::ssize(kTraits) ? kTraits[quality] : kUnknown;
}

// The materials that dismantling gives, by quality; the table goes one quality beyond the highest.
int DismantleCount(int quality) {
    static constexpr int kCounts[] = {1, 1, 2, 2, 3, 3, 4};
    return quality >= 0 && quality < std::ssize(kCounts) ? kCounts[quality] : 2;
}

bool IsLegendaryDesign(const EquipmentData& data) {
    return data._unique_id >= EquipmentData::kFirstLegendaryId;
}

// The design's place among the ordinary or the legendary ones of its type.
int DesignIndex(const EquipmentData& data) {
    // Id 4 and id 104 both give 4; the caller adds the "F" that tells the legendary list from the
    // ordinary one.
    return data._unique_id - (IsLegendaryDesign(data) ? EquipmentData::kFirstLegendaryId : 0);
}

}  // namespace

int EquipmentData::RequireLv() const {
    // A single `NotRequireLv` attribute lifts the requirement altogether. Forge levels are left
    // out, so forging past the highest level does not make a piece harder to wear.
    return std::ranges::count(_attrs, NotRequireLv, &EquipmentAttr::_type) > 0 ? 0 : _level;
}

bool EquipmentData::Forge() {
    // Ordinary levels are used up first; `_forge_level` starts to rise only once `_level` has
    // reached the cap.
    if (_level < DataControl::Instance()->_maxEquipLevel) {
        ++_level;
        SyncAttrLevels();
        return true;
    }
    if (_forge_level >= GetMaxForgeLevel()) return false;
    SetForgeLv(++_forge_level);
    return true;
}

void EquipmentData::SetForgeLv(int forge_lv) {
    if (forge_lv <= 0 || _quality < 4) return;
    _forge_level = std::min(forge_lv, GetMaxForgeLevel());
    SyncAttrLevels();
}

void EquipmentData::SetYuanGu(int yuangu) {
    _yuangu = yuangu;
    for (EquipmentAttr& attr : _attrs) attr._yuangu = yuangu;
}

void EquipmentData::SyncAttrLevels() {
    // Each attribute keeps its own copy of the level, so this must run after a level change.
    // `GetAttr` does not read the copy: it takes `GetLv` directly.
    for (EquipmentAttr& attr : _attrs) attr._level = GetLv();
}

int EquipmentData::GetAttrQuality(int index) const {
    // An `_xl_index` of 0 means that nothing was rerolled, so index 0 must not match it. On a
    // legendary piece (5) with `_xl_index` 2, entry 2 counts as quality 4 and the rest as 5; on a
    // piece of quality 3 the rerolled entry counts as 4 too, above its neighbours.
    return index > 0 && index == _xl_index ? kRerolledQuality : _quality;
}

Equipment::Equipment(eEquipmentType type, int level, int forge_level, int quality, int yuangu, int unique_id,
                     bool locked, std::vector<EquipmentAttr> attrs, int xl_index, int gem_info, eSuitType suit_id) {
    Init(type, level, forge_level, quality, yuangu, unique_id, locked, std::move(attrs), xl_index, gem_info, suit_id);
}

void Equipment::Init(eEquipmentType type, int level, int forge_level, int quality, int yuangu, int unique_id,
                     bool locked, std::vector<EquipmentAttr> attrs, int xl_index, int gem_info, eSuitType suit_id) {
    // Filled by position, so this list must follow the field order of `EquipmentData`; swapping
    // two int fields there would still compile and mix up their values.
    _data = {type, level, forge_level, quality, yuangu, unique_id, std::move(attrs), xl_index, gem_info, suit_id};
    _locked = locked;
    Reinit();
}

// Both strings depend only on type and design id, so edits to level, attributes or suit need not
// call this.
void Equipment::Reinit() {
    _iconName = GetIcon(_data);
    _descname = GetName(_data);
}

std::shared_ptr<Equipment> Equipment::Clone() const {
    return std::make_shared<Equipment>(_data._type, _data._level, _data._forge_level, _data._quality, _data._yuangu,
                                       _data._unique_id, _locked, _data._attrs, _data._xl_index, _data._gem_info,
                                       _data._suit_id);
}

std::string Equipment::GetIcon(const EquipmentData& data) {
    const std::string stem = GetStringBase(data._type);
    if (data._type == eEquipmentType::HunHe) return stem + "0_" + std::to_string(data._unique_id);
    // A legendary design 123 gives the stem followed by "F23", an ordinary design 7 the stem
    // followed by "7".
    return stem + (IsLegendaryDesign(data) ? "F" : "") + std::to_string(DesignIndex(data));
}

std::string Equipment::GetName(const EquipmentData& data) {
    const std::string stem = GetStringBase(data._type);
    if (stem.empty()) return "";
    const char* list = data._type == eEquipmentType::HunHe ? "0" : IsLegendaryDesign(data) ? "F" : "";
    const auto names = Split(text::Get("equip_" + stem + list + "_name"), ',');
    // The text holds the names of a whole list, separated by commas. A design beyond its end takes
    // the last name.
    return std::string(Trim(names[std::clamp<int>(DesignIndex(data), 0, names.size() - 1)]));
}

std::string Equipment::GetStringBase(eEquipmentType type) {
    // Gives an empty stem for `None` and for numbers outside the enum; `GetName` and `GetPartDesc`
    // then return an empty text without looking up a key.
    if (type == eEquipmentType::None || !IsMember(type)) return "";
    return ReplaceAll(ReplaceAll(EnumName(type), "_Dex", "_dex"), "_Int", "_int");
}

std::string Equipment::GetPartDesc(eEquipmentType type) {
    const std::string stem = GetStringBase(type);
    return stem.empty() ? "" : text::Get("equip_" + stem + "_type");
}

Color Equipment::GetColor(int quality) {
    return TraitsOf(quality).color;
}

std::string Equipment::GetColorStr(int quality) {
    return TraitsOf(quality).tag;
}

int Equipment::GetAttrCount(int quality) {
    return TraitsOf(quality).attr_count;
}

float Equipment::GetWeaponSpeed(eEquipmentType type) {
    if (type == eEquipmentType::Weapon_Sword || type == eEquipmentType::Weapon_Pike) return 1.1f;
    if (type == eEquipmentType::Weapon_2Sword || type == eEquipmentType::Weapon_Bow) return 1.2f;
    return 1;
}

bool Equipment::IsHammer(const EquipmentData& equip) {
    return equip._quality == EquipmentData::kLegendary && equip._type == eEquipmentType::Weapon_Pike &&
           equip._unique_id == kHammerId;
}

float Equipment::GetAttr(eEquipmentAttrType attr_type, bool only_first) const {
    float sum = 0;
    for (int i = 0; i < std::ssize(_data._attrs); ++i) {
        if (_data._attrs[i]._type != attr_type) continue;
        // The stored roll is limited here at reading time, and `_data` keeps the number it had.
        const int roll = std::clamp(_data._attrs[i]._value1, EquipmentAttr::kMinRoll, EquipmentAttr::kMaxSummedRoll);
        // Every entry of the kind is added, each at the quality for its own index; only entry 0 is
        // valued as the main attribute.
        sum += EquipmentGenerator::GetAttrValueByLevel(attr_type, _data.GetLv(), _data.GetAttrQuality(i), _data._yuangu,
                                                       i == 0, roll);
        if (only_first) break;
    }
    const auto gem = Gem::GetGemAttr(_data._gem_info, _data._type);
    // The gem is added after the loop, so it counts even with `only_first`, and also when no
    // attribute of the kind exists.
    return gem && gem->_type == attr_type ? sum + gem->_value : sum;
}

std::vector<float> Equipment::GetAttr2(eEquipmentAttrType attr_type) const {
    const auto attr = std::ranges::find(_data._attrs, attr_type, &EquipmentAttr::_type);
    // Callers must test for an empty result before they read the two values. The gem plays no part
    // in this range.
    if (attr == _data._attrs.end()) return {};
    const auto value = [&](int roll) {
        return EquipmentGenerator::GetAttrValueByLevel(
            attr_type, _data.GetLv(), _data._quality, _data._yuangu, true,
            std::clamp(roll, EquipmentAttr::kMinRoll, EquipmentAttr::kMaxShownRoll));
    };
    return {value(attr->_value1), value(attr->_value2)};
}

eEquipMatItemType Equipment::GetSellMatType() const {
    // Each band of ten levels has a material for arms and then one for armour.
    const int band = std::clamp((_data._level - 1) / 10, 0, 4);
    // Relies on the first ten values of `eEquipMatItemType` alternating arms and armour by band.
    // Armour of level 25 has band 24 / 10 = 2 and so material 5, a weapon of that level material
    // 4. Levels from 41 up share band 4, and forge levels do not count.
    return static_cast<eEquipMatItemType>(2 * band + (IsWeapon() || IsOffhand() ? 0 : 1));
}

int Equipment::GetSellMatCount() const {
    const int count = DismantleCount(_data._quality);
    const float multiple = GetAttr(Materialx2) + GetAttr(Materialx4);
    // The two kinds of multiplier add up, and without either the plain count stands. Quality 5
    // gives 3; a multiple of 2.5 makes that 7.5, cut to 7.
    return multiple > 0 ? Truncate(multiple * count) : count;
}

int Equipment::GetSellMatStar() const {
    // Qualities 0 and 1 give star 0, quality 2 gives 1, and 3 or more give 2.
    return std::clamp(_data._quality - 1, 0, 2);
}

// Unlike the crafting edits below, this does not save; the forge level stays and still counts in
// `GetLv`.
void Equipment::SetLevel(int level) {
    _data._level = std::min(level, DataControl::Instance()->_maxEquipLevel);
    _data.SyncAttrLevels();
}

void Equipment::SetXiLianAttr(bool hero_or_bag, const EquipmentAttr& pre_attr, std::optional<EquipmentAttr> new_attr) {
    // Starts at 1, so the main attribute can't be rerolled.
    for (int i = 1; i < std::ssize(_data._attrs); ++i) {
        // Compares addresses, because two entries may hold equal values; a copy of an entry
        // matches nothing and changes nothing. Without `new_attr` the call only marks the entry,
        // and if it is marked already nothing is saved.
        if (&_data._attrs[i] != &pre_attr || (!new_attr && i == _data._xl_index)) continue;
        if (new_attr) _data._attrs[i] = *new_attr;
        // There is one mark per piece: when it moves, the entry marked before counts at the
        // piece's own quality again.
        _data._xl_index = i;
        Save(hero_or_bag);
        return;
    }
}

bool Equipment::IsXiLianAttr(const EquipmentAttr& attr) const {
    const int index = _data._xl_index;
    return index >= 1 && index < std::ssize(_data._attrs) && &_data._attrs[index] == &attr;
}

void Equipment::SetSuitAttr(bool hero_or_bag, eSuitType new_suit_type) {
    _data._suit_id = new_suit_type;
    Save(hero_or_bag);
}

bool Equipment::JinJie(bool hero_or_bag) {
    if (!_data.Forge()) return false;
    Save(hero_or_bag);
    return true;
}

void Equipment::Save(bool hero_or_bag) {
    if (hero_or_bag) {
        SaveWithShownHero();
    } else {
        DataControl::Instance()->UpdateBagEquipment(*this);
    }
}
