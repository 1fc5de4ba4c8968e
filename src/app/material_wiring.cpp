/*
 * Connects tiles to the material pop-up, and the bag and the map to the potion bar. Signals tell
 * the bar what has happened, while _quick_bar_holds lets the map ask it a question.
 */
#include "app/material_wiring.h"

#include "items/storage/material_bag.h"
#include "ui/inventory/materials/item_manager.h"
#include "ui/inventory/materials/single_mat_show.h"
#include "world/map/map_control.h"

void ConnectMaterials() {
    SingleMatShow& popup = *SingleMatShow::Instance();
    TileActions::Instance()->show_material.Connect(popup, std::bind_front(&SingleMatShow::Show, &popup));

    ItemManager& bar = *ItemManager::Instance();
    // The signal carries no list, so the bag is asked for its current one at each load.
    MaterialBag::Instance()->loaded.Connect(bar, [&bar] { bar.SetupItem(MaterialBag::Instance()->GetConsumeList()); });
    MapControl& map = *MapControl::Instance();
    map._quick_bar_enabled.Connect(bar, std::bind_front(&ItemManager::SetConsumeItemMapEnable, &bar));
    map._quick_bar_holds = std::bind_front(&ItemManager::HaveItem, &bar);
    // The signal gives the thing by reference and UseItem takes a pointer, so its address is
    // passed on.
    map._item_used_on.Connect(bar,
                              [&bar](eEquipMatItemType type, MapThingControl& thing) { bar.UseItem(type, &thing); });
}
