#pragma once

#include <memory>
#include <string>
#include <vector>

#include "items/item_base.h"
#include "items/materials/equip_mat_item_type.h"
#include "platform/base/color.h"

class Json;

// A stack of anything countable: forging materials, potions, books, gems, soul gems, bags of gold.
class EquipMatItem : public ItemBase {
public:
    eEquipMatItemType _type = eEquipMatItemType::ShouGu;
    // The grade of a forging material, gem or soul gem, and the `eSuitType` of a yin-yang stone.
    int _star = 0;
    int _count = 0;
    std::string _desc;

    // Whether the two stacks merge.
    bool IsSame(const EquipMatItem& other) const;
    // The same goods, belonging to no bag.
    std::shared_ptr<EquipMatItem> Clone() const;
    // Stops at the kind's cap and tells the player so. A stack already over the cap loses nothing.
    void AddItemCount(int count);

    bool CanUse() const;
    bool CanSell() const;
    // What one unit adds to the forge's progress, and to its quality score.
    int GetForgeValue() const;
    int GetQualityValue() const;

    static int GetItemMaxCount(eEquipMatItemType type);
    static std::string GetBase(eEquipMatItemType type);
    static std::string GetName(eEquipMatItemType type, int star);
    static std::string GetDesc(const EquipMatItem& item);
    static std::string GetIconName(eEquipMatItemType type, int star);
    static Color GetColor(int star);
    static Color GetGemColor(eEquipMatItemType type);
    static Color GetRuneColor(eEquipMatItemType type);

    // The seconds that a soul box spends in the cauldron, and what comes out at the cauldron's reward level.
    static int GetTimeMaterialTime(const EquipMatItem& box);
    static std::vector<std::shared_ptr<ItemBase>> GetSoulRewards(const EquipMatItem& box, int reward_lv);

    // A random forging material that suits the level.
    static std::shared_ptr<EquipMatItem> GenerateEquipMat(int lv, int count, int min_star = 0);
    static std::shared_ptr<EquipMatItem> GenerateRandomRuneStone(int count);
    static std::shared_ptr<EquipMatItem> GenerateEquipMatByType(eEquipMatItemType type, int count, int star = 0);
    // Fills in the name, description and icon from the kind and star.
    static void GeneratorAddtion(EquipMatItem& item);

    static Json Save(const EquipMatItem& item);
    static std::shared_ptr<EquipMatItem> Load(int save_id, const Json& json);
};
