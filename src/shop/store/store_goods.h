#pragma once

#include <memory>
#include <vector>

#include "items/materials/equip_mat_item_type.h"
#include "shop/pay/product_catalogue.h"

class ItemBase;

// What each product of the diamond store hands over: written once, for the grant and for the goods that the store
// shows on its card.
struct StoreGoods {
    struct Stack {
        eEquipMatItemType type;
        int count;
        int star = 0;
    };
    int diamonds = 0;  // the plain diamond products take theirs from content
    bool first6_weapon = false;
    std::vector<Stack> materials;
};

const StoreGoods& GoodsOf(catalogue::eGrant grant);

// The goods as tiles show them: a diamond bag, the weapon, and stacks (the gem packs as their bags).
std::vector<std::shared_ptr<ItemBase>> ShownGoods(catalogue::eGrant grant, int diamonds);
