#pragma once

#include <memory>
#include <vector>

class ItemBase;
class MapDropItem;

// Everything the game has let fall on the map and not yet cleared away, picked up or not. Empty before the game's
// scene has its drop layer.
std::vector<MapDropItem*> GroundDrops();

// The items (not the souls) of the drops that still wait to be picked up, in the order they fell.
std::vector<std::shared_ptr<ItemBase>> GroundItems();

// How many cactus fields of the map the team is on are shown, leaving out those of the eternal night.
int FieldsShown();
