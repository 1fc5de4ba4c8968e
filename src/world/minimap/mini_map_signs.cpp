/*
 * Puts a map's signs on both views and keeps them true as things change. PlaceSigns clears the old
 * signs, builds each new one twice, once per view, and collects the pictures used so that the
 * legend can show the matching lines. Signs of obstacles are found again by id, those of people,
 * chests, altars and stones by their target object, which is how the Notify methods reach both
 * copies.
 */
#include "core/utils.h"
#include "ui/theme/theme.h"
#include "world/avatar/player_control.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"
#include "world/minimap/map_widget.h"
#include "world/minimap/mini_map.h"
#include "world/npcs/npc_action_control.h"

namespace {

constexpr float kSignSize = 40;
// Indexed by the enum's value in PlaceSigns and PlaceExit, so a new kind of exit needs its picture
// here in the same position, or the read goes past the end.
constexpr const char* kExitArt[] = {"GoDown", "GoUp", "FuBen", "Portal"};  // by `eGoToType`

// Looks left out of the list are empty pictures. That does for bosses, people and altars, as
// NotifyStateChange switches the picture of chests and stones only.
View Follower(const char* name, MapWidget::Looks looks, float size = kSignSize) {
    return View::Of<MapWidget>(looks, size).Name(name);
}

template <class Visit>
void ForSignsOf(const Component& thing, const std::vector<Ref<MapWidget>>& widgets, Visit visit) {
    for (MapWidget* widget : widgets) {
        // A sign may be gone by now, so an empty reference is skipped. A match doesn't end the
        // loop, as the other view holds a second sign of the same thing.
        if (widget && widget->GetTarget() == &thing.object()) std::invoke(visit, *widget);
    }
}

}  // namespace

void MiniMap::PlaceSigns(const MapThingDefine& map) {
    _widgets.clear();
    for (Widgets* widgets : {&_boss_widgets, &_npc_widgets, &_chest_widgets, &_jitan_widgets, &_transport_widgets}) {
        widgets->clear();
    }
    Utils::ClearChildrenImmediate(*_widget_p);
    Utils::ClearChildrenImmediate(*_widget_large_p);

    std::vector<Picture> shown;
    for (const MapThingControl* rock : map._things) {
        if (!rock) continue;
        if (!rock->IsBroken()) shown.push_back(chart::Art("Rock"));
        const View sign = Icon(chart::Art("Rock"), kSignSize).Name("sign_rock").Hidden(rock->IsBroken());
        // A broken rock's signs are stored too, though hidden. Ids must differ: a second rock with
        // the same id would replace this entry, and UpdateWidgetState would no longer reach the
        // first one's signs.
        _widgets[rock->_id] = Place(sign, rock->object(), true);
    }
    for (const EnemyGroupDefine* group : map._enemys) {
        if (!group || group->_is_dead || group->_is_chest || group->_type != eEnemyGroupType::Boss) continue;
        if (PlayerControl* model = group->GetSubModel()) {
            shown.push_back(chart::Art("Boss"));
            Follow(Follower("sign_boss", {chart::Art("Boss")}, 52), model->object(), _boss_widgets);
        }
    }
    for (const GoToMapDefine* exit : map._goto_maps) {
        if (!exit || !exit->_is_enabled || !exit->object().active()) continue;
        PlaceExit(*exit);
        shown.push_back(exit->_map_sign.empty() ? chart::Art(kExitArt[static_cast<int>(exit->_type)])
                                                : exit->_map_sign);
    }
    for (NPCActionControl* npc : map._npcs) {
        if (!npc) continue;
        const Picture sign = npc->_map_sign.empty() ? chart::Art("Npc") : npc->_map_sign;
        shown.push_back(sign);
        Follow(Follower("sign_npc", {sign}, 34), npc->object(), _npc_widgets);
        npc->_spent.Connect(*this, [this, npc] { NotifyNPCChanged(*npc); });
    }

    const auto follow_all = [this](const auto& things, const View& sign, Widgets& widgets) {
        for (const auto& thing : things) {
            if (thing) Follow(sign, thing->object(), widgets);
        }
    };
    for (const auto& [things, art] :
         {std::pair{!map._chests.empty(), "Chest"}, std::pair{!map._jitans.empty(), "Altar"},
          std::pair{!map._transports.empty(), "Stone"}}) {
        if (things) shown.push_back(chart::Art(art));
    }
    follow_all(map._chests, Follower("sign_chest", {chart::Art("Chest"), chart::Art("ChestOpen")}, 34), _chest_widgets);
    follow_all(map._jitans, Follower("sign_altar", {chart::Art("Altar")}), _jitan_widgets);
    follow_all(map._transports, Follower("sign_stone", MapWidget::StoneLooks()), _transport_widgets);
    ShowLegendOf(shown);
}

void MiniMap::ShowLegendOf(const std::vector<Picture>& signs) {
    for (const LegendLine& line : _legend) {
        // A picture collected several times does no harm, and one that matches no line is merely
        // left unnamed.
        if (line.line) line.line->SetActive(std::ranges::find(signs, line.sign) != signs.end());
    }
}

void MiniMap::PlaceExit(const GoToMapDefine& exit) {
    const bool own_sign = !exit._map_sign.empty();
    const Picture picture = own_sign ? exit._map_sign : chart::Art(kExitArt[static_cast<int>(exit._type)]);
    // Only stock signs other than the portal turn with the exit; an exit's own picture and the
    // portal stay upright.
    Place(chart::Upright(Icon(picture, 52)).Name("sign_exit"), exit.object(),
          !own_sign && exit._type != eGoToType::Portal);
}

std::vector<Ref<Object>> MiniMap::Place(const View& sign, const Object& at, bool turned) {
    std::vector<Ref<Object>> signs;
    for (Object* parent : {_widget_p.get(), _widget_large_p.get()}) {
        Object& placed = sign.Build(*parent);
        // Height is dropped: world (2, 5, -3) becomes (-70, 105, 0) on the sheet.
        placed.position = PositionWorldToMap(at.WorldPosition());
        // This sets the turn rather than adding to it, so it replaces the half turn that Upright
        // gave an exit's sign.
        if (turned) placed.rotation.z = at.rotation.y;
        signs.push_back(&placed);
    }
    return signs;
}

void MiniMap::Follow(const View& sign, Object& target, Widgets& widgets) {
    for (Object* placed : Place(sign, target, false)) {
        widgets.emplace_back(placed->Get<MapWidget>())->SetTarget(target);
    }
}

void MiniMap::RefreshChestCount() {
    _lb_chest_count->SetText("x" + std::to_string(MapControl::Instance()->GetChestCount()));
}

void MiniMap::NotifyEnemyKilled() {
    // The count is read anew rather than lowered by one, so the same call also sets it when a map
    // is loaded.
    _lb_enemy_count->SetText("x" + std::to_string(MapControl::Instance()->GetEnemyCount()));
}

void MiniMap::NotifyChestStateChanged(ChestControl& chest) {
    ForSignsOf(chest, _chest_widgets, &MapWidget::NotifyStateChange);
    RefreshChestCount();
}

void MiniMap::NotifyJiTanStateChanged(JiTanControl& jitan) {
    ForSignsOf(jitan, _jitan_widgets, &MapWidget::NotifyStateChange);
}

void MiniMap::NotifyTransportStateChanged(TransportControl& transport) {
    ForSignsOf(transport, _transport_widgets, &MapWidget::NotifyStateChange);
}

void MiniMap::NotifyNPCChanged(NPCActionControl& npc) {
    ForSignsOf(npc, _npc_widgets, [](MapWidget& widget) { widget.object().SetActive(false); });
}

void MiniMap::UpdateWidgetState(const std::string& key, bool show_or_hide) {
    const auto found = _widgets.find(key);
    if (found == _widgets.end()) return;
    for (Object* sign : found->second) sign->SetActive(show_or_hide);
}
