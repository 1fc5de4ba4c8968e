#pragma once

#include <memory>
#include <string>
#include <vector>

#include "items/item_base.h"
#include "platform/base/named_enum.h"

class CharControl;
class Json;

// clang-format off
NAMED_ENUM(ConsumeItemType,
    None = -1,
    ShengMingYaoShui = 0, FaLiYaoShui, NuQiYaoShui, ConsumeItemTypeCount,
    PiLiPao = 100, JiXingFu, ZhaoCaiFu, KaiZhiFu, QiYunFu, GanLu, MiJiu, HuangJiu, DuKangJiu);
// clang-format on

// Potions, charms and wines as items of the equipment bag. Nothing hands them out: the potions that a player finds
// are material stacks.
class ConsumeItem : public ItemBase {
public:
    ConsumeItemType _type = ConsumeItemType::ShengMingYaoShui;
    int _count = 0;
    bool _can_use = true;
    std::string _detailDesc;
    std::string _desc;

    int GetTotalPrice() const;
    // Carrying one changes no stat.
    void CalculationAttribute(CharControl& /*unit*/) const {}
};

class ConsumeItemGenerator {
public:
    static ConsumeItemGenerator* GetInstance();

    // The text is the same in a bag and out of one.
    Json Save(const ConsumeItem& item, bool isBag) const;
    std::shared_ptr<ConsumeItem> Load(const Json& json) const;

    std::shared_ptr<ConsumeItem> GenerateByType(ConsumeItemType type) const;
    // One of the three potions.
    std::shared_ptr<ConsumeItem> GeneratorRandom() const;

    // No consumable has a quality or is a gem, so none of these finds anything.
    std::vector<ConsumeItemType> GetItemTypesByQuality(int /*quality*/) const { return {}; }
    std::shared_ptr<ConsumeItem> GeneratorByQuality(int /*quality*/) const { return nullptr; }
    std::shared_ptr<ConsumeItem> GeneratorByDeltaLevel(int /*level*/) const { return nullptr; }
    std::shared_ptr<ConsumeItem> GenerateGemByLevel(int /*level*/) const { return nullptr; }

    static void GeneratorAddtion(ConsumeItem& item);
    static std::string GetComsumeItemBase(ConsumeItemType type);
    static std::string GetConsumeItemName(ConsumeItemType type);
    static std::string GetConsumeItemIconName(ConsumeItemType type);
};
