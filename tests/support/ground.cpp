/*
 * Reads the state of the map for tests without changing it: GroundItems narrows down what
 * GroundDrops finds, and FieldsShown counts on the current map's definition.
 */
#include "support/ground.h"

#include "core/global_things.h"
#include "world/drops/map_drop_item.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"
#include "world/things/show_hand_get_hud.h"

std::vector<MapDropItem*> GroundDrops() {
    const auto& layer = GlobalThings::Instance()->_map_drop_things_p;
    return layer ? layer->GetAllBelow<MapDropItem>(true) : std::vector<MapDropItem*>{};
}

std::vector<std::shared_ptr<ItemBase>> GroundItems() {
    std::vector<std::shared_ptr<ItemBase>> items;
    for (const MapDropItem* drop : GroundDrops()) {
        // The list shares ownership of the items, so they stay valid even if their drops are
        // removed.
        if (!drop->_looted && drop->_item) items.push_back(drop->_item);
    }
    return items;
}

int FieldsShown() {
    int fields = 0;
    // Empty entries are passed over before anything is read from them.
    for (const auto& field : MapControl::Instance()->_map_define->_field)
        fields += field && !field->_is_yongye && field->object().active();
    return fields;
}
