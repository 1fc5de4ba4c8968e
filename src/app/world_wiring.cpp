#include "app/world_wiring.h"

#include "combat/battle_control.h"
#include "core/data_control.h"
#include "platform/base/log.h"
#include "ui/heroes/team/team_setting_control.h"
#include "units/unit_surroundings.h"
#include "world/map/map_control.h"
#include "world/minimap/transport_dlg.h"
#include "world/things/thing_templates.h"

void ConnectWorld() {
    RegisterThingTemplates();

    MapControl& map = *MapControl::Instance();
    DataControl::Instance()->_first_map_chosen.Connect(map, [&map](const std::string& index, bool goto_transport) {
        const bool valid = MapIndex::Parse(index).has_value();
        if (!valid) LogWarning("the saved map '{}' is no map; starting at home", index);
        map.MoveToMap(valid ? index : MapIndex::kHome, false);
        map.SetupMapHero();
        map.GoToMap(map._cur_map_index, false, nullptr, goto_transport, 0.5f, false);
    });

    UnitSurroundings& around = *UnitSurroundings::Instance();
    // The team page rebuilds the map's team when the dialog closes; whoever changes the team elsewhere rebuilds it.
    TeamSettingControl& team = *TeamSettingControl::Instance();
    around.team_changed.Connect(team, [&team] { team.RefreshTeamPos(true); });
    around.leader_chosen.Connect(team, [&team] { team.HideSetTeamLeader(); });
    around.run_speed_changed.Connect(map, [&map] { map.RefreshMapRunSpeed(); });
    // A rune opened or taken back may change what the leader does on the map.
    around.team_skills_changed.Connect(map, [&map] { map.SetupMapHero(); });
    BattleControl::Instance()->_entering.Connect(map, [] { TransportDlg::Instance()->OnClickClose(); });
    BattleControl::Instance()->_heaven_won.Connect(map, [&map] { map.OpenHeavenPortal(); });
}
