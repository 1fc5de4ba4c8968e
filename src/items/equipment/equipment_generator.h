#pragma once

#include <array>
#include <memory>
#include <vector>

#include "items/equipment/equipment.h"

// Makes every new piece of equipment. A `use_myrand` names the stream of `MyRandom` to draw from, or is 0.
class EquipmentGenerator {
public:
    // `mf_enemy` is the magic find of the source and `mf` the player's. `None` and -1 leave the type and the quality
    // to chance; `force_sub` is the design of a type that has no catalogue. `yuangu_percent` (0 to 1), the stream and
    // `add_suit_percent` (in points) only count from quality 4.
    static std::shared_ptr<Equipment> GenerateEquipment(int level, float mf_enemy, float mf, eEquipmentType force_type,
                                                        int force_sub, int force_quality, float yuangu_percent,
                                                        int use_myrand_for_equip45, float add_suit_percent);
    // A legendary; an `index` of -1 draws the design. Null for a type that has no catalogue.
    static std::shared_ptr<Equipment> GenerateFixedEquipment(int level, eEquipmentType force_type, int index,
                                                             int yuangu, int gem_info, eSuitType suit_type,
                                                             int use_myrand);
    static EquipmentAttr GetMainAttrByEquipmentType(eEquipmentType type, int level, int quality, int yuangu,
                                                    int use_myrand);
    // One kind out of both lists together.
    static eEquipmentAttrType GetRandomAttrType(const std::vector<eEquipmentAttrType>& first,
                                                const std::vector<eEquipmentAttrType>& second);

    static bool CheckHeroValidEquipType(int hero_index, eEquipmentType equip_type);
    // False for a hero's suit on a type that this hero cannot wear.
    static bool CheckEquipSuitValid(eEquipmentType equip_type, eSuitType suit_type);

    // What an attribute is worth. `rd_value` is its roll, and `main_or_sub` is true for a piece's main attribute.
    static float GetAttrValueByLevel(eEquipmentAttrType type, int level, int quality, int yuangu, bool main_or_sub,
                                     float rd_value);

    static constexpr std::array<float, 6> _quality_params{0, 1.0f, 1.8f, 2.4f, 2.8f, 3.0f};
    static const std::vector<eEquipmentAttrType> _acce_mains;  // what an accessory can have as its main attribute
};
