#pragma once

#include <functional>
#include <memory>

#include "core/map_buff_type.h"
#include "core/map_type.h"
#include "core/singleton.h"
#include "platform/base/signal.h"
#include "units/skills/state_type.h"

class CharControl;
class ItemBase;

// What units ask of the battle and the map around them, and what they tell them. Until the application connects a
// question, its answer is that there is no battle, no curse and no special map.
class UnitSurroundings : public Singleton<UnitSurroundings> {
public:
    UnitSurroundings() { inst = this; }

    std::function<bool()> in_battle = [] { return false; };
    std::function<int(const CharControl&, eStateType)> state_value = [](const CharControl&, eStateType) { return 0; };
    std::function<int()> enemy_count = [] { return 0; };
    std::function<int(eStateType)> living_enemies_in_state = [](eStateType) { return 0; };
    std::function<float(eMapBuffType)> map_buff_value = [](eMapBuffType) { return 0.f; };
    std::function<eMapType()> map_type = [] { return eMapType::Normal; };

    // The unit has earned a battle state: its kind, amount and length.
    Signal<CharControl&, eStateType, float, float> state_earned;
    // A team member wears a suit that can change how fast the team walks.
    Signal<> run_speed_changed;
    // A hero joined, left or moved, or was made leader.
    Signal<> team_changed;
    // Follows `team_changed`.
    Signal<> leader_chosen;
    // A team member's skills have changed, and with them perhaps what the leader does on the map.
    Signal<> team_skills_changed;
    // Goods for the player, to be dropped at the team's feet after the delay in game seconds, with its sound or
    // without.
    Signal<std::shared_ptr<ItemBase>, float, bool> item_refunded;
};
