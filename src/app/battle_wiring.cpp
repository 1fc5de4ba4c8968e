/*
 * Registers the effect and display templates, then gives the units a view of the battle and the
 * map through callbacks on UnitSurroundings. The units' code can ask about enemies, states and
 * buffs there without naming BattleControl or MapControl. The callbacks read the live objects when
 * called, while the text clearance's pointers and the heroes' displays are set up once, from what
 * exists at that moment.
 */
#include "app/battle_wiring.h"

#include "combat/battle_control.h"
#include "combat/display/battle_text_clearance.h"
#include "combat/display/display_templates.h"
#include "combat/effects/effect_templates.h"
#include "core/data_control.h"
#include "core/global_things.h"
#include "shop/yue_ka_manager.h"
#include "story/map_buff_manager.h"
#include "units/unit_surroundings.h"
#include "world/map/map_control.h"

void ConnectBattle() {
    RegisterEffectTemplates();
    RegisterDisplayTemplates();
    BattleTextClearance& texts = *GlobalThings::Instance()->_battle_hud_p->Get<BattleTextClearance>();
    texts._overhead = BattleControl::Instance()->_battle_skill_damage_p;
    for (const char* name :
         {"retreat", "battle_time", "auto_basic", "auto_full", "auto_no_anger", "auto_battle", "battle_speed"}) {
        // A control missing from the battle UI is skipped, so _controls never receives a null from
        // here.
        if (Object* control = BattleControl::Instance()->_battle_ui->Find(name)) texts._controls.emplace_back(control);
    }
    DataControl& data = *DataControl::Instance();
    data._yueka_valid = YueKaManager::YueKaValid;
    // Covers the heroes in the list now; one added later is not reached by this loop.
    for (CharControl* hero : data._heros) hero->ConnectDisplays();

    UnitSurroundings& around = *UnitSurroundings::Instance();
    const BattleControl& battle = *BattleControl::Instance();
    around.in_battle = [&battle] { return battle.InBattle(); };
    around.enemy_count = [&battle] { return battle.GetEnemyCount(); };
    around.living_enemies_in_state = [&battle](eStateType state) {
        // Dead enemies can still be in the list, so they are filtered out: three enemies in the
        // state, one of them dead, count as 2.
        return static_cast<int>(std::ranges::count_if(
            battle._enemy_list, [=](const CharControl* enemy) { return !enemy->IsDead() && enemy->HaveState(state); }));
    };
    around.state_value = &CharControl::GetStateValue;
    around.state_earned.Connect([](CharControl& unit, eStateType state, float amount, float length) {
        unit.AddState(state, amount, length, 0);
    });
    around.map_buff_value = [](eMapBuffType type) { return MapBuffManager::Instance()->GetBuffValue(type); };
    around.map_type = [] { return MapControl::Instance()->GetMapType(); };
}
