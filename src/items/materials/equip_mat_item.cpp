/*
 * Creates stacks of materials and derives from type and star what is shown and computed for them.
 * The generators and Load end in MakeStack, which sets type, star and count before
 * GeneratorAddtion fills in description, icon and name. IsGraded decides whether the star means
 * anything, both when GenerateEquipMatByType makes a stack and when IsSame compares two. Random
 * choices draw from Random::Shared, and the stack caps are read from DataControl.
 */
#include "items/materials/equip_mat_item.h"

#include <algorithm>
#include <array>

#include "core/data_control.h"
#include "core/utils.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/gem.h"
#include "items/equipment/suit.h"
#include "items/my_random.h"
#include "items/souls/hun_zhu.h"
#include "platform/base/random.h"
#include "platform/text/json.h"
#include "platform/text/text.h"

using enum eEquipMatItemType;

namespace {

constexpr std::array kUsable{Other_HuiChengJuanZhou, Other_ChongXiuJuanZhou, Other_NuQiYaoShui, Other_FaLiYaoShui,
                             Other_ShengMingYaoShui, XianRenZhangDeCi,       YongYeFuShi,       YongYeZhiCi};

// Exceptions to the range in CanSell. A new sundry numbered within that range can be sold unless
// it is listed here.
constexpr std::array kSundriesNotForSale{XianRenZhangDeCi, YeShuiJing,  YongYeFuShi,    YongYeFuShiF,
                                         YiShiYunTie,      YongYeZhiCi, QianNengShi,    DaKongQi,
                                         YuanGuSuiPian,    YuanGuYuShi, TianShenYuanShi};

struct GemLook {
    const char* icon;
    Color color;
};

// Indexed by the distance from Gem_Red, so the order must follow the gem kinds in the enum.
constexpr std::array<GemLook, 5> kGemLooks{{{"Gems/red", {1, 0, 0}},
                                            {"Gems/green", {0, 1, 0}},
                                            {"Gems/blue", {0, 0.5f, 1}},
                                            {"Gems/yellow", {1, 0.922f, 0.016f}},
                                            {"Gems/orange", {1, 0.5f, 0}}}};

// What the kinds that have no grades carry as their star.
constexpr int kUngradedStar = 5;

// Yin-yang stones belong here because their star holds the suit: without this, stones of different
// suits would merge.
bool IsGraded(eEquipMatItemType type) {
    return type < RuneRed || IsGem(type) || IsHunZhu(type) || type == YinYangShenShi;
}

// Requires a gem kind, as the index is not checked. Callers test IsGem first.
const GemLook& LookOf(eEquipMatItemType gem) {
    return kGemLooks[ToInt(gem) - ToInt(Gem_Red)];
}

// Includes both ends, hence the + 1. The kinds between them must be numbered without gaps, or a
// draw could yield a number that is no kind.
eEquipMatItemType DrawKind(eEquipMatItemType first, eEquipMatItemType last) {
    return static_cast<eEquipMatItemType>(Random::Shared().Range(ToInt(first), ToInt(last) + 1));
}

std::shared_ptr<EquipMatItem> MakeStack(eEquipMatItemType type, int count, int star) {
    auto item = std::make_shared<EquipMatItem>();
    item->_type = type;
    item->_star = star;
    item->_count = count;
    // Comes last because the texts and the icon are built from the type and star set above.
    EquipMatItem::GeneratorAddtion(*item);
    return item;
}

std::string DescribeGem(const EquipMatItem& gem) {
    using enum eEquipmentType;
    std::vector<std::string> bonuses;
    // The order of the slots is the order in which their bonuses are handed to the gem text.
    for (const eEquipmentType slot : {Head, Chest, Foot, Weapon_Sword, Shield}) {
        const auto attr = Gem::GetGemAttr(Gem::GetGemInfo(gem._type, std::max(gem._star, 0)), slot);
        bonuses.push_back(GemAttr::GetGemAttrDesc(attr->_type, attr->_value));
    }
    return text::Fill(text::Get("equipmat_Gem_desc"), bonuses);
}

// A normal box gives 3 to 5 materials of at least star 1. A rare one gives 8 to 13 diamond bags a
// quarter of the time, and otherwise 6 to 9 materials of at least star 2.
std::shared_ptr<EquipMatItem> DrawSoulBoxMaterial(bool rare, int level) {
    Random& random = Random::Shared();
    if (!rare) return EquipMatItem::GenerateEquipMat(level, random.Range(3, 6), 1);
    if (random.Value() < 0.25f) return EquipMatItem::GenerateEquipMatByType(Other_DiamondBag, random.Range(8, 14));
    return EquipMatItem::GenerateEquipMat(level, random.Range(6, 10), 2);
}

}  // namespace

bool EquipMatItem::IsSame(const EquipMatItem& other) const {
    // For ungraded kinds the star is ignored, so stacks that carry different stars, such as 0 and
    // kUngradedStar, still merge.
    return _type == other._type && (!IsGraded(_type) || _star == other._star);
}

// Copies field by field. Save id, bag position, price and the new and locked flags keep their
// defaults, and a field added to the class must be added here if copies are to carry it.
std::shared_ptr<EquipMatItem> EquipMatItem::Clone() const {
    auto copy = std::make_shared<EquipMatItem>();
    copy->_type = _type;
    copy->_star = _star;
    copy->_count = _count;
    copy->_desc = _desc;
    copy->_iconName = _iconName;
    copy->_descname = _descname;
    return copy;
}

void EquipMatItem::AddItemCount(int count) {
    const int cap = GetItemMaxCount(_type);
    // The sum is made in 64 bits. With a cap of 99, adding 10 to 95 gives 99, while a stack of 120
    // stays at 120 because the limit is then its own count.
    _count = std::min(Saturate(int64_t{_count} + count), std::max(_count, cap));
    // Reaching the cap exactly also shows the tip, even if nothing was cut off.
    if (_count >= cap) Utils::ShowTip(text::Get("tip_item_max"));
}

bool EquipMatItem::CanUse() const {
    return std::ranges::count(kUsable, _type) > 0;
}

bool EquipMatItem::CanSell() const {
    if (IsBaseMaterial(_type) || IsGem(_type) || IsHunZhu(_type)) return true;
    // Rune stones and soul boxes have no price.
    return _type >= Other_ExpBook && _type <= HunZhuYuanPei && std::ranges::count(kSundriesNotForSale, _type) == 0;
}

int EquipMatItem::GetForgeValue() const {
    if (_type == YuanGuSuiPian) return 13;
    const int band = IsBaseMaterial(_type) ? ToInt(_type) / 2 : 0;
    // Types pair up into bands, so HeiYaoShi (9) is in band 4 and at star 2 gives 15 + 40 + 10 =
    // 65. Other kinds count as band 0.
    return Saturate(15 + 10 * band + int64_t{5} * _star);
}

int EquipMatItem::GetQualityValue() const {
    return _type == YuanGuSuiPian ? 1 : Saturate(25 + int64_t{20} * _star);
}

int EquipMatItem::GetItemMaxCount(eEquipMatItemType type) {
    // Pointers to members rather than values, so a cap that changes in DataControl takes effect at
    // the next call. Kinds not listed use the general _item_max_count.
    static constexpr std::pair<eEquipMatItemType, int DataControl::*> kCaps[] = {
        {Other_ExpBook, &DataControl::_maxJingYanShuCount},
        {Other_ExpBook2, &DataControl::_maxJingYanShuCount},
        {XianRenZhangDeCi, &DataControl::_maxXianRenZhangCiCount},
        {YongYeZhiCi, &DataControl::_maxXianRenZhangCiCount},
        {YeShuiJing, &DataControl::_maxYeShuiJingCount},
        {QianNengShi, &DataControl::_maxQianNengShiCount},
        {YuanGuSuiPian, &DataControl::_maxYuanGuSuiPianCount},
        {YuanGuYuShi, &DataControl::_maxYuanGuYuShiCount},
        {ZhiReRongHe, &DataControl::_maxZhiReZhiHan},
        {ZhiHanBinJing, &DataControl::_maxZhiReZhiHan},
    };
    const DataControl& data = *DataControl::Instance();
    for (const auto& [kind, cap] : kCaps) {
        if (kind == type) return data.*cap;
    }
    return data._item_max_count;
}

std::string EquipMatItem::GetBase(eEquipMatItemType type) {
    // None and numbers outside the enum give an empty base, so the keys built from it name no
    // kind.
    return type != None && IsMember(type) ? EnumName(type) : "";
}

std::string EquipMatItem::GetName(eEquipMatItemType type, int star) {
    const std::string name = text::Get("equipmat_" + GetBase(type) + "_name");
    // A forging material of star 0 has no prefix, and stars outside the range leave the plain
    // name.
    if (IsBaseMaterial(type) && star >= 1 && star <= 4) return text::Get("equipmat_star" + std::to_string(star)) + name;
    // Gem stars count from 0 but their text keys from 1: star 0 uses gem_star1.
    if (IsGem(type) && star >= 0 && star <= 9) return name + text::Get("gem_star" + std::to_string(star + 1));
    if (type == YinYangShenShi && star != 0) return name + "-" + Suit::GetName(static_cast<eSuitType>(star), 0, true);
    return name;
}

std::string EquipMatItem::GetDesc(const EquipMatItem& item) {
    // Gems come first because all colours share one text, whereas the key below is specific to the
    // kind.
    if (IsGem(item._type)) return DescribeGem(item);
    const std::string key = "equipmat_" + GetBase(item._type) + "_desc";
    if (item._type == YinYangShenShi) {
        const auto suit = static_cast<eSuitType>(item._star);
        return text::Format(key, Suit::GetDesc(suit, 2), Suit::GetDesc(suit, 3));
    }
    if (IsHunZhu(item._type)) return text::Format(key, HunZhu::GetHunZhuValue(item._type, item._star));
    // Both values are passed for the remaining kinds, whether or not their text has a place for
    // them.
    return text::Format(key, item.GetForgeValue(), item.GetQualityValue());
}

std::string EquipMatItem::GetIconName(eEquipMatItemType type, int star) {
    if (!IsGem(type)) return GetBase(type);
    // The number in the icon name is one above the star, which is clamped to the valid range: a
    // red gem of star 2 uses Gems/red3.
    return LookOf(type).icon + std::to_string(std::clamp(star, 0, Gem::GemMaxStar) + 1);
}

Color EquipMatItem::GetColor(int star) {
    // Stars other than 1 and 2 share the colour of star 0.
    return Color::Hex(star == 2 ? 0xa580ff : star == 1 ? 0x00c8c8 : 0xbcbc64);
}

Color EquipMatItem::GetGemColor(eEquipMatItemType type) {
    return IsGem(type) ? LookOf(type).color : Color{0.5f, 0.5f, 0.5f};
}

Color EquipMatItem::GetRuneColor(eEquipMatItemType type) {
    if (type == RuneRed) return {1, 0, 0};
    if (type == RunePurple) return {1, 0, 1};
    // White also serves as the tile background of materials that have no colour of their own.
    return type == RuneBlue ? Color{0, 0, 1} : kWhite;
}

int EquipMatItem::GetTimeMaterialTime(const EquipMatItem& /*box*/) {
    return 1;
}

std::vector<std::shared_ptr<ItemBase>> EquipMatItem::GetSoulRewards(const EquipMatItem& box, int reward_lv) {
    if (!IsSoulBox(box._type)) return {};
    const bool rare = box._type == Soul_Rare;
    // Two reward levels share a band of ten item levels. Level 5 gives band 20: the material is
    // drawn for level 30 and the equipment for 21 to 30.
    const int band = (reward_lv - 1) / 2 * 10;
    Random& random = Random::Shared();

    const auto material = DrawSoulBoxMaterial(rare, band + 10);
    const auto equipment =
        EquipmentGenerator::GenerateEquipment(random.Range(band + 1, band + 11), rare ? 20 : 10, 10,
                                              eEquipmentType::None, -1, rare ? 3 : -1, 0, MyRandom::kUnseeded, 0);
    const eEquipMatItemType rune = DrawKind(RuneRed, RuneBlue);
    const int least_runes = rare ? 2 : 1;
    // A normal box adds 1 or 2 rune stones, a rare one 2 or 3.
    return {material, equipment, GenerateEquipMatByType(rune, random.Range(least_runes, least_runes + 2))};
}

std::shared_ptr<EquipMatItem> EquipMatItem::GenerateEquipMat(int lv, int count, int min_star) {
    // Levels 1 to 10 are band 0 and 41 to 50 band 4; levels outside are clamped. Level 30 falls in
    // band 2, so the type is 4 or 5, TieKuangShi or BuPi.
    const int band = (std::clamp(lv, 1, 50) - 1) / 10;
    const auto type = static_cast<eEquipMatItemType>(2 * band + Random::Shared().Range(0, 2));
    const float roll = Random::Shared().Value();
    // Star 2 has a chance of 2 percent and star 1 of 8 percent. min_star is applied afterwards and
    // raises lower rolls without changing higher ones.
    const int star = roll < 0.02f ? 2 : roll < 0.1f ? 1 : 0;
    return MakeStack(type, count, std::max(star, min_star));
}

std::shared_ptr<EquipMatItem> EquipMatItem::GenerateRandomRuneStone(int count) {
    return MakeStack(DrawKind(SkillRune_YeHuo, SkillRune_MianBing), count, 0);
}

std::shared_ptr<EquipMatItem> EquipMatItem::GenerateEquipMatByType(eEquipMatItemType type, int count, int star) {
    // For an ungraded kind the star argument is dropped.
    return MakeStack(type, count, IsGraded(type) ? star : kUngradedStar);
}

// Must run again whenever type or star changes, or the stored texts and icon go stale.
void EquipMatItem::GeneratorAddtion(EquipMatItem& item) {
    item._desc = GetDesc(item);
    item._iconName = GetIconName(item._type, item._star);
    item._descname = GetName(item._type, item._star);
}

Json EquipMatItem::Save(const EquipMatItem& item) {
    return Json::MakeObject({{"type", ToInt(item._type)},
                             {"star", item._star},
                             {"count", item._count},
                             {"locked", item._locked ? 1 : 0},
                             {"pos", item._bag_pos}});
}

std::shared_ptr<EquipMatItem> EquipMatItem::Load(int save_id, const Json& json) {
    const auto type = static_cast<eEquipMatItemType>(json["type"].AsInt());
    // Uses MakeStack directly so that the star stays as saved. The count is not cut to the cap
    // here.
    auto item = MakeStack(type, json["count"].AsInt(), json["star"].AsInt());
    item->_save_id = save_id;
    item->_bag_pos = json["pos"].AsInt();
    item->_locked = json["locked"].AsDouble() == 1;
    return item;
}
