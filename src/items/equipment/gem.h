#pragma once

#include <optional>
#include <string>
#include <vector>

#include "items/equipment/equipment_attr_type.h"
#include "items/equipment/equipment_type.h"

enum class eEquipMatItemType : int;

NAMED_ENUM(eGemType, None = 0, Red = 1, Green = 2, Blue = 3, Yellow = 4, Orange = 5);

// What a socketed gem adds to its piece.
struct GemAttr {
    static std::string GetGemAttrDesc(eEquipmentAttrType type, float value);

    eEquipmentAttrType _type{};
    float _value = 0;
};

// In the bag a gem is a material with a star. In a socket it is a code, `gem_i`: 100 × colour + 1 + star.
class Gem {
public:
    static constexpr int GemMaxStar = 8;
    static constexpr int kNoSocket = 0;
    static constexpr int kEmptySocket = 1;
    static constexpr bool IsSocketed(int gem_i) { return gem_i > 100; }

    static int GetGemInfo(eEquipMatItemType type, int star);
    static eGemType GetGemType(int gem_i);
    static int GetGemLv(int gem_i);  // its star
    static eEquipMatItemType GetGemMatType(int gem_i);
    static std::string GetGemNameBase(int gem_i);
    static std::optional<GemAttr> GetGemAttr(int gem_i, eEquipmentType equip_type);

    static int GetCombineMatCount() { return 3; }
    static int GetCombineGoldCount(int star);
    static int GetDropGemCost(int star);  // the gold that taking it out of a socket costs

    // At least one of the five kinds must be left.
    static eEquipMatItemType GetRandomGemType(const std::vector<eEquipMatItemType>& exclude_types = {});
};
