#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/base/color.h"
#include "platform/base/named_enum.h"
#include "platform/render/picture.h"

// YeShuiJing is night crystal.
NAMED_ENUM(eShopCoinType, Gold = 0, Diamond = 1, YeShuiJing = 2);

// Anything that lies in a bag: equipment, a stack of material or a consumable. Items are held by `std::shared_ptr`.
class ItemBase : public std::enable_shared_from_this<ItemBase> {
public:
    virtual ~ItemBase() = default;

    // `subfix` picks a variant of the icon, such as "_Gray". Empty when there is none, as for a damaged item.
    Picture GetIconTexture(std::string_view subfix = "") const;
    Color GetIconBGColor() const;
    Color GetFrameColor() const;
    Color GetNameColor() const;
    // The text in the corner of its tile.
    std::string GetLvCountInfo() const;

    // These take null as an item that is none of the known kinds.
    static int GetItemScore(const ItemBase* item, int count);  // what it is worth to alchemy
    static double GetSellValue(const ItemBase* item, eShopCoinType coin_type);
    static double GetSellValue(const ItemBase* item, int count, eShopCoinType coin_type);
    static int GetItemValue(const ItemBase* item);  // materials are sorted by this, highest first

    int _save_id = 0;  // the number in the store key that holds it; -1 for what a hero wears
    int _bag_pos = 0;
    std::string _iconName;
    std::string _descname;
    int _price = 20;
    bool _isnew = false;
    bool _locked = false;
};
