/*
 * Sets up teams and battles and plays them through the same skill buttons that a player taps. Team
 * and Battle take their fixed arguments first and then as many heroes or enemies as follow.
 * WaitForTurn is the joint between tour and battle: it lets frames pass until a hero may act or
 * the battle is over, and both Fight and wait-turn go by its answer. The other steps change
 * heroes, units or the map directly through the game's singletons.
 */
#include "combat/battle_control.h"
#include "core/data_control.h"
#include "items/souls/mo_hun.h"
#include "story/map_buff_manager.h"
#include "support/battle_setup.h"
#include "tour.h"
#include "units/skills/state_type.h"

namespace {

// Uses up one argument, the hero's key in _heros. at() throws for a hero that isn't there.
CharControl& Hero(Arguments& arguments) {
    return *DataControl::Instance()->_heros.at(arguments.Int());
}

void Team(Driver&, Arguments& arguments) {
    const int level = arguments.Int();
    // The first hero is read unconditionally, so a team has at least one.
    std::vector<int> heroes = {arguments.Int()};
    while (!arguments.empty()) heroes.push_back(arguments.Int());
    SetTeam(heroes, level);
}

void Battle(Driver&, Arguments& arguments) {
    const auto type = arguments.Enum<eEnemyGroupType>();
    const int level = arguments.Int();
    std::vector<std::string> enemies;
    while (!arguments.empty()) enemies.push_back(arguments.Word());
    StartBattle(MakeGroup(enemies, type), level);
}

// False when the battle ended first.
bool WaitForTurn(Driver& driver) {
    const BattleControl& battle = *BattleControl::Instance();
    // The end of the battle has to end the wait too, or a battle won by the last blow would run
    // into the limit of 60 seconds.
    driver.WaitUntil([&] { return battle._hero_action_dlg->active() || !battle.InBattle(); }, "a hero's turn", 60);
    driver.Wait(0.6f);
    // Asked again after the pause, since the dialog may have closed in the meantime.
    return battle._hero_action_dlg->active();
}

// Taps the strongest skill that is lit, turn after turn.
void Fight(Driver& driver, Arguments&) {
    while (WaitForTurn(driver)) {
        // Tries slots 3, 2 and 1 and falls back to 0 without asking: if 3 and 2 can't be cast but
        // 1 can, skill_1 is tapped.
        int slot = 3;
        while (slot > 0 && !BattleControl::Instance()->_cur_action_hero->CanCastSkill(slot, false)) --slot;
        driver.Tap(driver.Reach(fmt::format("skill_{}", slot)));
    }
}

void WearSoul(Driver&, Arguments& arguments) {
    CharControl& hero = Hero(arguments);
    hero.SetMoHun(MoHun::GenerateMoHunBuType(arguments.Enum<eMoHunType>()));
}

void Curse(Driver&, Arguments& arguments) {
    const auto type = arguments.Enum<eMapBuffType>();
    MapBuffManager::Instance()->AddMapBuff(type, arguments.Int(), 0);
}

// A state on a unit of the battle, as a skill would give it: `hero` or `enemy`, its place in that side's list.
void GiveState(Driver&, Arguments& arguments) {
    const bool hero = arguments.Word() == "hero";
    const int index = arguments.Int();
    const auto type = arguments.Enum<eStateType>();
    const float amount = arguments.Number(), length = arguments.Number();
    BattleControl& battle = *BattleControl::Instance();
    const auto& side = hero ? battle._hero_list : battle._enemy_list;
    // A place in the list can be null, so being in range is not enough. std::ssize is signed,
    // which keeps the comparison with an int free of conversions.
    if (index < 0 || index >= std::ssize(side) || !side[index]) throw DriveFailure("no such unit in the battle");
    side[index]->AddState(type, amount, length, 0);
}

// In `Hero(a).AddExp(a.Int(), ...)` the hero is read before the amount, because C++17 evaluates
// the object of a call before its arguments.
const TourSteps kSteps = {
    {"give-state", GiveState},
    // Experience as a won fight hands it out, shown over the hero on the map.
    {"give-exp", [](Driver&, Arguments& a) { Hero(a).AddExp(a.Int(), false, 0.2f); }},
    {"team", Team},
    {"wear-soul", WearSoul},
    {"full-anger", [](Driver&, Arguments& a) { Hero(a)._charState._anger = kMaxAnger; }},
    {"map-buff", Curse},
    {"battle", Battle},
    {"wait-turn",
     [](Driver& d, Arguments&) {
         if (!WaitForTurn(d)) throw DriveFailure("the battle is over");
     }},
    {"fight", Fight},
    {"wait-peace",
     [](Driver& d, Arguments&) {
         d.WaitUntil([] { return !BattleControl::Instance()->InBattle(); }, "the battle's end", 300);
     }},
};

}  // namespace
