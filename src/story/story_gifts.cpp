/*
 * Announces a won item through the battle's `_item_won` signal, placed at the main hero, or at
 * `_cur_pos` when there is none.
 */
#include "story/story_gifts.h"

#include "combat/battle_control.h"
#include "world/avatar/player_control.h"
#include "world/map/map_control.h"

void DropAtHero(std::shared_ptr<ItemBase> item, float delay, Vec3 offset) {
    MapControl& map = *MapControl::Instance();
    const Object& hero = map._main_hero ? map._main_hero->object() : *map._cur_pos;
    BattleControl::Instance()->_item_won.Emit(std::move(item), hero.WorldPosition() + offset, delay);
}
