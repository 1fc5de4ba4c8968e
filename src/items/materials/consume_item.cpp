/*
 * Builds consumables from a type number and stores them as little more than that number. Save
 * writes type and count; Load goes back through GenerateByType, so price, icon and texts are
 * worked out afresh instead of being read from the save. Icon and text keys derive from the base
 * that GetComsumeItemBase makes.
 */
#include "items/materials/consume_item.h"

#include <algorithm>

#include "core/economicystem.h"
#include "platform/base/random.h"
#include "platform/text/json.h"
#include "platform/text/text.h"

namespace {

constexpr int kMaxCount = 99;

}  // namespace

int ConsumeItem::GetTotalPrice() const {
    // Widening one factor first keeps the product from overflowing int.
    return Saturate(int64_t{_count} * _price);
}

ConsumeItemGenerator* ConsumeItemGenerator::GetInstance() {
    static ConsumeItemGenerator instance;
    return &instance;
}

Json ConsumeItemGenerator::Save(const ConsumeItem& item, bool /*isBag*/) const {
    return Json::MakeObject({{"type", ToInt(item._type)}, {"count", item._count}});
}

std::shared_ptr<ConsumeItem> ConsumeItemGenerator::Load(const Json& json) const {
    auto item = GenerateByType(static_cast<ConsumeItemType>(json["type"].AsInt()));
    // Replaces the count of 1 that GenerateByType set. A saved 150 becomes 99.
    item->_count = std::min(json["count"].AsInt(), kMaxCount);
    return item;
}

std::shared_ptr<ConsumeItem> ConsumeItemGenerator::GenerateByType(ConsumeItemType type) const {
    auto item = std::make_shared<ConsumeItem>();
    item->_type = type;
    item->_count = 1;
    item->_price = Economicystem::GetConsumeItemValue(ToInt(type));
    GeneratorAddtion(*item);
    return item;
}

std::shared_ptr<ConsumeItem> ConsumeItemGenerator::GeneratorRandom() const {
    const int potions = ToInt(ConsumeItemType::ConsumeItemTypeCount);
    // The potions are numbered 0 to 2, and the upper bound of 3 is left out of the draw.
    return GenerateByType(static_cast<ConsumeItemType>(Random::Shared().Range(0, potions)));
}

void ConsumeItemGenerator::GeneratorAddtion(ConsumeItem& item) {
    item._desc = text::Get(GetComsumeItemBase(item._type) + "_desc");
    item._iconName = GetConsumeItemIconName(item._type);
    item._descname = GetConsumeItemName(item._type);
}

std::string ConsumeItemGenerator::GetComsumeItemBase(ConsumeItemType type) {
    // GanLu gives item_GanLu. None, the count marker and numbers outside the enum give the bare
    // prefix.
    const bool named = IsMember(type) && type != ConsumeItemType::None && type != ConsumeItemType::ConsumeItemTypeCount;
    return "item_" + (named ? EnumName(type) : "");
}

std::string ConsumeItemGenerator::GetConsumeItemName(ConsumeItemType type) {
    return text::Get(GetComsumeItemBase(type) + "_name");
}

std::string ConsumeItemGenerator::GetConsumeItemIconName(ConsumeItemType type) {
    return GetComsumeItemBase(type);
}
