/*
 * Reads a piece of equipment from a JSON object with short keys and writes it back. The
 * constructor pulls each number through Number, clamps what has a known range, rebuilds the
 * attribute lines and ends with Reinit. GetEquipmentJson leaves out some fields when they are
 * zero, which works because a missing key reads back as 0. The save id is not in the JSON, so the
 * caller supplies it.
 */
#include <algorithm>

#include "items/equipment/equipment.h"
#include "platform/base/numbers.h"
#include "platform/text/json.h"

namespace {

// Far above any level of the game, and low enough that no score or price overflows.
constexpr int kHighestStoredLevel = 9999;

// Stored numbers pass through a float.
int Number(const Json& json, std::string_view key, int fallback = 0) {
    // A float holds every whole number exactly only up to 16,777,216.
    return Truncate(json[key].AsFloat(fallback));
}

void SetUnlessZero(Json& json, std::string_view key, int value) {
    if (value != 0) json.Set(key, value);
}

}  // namespace

Equipment::Equipment(int save_id, const Json& json) {
    _save_id = save_id;
    _bag_pos = Number(json, "bp");
    _locked = Number(json, "lk") == 1;

    _data._type = static_cast<eEquipmentType>(Number(json, "t"));
    _data._level = std::clamp(Number(json, "lv", 1), 0, kHighestStoredLevel);
    _data._forge_level = std::clamp(Number(json, "flv"), 0, EquipmentData::GetMaxForgeLevel());
    _data._quality = std::clamp(Number(json, "q"), 0, EquipmentData::kLegendary);
    _data._yuangu = std::clamp(Number(json, "yg"), 0, EquipmentData::kPrimordial);
    _data._unique_id = std::max(Number(json, "u"), 0);
    _data._xl_index = Number(json, "xl");
    _data._gem_info = Number(json, "gi");
    _data._suit_id = static_cast<eSuitType>(Number(json, "st"));

    // Each line takes the level, quality and grade from _data, so those fields must be set before
    // this loop. Order matters too, because the first line is built with a flag of its own.
    for (const Json& attr : json["a"].items()) {
        const int index = _data._attrs.size();
        _data._attrs.push_back({static_cast<eEquipmentAttrType>(Number(attr, "t")), Number(attr, "v1"),
                                Number(attr, "v2"), _data.GetLv(), _data.GetAttrQuality(index), _data._yuangu,
                                index == 0});
    }
    Reinit();
}

Json Equipment::GetEquipmentJson(const Equipment& equip) {
    const EquipmentData& data = equip._data;
    Json json;
    json.Set("t", ToInt(data._type));
    // Written even when 0, since a missing level would read back as 1.
    json.Set("lv", data._level);
    SetUnlessZero(json, "flv", data._forge_level);
    json.Set("q", data._quality);
    SetUnlessZero(json, "yg", data._yuangu);
    json.Set("bp", equip._bag_pos);
    SetUnlessZero(json, "xl", data._xl_index);
    SetUnlessZero(json, "gi", data._gem_info);
    SetUnlessZero(json, "st", ToInt(data._suit_id));
    // A negative id is dropped here and so loads as 0.
    SetUnlessZero(json, "u", std::max(data._unique_id, 0));
    SetUnlessZero(json, "lk", equip._locked);

    Json attrs = Json::MakeArray();
    for (const EquipmentAttr& attr : data._attrs) {
        Json line = Json::MakeObject({{"t", ToInt(attr._type)}, {"v1", attr._value1}});
        SetUnlessZero(line, "v2", attr._value2);
        attrs.Push(std::move(line));
    }
    json.Set("a", std::move(attrs));
    return json;
}
