/*
 * Works out how an item looks in its tile: icon, background, frame, name colour and corner text.
 * The kind is found by dynamic_cast, so a new subclass of ItemBase has no icon, a plain grey tile
 * and no corner text until it gets a branch here. Background and frame both go through TileColor,
 * which first tries the colour that a material owns and otherwise uses the fallback function
 * passed by the caller.
 */
#include "items/item_base.h"

#include <optional>

#include "items/equipment/equipment.h"
#include "items/materials/consume_item.h"
#include "items/materials/equip_mat_item.h"

namespace {

using enum eEquipMatItemType;

constexpr Color kPlainItem{0.5f, 0.5f, 0.5f};
constexpr Color kRed{1, 0, 0};
constexpr Color kCyan{0, 1, 1};

// Holds for the kinds numbered below 100, whose star selects their colour.
bool HasGrade(const EquipMatItem& material) {
    return material._type < RuneRed;
}

// The materials whose background and frame are alike.
std::optional<Color> OwnColor(const EquipMatItem& material) {
    if (HasGrade(material)) return EquipMatItem::GetColor(material._star);
    if (IsGem(material._type)) return EquipMatItem::GetGemColor(material._type);
    // clang-format off
    switch (material._type) {
        case Other_ExpBook: return Color{1, 0.78f, 0};
        case Other_ExpBook2: return Color::Bytes(230, 90, 255);
        case Other_MoCao: return Color::Bytes(165, 128, 255);
        case YiShiYunTie: case YuanGuSuiPian: case ZhiReRongHe: case HunZhuYuanPei: return kRed;
        case QianNengShi: return Color{0, 0.5f, 0};
        case ZhiHanBinJing: return kCyan;
        case RewardGold: return Color{1, 0.75f, 0.5f};
        case RewardDiamond: return Color{0.9f, 0.5f, 1};
        default: return std::nullopt;
    }
    // clang-format on
}

Color FrameOfOthers(eEquipMatItemType type) {
    if (IsSoulBox(type)) return kRed;
    if (IsHunZhu(type)) return {1, 0, 0.25f};
    if (type == YeShuiJing || type == YongYeFuShi || type == YongYeFuShiF) return Color::Bytes(200, 0, 160);
    if (type == YuanGuYuShi || type == TianShenYuanShi) return kCyan;
    return type == DaKongQi ? Color{1, 0.25f, 0} : kBlack;
}

// `of_others` colours the materials that have no colour of their own.
Color TileColor(const ItemBase* item, Color (*of_others)(eEquipMatItemType)) {
    // A null item fails both casts and ends as kPlainItem, as a consumable does.
    if (const auto* equip = dynamic_cast<const Equipment*>(item)) return Equipment::GetColor(equip->_data._quality);
    const auto* material = dynamic_cast<const EquipMatItem*>(item);
    // A ShouGu of star 1 takes GetColor(1) for background and frame alike. A YeShuiJing has no
    // colour of its own, so its background is white from GetRuneColor and its frame comes from
    // FrameOfOthers.
    return material ? OwnColor(*material).value_or(of_others(material->_type)) : kPlainItem;
}

}  // namespace

Picture ItemBase::GetIconTexture(std::string_view subfix) const {
    const auto from = [&](const char* folder) {
        // With the icon name Gems/red3 and the subfix _Gray, a material looks for
        // EquipMat/Gems/red3_Gray. If that is missing the result is empty; the icon without the
        // subfix is not tried.
        const Picture icon(folder + _iconName + std::string(subfix));
        return icon.Exists() ? icon : Picture();
    };
    if (dynamic_cast<const EquipMatItem*>(this)) return from("EquipMat/");
    if (dynamic_cast<const Equipment*>(this)) return from("Equipments/");
    if (dynamic_cast<const ConsumeItem*>(this)) return from("Items/");
    return {};
}

Color ItemBase::GetIconBGColor() const {
    return TileColor(this, EquipMatItem::GetRuneColor);
}

Color ItemBase::GetFrameColor() const {
    return TileColor(this, FrameOfOthers);
}

Color ItemBase::GetNameColor() const {
    const auto* material = dynamic_cast<const EquipMatItem*>(this);
    // Ungraded materials have white names even when their tile is coloured, as with gems.
    return material && !HasGrade(*material) ? kWhite : GetIconBGColor();
}

std::string ItemBase::GetLvCountInfo() const {
    if (const auto* material = dynamic_cast<const EquipMatItem*>(this)) return "x" + std::to_string(material->_count);
    if (const auto* equip = dynamic_cast<const Equipment*>(this)) return std::to_string(equip->_data._level);
    return "";
}
