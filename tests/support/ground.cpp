#include "support/ground.h"

#include "core/global_things.h"
#include "world/drops/map_drop_item.h"

std::vector<MapDropItem*> GroundDrops() {
    const auto& layer = GlobalThings::Instance()->_map_drop_things_p;
    return layer ? layer->GetAllBelow<MapDropItem>(true) : std::vector<MapDropItem*>{};
}

std::vector<std::shared_ptr<ItemBase>> GroundItems() {
    std::vector<std::shared_ptr<ItemBase>> items;
    for (const MapDropItem* drop : GroundDrops()) {
        if (!drop->_looted && drop->_item) items.push_back(drop->_item);
    }
    return items;
}
