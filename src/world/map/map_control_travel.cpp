/*
 * Carries the team from map to map and fills the map it arrives on. GoToMap and GoToTransport
 * start routines that can mask the change, call MoveToMap and then place the team at an exit or a
 * stone. MoveToMap swaps ground and things, after which SetUpMode either hands the new map to a
 * mode's listeners or initialises its things here. These steps share _cur_map_index, _map_define
 * and _fuben_difficulty, so their order matters. The later methods refresh parts of a map already
 * built.
 */
#include "core/data_control.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/touch/touch_target.h"
#include "platform/ui/widgets/label.h"
#include "story/map_buff_manager.h"
#include "story/talk_manager.h"
#include "units/char_control.h"
#include "world/avatar/joy_stick_control.h"
#include "world/avatar/player_control.h"
#include "world/map/map_control.h"
#include "world/map/map_run_generater.h"
#include "world/map/map_thing_define.h"
#include "world/npcs/npc_action_control.h"
#include "world/things/map_fixtures.h"
#include "world/things/show_hand_get_hud.h"

namespace {

constexpr int kEvenIceFinalSub = 5;

MapIndex Reached() {
    return MapIndex::Parse(DataControl::GetReachMapIndex()).value_or(MapIndex());
}

bool IsEvenIce(MapIndex index) {
    return index.main >= MapIndex::kEvenIce && index.main < MapIndex::kMine;
}

// The exit of `map` that a traveller from `left_by` comes in through.
GoToMapDefine* FindEntry(const MapThingDefine& map, const std::optional<GoToMapRecord>& left_by) {
    // Without a record the default is the exit that GetGoUp gives. With one, a portal matches by
    // its id and any other exit by leading back to the map just left; the last match wins. Leaving
    // 1_2 for 1_3 thus finds the exit of 1_3 that leads to 1_2.
    GoToMapDefine* entry = left_by ? nullptr : map.GetGoUp();
    for (GoToMapDefine* exit : map._goto_maps) {
        if (left_by && (exit->_type == eGoToType::Portal ? exit->_id == left_by->_to_transport_id
                                                         : exit->_to_map_index == left_by->_from_map_index))
            entry = exit;
    }
    return entry || map._goto_maps.empty() ? entry : map._goto_maps.front().get();
}

}  // namespace

// An index that does not parse changes nothing, while a well-formed one without a template leads
// home. Placing the team is left to the travel routines.
void MapControl::MoveToMap(const std::string& map_index, bool force_load) {
    if (map_index == _cur_map_index && !force_load) return;
    const auto asked = MapIndex::Parse(map_index);
    if (!asked) return LogError("cur map index error! -------{}", map_index);
    MapIndex index = IsEvenIce(*asked) ? DrawEvenIceMap() : *asked;
    const MapTemplate* source = MapTemplate::Find(index.Text());
    if (!source) {
        LogWarning("there is no map '{}'; going home", index.Text());
        index = MapIndex();
        source = MapTemplate::Find(MapIndex::kHome);
    }

    // Read before _cur_map_index changes, so that the music is changed only when the area differs
    // from the one being left.
    const int old_main = MapMain();
    if (_main_hero) _main_hero->StopWalk(true);
    GatherDrops();
    _map_leaving.Emit();
    _cur_map_index = index.Text();
    // Runs before the new map is stored as reached, which is why the entered index is passed in.
    if (GetMapType() == eMapType::Normal) UnlockNpcs(index);
    ShowArrival(index);

    MapRunGenerater::Instance()->GenerateMapGround(*source);
    Utils::ClearChildrenImmediate(*_map_thing_p);
    _map_define = &_map_thing_p->AddChild().Add<MapThingDefine>(*source);
    // Must precede SetUpMode, which may add this map's debuffs.
    MapBuffManager::Instance()->RemoveAllBuff();
    SetUpMode(index.sub);
    _map_built.Emit(_cur_map_index, _fuben_difficulty);

    DataControl::SetCurMapIndex(_cur_map_index);
    if (!DataControl::IsMapReached(index.main, index.sub)) {
        DataControl::SetReachMapIndex(_cur_map_index);
        TalkManager& talk = *TalkManager::Instance();
        if (!source->_chat_infos.empty() || !source->_chat_over_do.empty())
            talk.Start(talk.ShowTalkListAndDo(source->_chat_infos, 3, source->_chat_over_do));
    }
    // GenerateMapGround assigns the kit's lighting to the camera as a whole, so a saturation set
    // before it would be lost.
    _camera->lighting.saturation = IsFuBen() && GetMapType() == eMapType::Normal ? 0.5f : 1;
    if (index.main != old_main) SoundManager::Instance()->PlayBackGround(fmt::format("Map{}", index.main));
    _home_entered.Emit(_cur_map_index == MapIndex::kHome);
    _cloud_save_due.Emit();
}

// Never the same map twice running.
MapIndex MapControl::DrawEvenIceMap() {
    // Range leaves out its upper end, so a draw gives 0 to 4, and map 5 comes only once the run is
    // complete. After map 2, for example, the draw repeats until it gives 0, 1, 3 or 4.
    if (_evenice_run_complete()) return {MapIndex::kEvenIce, kEvenIceFinalSub};
    int sub = _last_evenice_mapindex;
    while (sub == _last_evenice_mapindex) sub = Random::Shared().Range(0, kEvenIceFinalSub);
    return {MapIndex::kEvenIce, _last_evenice_mapindex = sub};
}

void MapControl::UnlockNpcs(MapIndex entered) {
    struct Unlock {
        const char* flag;
        int above;
        void (TalkManager::*tip)();
    };
    constexpr Unlock kUnlocks[] = {{"FB_YYBG", 304, &TalkManager::ShowTip_UnlockYYBG},
                                   {"NPC_LianJin", 401, &TalkManager::ShowTip_UnlockLianJin},
                                   {"NPC_TianXin", 207, &TalkManager::ShowTip_UnlockTianXin},
                                   {"FB_YuanHuo", 408, &TalkManager::ShowTip_UnlockYuanHuo},
                                   {"NPC_LianHun", 501, &TalkManager::ShowTip_UnlockLianHun}};
    const int value = MapIndex{std::max(Reached().main, entered.main), std::max(Reached().sub, entered.sub)}.Reach();
    for (const Unlock& unlock : kUnlocks) {
        // The limit itself does not unlock: with 304, a value of 304 is skipped and 305 passes.
        // The flag set below keeps the tip from coming again.
        if (DataControl::GetNPCState(unlock.flag) || value <= unlock.above) continue;
        DataControl::SetNPCState(unlock.flag, 1);
        (TalkManager::Instance()->*unlock.tip)();
    }
}

void MapControl::ShowArrival(MapIndex index) {
    using enum eShowXRZType;
    // Switched off at every arrival; SetUpMode runs later and switches it on again in heaven, so
    // the two must keep this order.
    _heaven_banner_set.Emit(false, 0);
    _map_title->SetText(GetMapName(index.main, index.sub));
    if (index.main >= MapIndex::kMine) return _thorn_counters_set.Emit(NoShow);

    const bool even_ice = IsEvenIce(index);
    // Step() counts ten maps to an area, so 5 is map 0_5 and, below, 11 is map 1_1. Even-ice
    // indices are left out because their step, 500 and more, would pass both limits.
    if (!even_ice && index.Step() >= 5 && !DataControl::GetEventState("DayEnemyOpen"))
        DataControl::SetEventState("DayEnemyOpen", 1);
    if (!even_ice && index.Step() >= 11 && !DataControl::GetEventState("DailyChest")) {
        DataControl::SetEventState("DailyChest", 1);
        _daily_chest_opened.Emit();
    }
    _quick_bar_enabled.Emit(!even_ice);
    _thorn_counters_set.Emit(even_ice ? ShowYongYeXRZ : index.Reach() == 0 ? BothShow : ShowNormalXRZ);
    _evenice_bar_set.Emit(even_ice, even_ice && index.sub == kEvenIceFinalSub);
}

// Even ice, LianHunJJ and heaven are filled by whoever listens to their signals and never reach
// SetUpThings. The difficulty is set first because the steps after it read it.
void MapControl::SetUpMode(int sub) {
    _fuben_difficulty = IsInEvenIce() || IsInLianHunJJ() ? 0 : GetCurFuBenDifficulty();
    if (IsInEvenIce()) return _evenice_map_built.Emit(*_map_define, sub);
    if (IsInLianHunJJ()) return _lianhun_map_built.Emit(*_map_define);
    if (IsInHeaven()) {
        _heaven_map_built.Emit(*_map_define, _fuben_difficulty);
        return _heaven_banner_set.Emit(true, _fuben_difficulty);
    }
    if (IsFuBen() && GetMapType() == eMapType::Normal) ApplyFuBenDebuffs();
    SetUpThings();
}

void MapControl::SetUpThings() {
    const MapThingDefine& map = *_map_define;
    for (ChestControl* chest : map._chests) chest->Init(map._is_fuben, false);
    for (JiTanControl* altar : map._jitans) altar->Init();
    for (MapThingControl* obstacle : map._things) obstacle->Init(map._is_fuben);
    ReinitAllEnemy();
    for (TransportControl* stone : map._transports) stone->Init();
    for (GoToMapDefine* exit : map._goto_maps) {
        // An exit with no limit keeps the state it was built with. A limit of 205 shows the exit
        // from map 2_5 onwards, as 2 * 100 + 5 = 205.
        if (exit->_unlock_reach_map > 0) exit->object().SetActive(Reached().Reach() >= exit->_unlock_reach_map);
    }
}

// The curses are drawn once, one from each range with both ends included, and stored for this
// index, so later visits meet the same ones. The difficulty decides how many of them count and at
// what level.
void MapControl::ApplyFuBenDebuffs() {
    std::vector<eMapBuffType> curses = DataControl::GetFuBenDebuff(GetCurrentFuBenIndex());
    if (curses.empty()) {
        for (const auto& [first, last] : {std::pair(100, 107), {150, 156}, {200, 208}})
            curses.push_back(static_cast<eMapBuffType>(Random::Shared().Range(first, last + 1)));
        DataControl::SetFuBenDebuff(GetCurrentFuBenIndex(), curses);
    }
    // Entry 0 also serves every difficulty outside 1 to 4. Difficulty 3 picks {2, 2}: the first
    // two curses at level 2.
    constexpr std::pair<int, int> kCountAndLevel[] = {{3, 3}, {1, 1}, {2, 1}, {2, 2}, {3, 2}};
    const auto [count, level] =
        kCountAndLevel[_fuben_difficulty >= 1 && _fuben_difficulty <= 4 ? _fuben_difficulty : 0];
    for (int i = 0; i < count; ++i) MapBuffManager::Instance()->AddMapBuff(curses.at(i), level, -1);
}

// Changes the difficulty without rebuilding the map. The old buffs go first, so that none of the
// former level remains beside the new ones.
void MapControl::RefreshFuBenDiff(int cur_diff) {
    _fuben_difficulty = cur_diff;
    _difficulty_changed.Emit(cur_diff, GetMapType());
    if (GetMapType() != eMapType::Normal && !IsInEvenIce()) return;
    MapBuffManager::Instance()->RemoveAllBuff();
    ApplyFuBenDebuffs();
}

void MapControl::GoToMap(const std::string& map_index, bool show_black, const GoToMapRecord* goto_map,
                         bool goto_transport, float show_delay, bool force_load) {
    if (goto_transport && (!goto_map || goto_map->_to_transport_id.empty())) {
        const MapTemplate* map = MapTemplate::Find(map_index);
        if (const TransportRecord* stone = map ? map->GetValidTransport() : nullptr)
            return GoToTransport(map_index, show_black, *stone, show_delay);
    }
    // The record is copied because the routine goes on after this call, when the caller's object
    // may be gone.
    Start(
        GoToMapAsyc(map_index, show_black, goto_map ? std::optional(*goto_map) : std::nullopt, show_delay, force_load));
}

void MapControl::GoToTransport(const std::string& map_index, bool show_black, const TransportRecord& transport,
                               float delay) {
    Start(GoToTransportAsyc(map_index, show_black, transport, delay));
}

// Closes and stops what the player was using, changes the map, then walks the leader in from the
// matching exit. The stick stays stopped until that walk ends, so any new early return must
// release it too.
Routine MapControl::GoToMapAsyc(std::string map_index, bool show_black, std::optional<GoToMapRecord> goto_map,
                                float show_delay, bool force_load) {
    const auto ignore_contacts = [&] {
        if (_main_hero) _main_hero->SetNoReaction((show_delay + 1.5f) * timing::Scale());
    };
    SoundManager::Instance()->PlaySound("TransportTo");
    if (map_index != _cur_map_index) CloseWhatIsOpen();
    JoyStickControl::Instance()->StopControl(true);
    if (show_black) {
        Utils::ShowBlackMask((show_delay + 2) * timing::Scale());
        ignore_contacts();
        if (_main_hero && goto_map) _main_hero->MoveToTarget(goto_map->_from_point);
        co_await Seconds(0.5f * timing::Scale());
    }
    ignore_contacts();
    MoveToMap(map_index, force_load);

    if (const GoToMapDefine* entry = _map_define ? FindEntry(*_map_define, goto_map) : nullptr) {
        // Copied because another map change during the waits below could destroy the exit.
        const Vec3 inside = entry->_to_point;
        SetMapPosition(entry->_from_point, inside);
        co_await Seconds(timing::Scale());
        float walk = 1.5f;
        if (_main_hero) {
            _main_hero->MoveToTarget(inside);
            // The length of the walk sets the wait: 6 units at a speed of 3 take 2 seconds before
            // scaling. Without a leader 1.5 seconds are allowed.
            walk = glm::distance(_main_hero->object().WorldPosition(), inside) / _main_hero->_move_speed;
        }
        co_await Seconds(walk * timing::Scale());
    }
    JoyStickControl::Instance()->StopControl(false);
}

// Also serves placement on the current map: for the current index MoveToMap returns at once, as it
// is not forced, and only the team is moved.
Routine MapControl::GoToTransportAsyc(std::string map_index, bool show_black, TransportRecord transport, float delay) {
    SoundManager::Instance()->PlaySound("TransportTo");
    if (show_black) Utils::ShowBlackMask((delay + 1) * timing::Scale());
    if (_main_hero) {
        _main_hero->SetNoReaction((delay + 1.5f) * timing::Scale());
        // With nothing to hide the jump, as at start-up, the team waits at the stone.
        if (!show_black && map_index == _cur_map_index) SetMapPosition(transport._from_point, transport._to_point);
        co_await Seconds(timing::Scale());
        _stone_left.Emit();
        JoyStickControl::Instance()->StopControl(false);
    }
    if (map_index != _cur_map_index) CloseWhatIsOpen();
    MoveToMap(map_index, false);
    for (const CharControl* hero : _map_heros) {
        hero->GetMapHero()->Place(transport._from_point);
        hero->GetMapHero()->SlowLookAt(transport._to_point, 1000, false);
    }
    if (_main_hero) _main_hero->MoveToTarget(transport._to_point);
    // After a journey the team has come out of the stone, and a step back is no wish to travel again. At the start
    // it merely waits beside it.
    if (_map_define && show_black) {
        for (TransportControl* stone : Present(_map_define->_transports)) {
            if (stone->_id == transport._id) stone->ArriveAt();
        }
    }
    _stone_arrived.Emit(transport._position);
    // The team has jumped, so all things are checked at once; a partial pass could leave some near
    // the stone hidden for a few calls.
    MapRunGenerater::Instance()->RefreshMapThings(true);
}

// A dialog opened on the map that the team leaves would stand over another. Each is closed as its own close button
// would close it, so that what it stopped (the stick, a shop's stock) is given back.
void MapControl::CloseWhatIsOpen() {
    for (const CanvasLayer layer : {CanvasLayer::Dialogs, CanvasLayer::Popups}) {
        // A copy, because a click may destroy dialogs and so change the children during the loop.
        // The references let the loop notice a dialog that is gone.
        const std::vector<Ref<Object>> dialogs(Canvas::Layer(layer).children().begin(),
                                               Canvas::Layer(layer).children().end());
        for (const Ref<Object>& dialog : dialogs) {
            if (!dialog || !dialog->active()) continue;
            Object* close = dialog->Find(dialog->name + "_close");
            if (TouchTarget* button = close && close->active_in_scene() ? close->Get<TouchTarget>() : nullptr)
                button->Click();
            // Covers a dialog without a visible close button and one that its click left open.
            if (dialog && dialog->active()) dialog->SetActive(false);
        }
    }
}

// The heroes are placed before the refresh because visibility is measured from the leader's
// position.
void MapControl::SetMapPosition(Vec3 pos, Vec3 to_pos) {
    _cur_pos->position = pos;
    for (int place = 0; place < std::ssize(_map_heros); ++place) _map_heros[place]->ResetMapPosition(place, to_pos);
    MapRunGenerater::Instance()->RefreshMapThings(true);
}

// Set-up takes _fuben_difficulty as it stands, so a new difficulty has to be stored first.
void MapControl::ReinitAllEnemy() {
    if (!_map_define) return;
    for (EnemyGroupDefine* group : Present(_map_define->_enemys))
        group->Setup(_map_define->_is_fuben, _fuben_difficulty);
}

void MapControl::RefreshNPC() {
    if (!_map_define) return;
    for (NPCActionControl* npc : Present(_map_define->_npcs)) npc->CheckDestroy();
}

void MapControl::RemoveNPC(NPCActionControl& npc) {
    Destroy(npc.object());
}

// The portal is whichever NPC comes first in the map's list, so the order of _npcs matters in
// heaven.
void MapControl::OpenHeavenPortal() {
    if (IsInHeaven() && !_map_define->_npcs.empty() && _map_define->_npcs[0])
        _map_define->_npcs[0]->object().SetActive(true);
}

void MapControl::RefreshField() {
    if (!_map_define) return;
    for (ShowHandGetHud* field : Present(_map_define->_field)) field->Refresh();
    for (DisableIfYongYeField* filler : Present(_map_define->_disable_yongye_field)) filler->RefreshState();
}

void MapControl::NotifyConsumeItemChanged() {
    if (!_map_define) return;
    for (MapThingControl* obstacle : Present(_map_define->_things)) obstacle->RefreshState();
}
