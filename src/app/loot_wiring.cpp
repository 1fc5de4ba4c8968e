/*
 * Joins the sources of loot to the code that hands it out: a battle reward goes back into
 * BattleControl itself, while won and refunded items are dropped through MapControl.
 */
#include "app/loot_wiring.h"

#include "combat/battle_control.h"
#include "units/unit_surroundings.h"
#include "world/map/map_control.h"

void ConnectLoot() {
    BattleControl& battle = *BattleControl::Instance();
    MapControl& map = *MapControl::Instance();
    battle._reward_earned.Connect(std::bind_front(&BattleControl::GetBattleReward, &battle));
    battle._item_won.Connect(
        map, [&map](std::shared_ptr<ItemBase> item, Vec3 pos, float delay) { map.DropItem(item, pos, delay, true); });
    // A refund brings no position, so std::nullopt stands in for it. Its sender also decides on
    // the sound, where a won item passes true.
    UnitSurroundings::Instance()->item_refunded.Connect(
        map, [&map](std::shared_ptr<ItemBase> item, float delay, bool play_sound) {
            map.DropItem(item, std::nullopt, delay, play_sound);
        });
}
