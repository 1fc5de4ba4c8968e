/*
 * Builds the exits, teleport stones, altars, obstacles and gates of a map, and moves them between
 * their closed and opened states. OnCreate must have run first, since the later calls use the
 * models, effects and colliders that it adds. Stones, altars and obstacles then read DataControl
 * in Init; when one is switched on, opened or broken, the flag is set first, the store is written
 * next, and a signal of MapControl tells the rest of the map last. Exits hold no such flag and
 * pass the hero on to MapControl, while a gate only swings and unblocks.
 */
#include "world/things/map_objects.h"

#include "combat/display/unit_hud_info_control.h"
#include "core/data_control.h"
#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "platform/base/random.h"
#include "platform/physics/collider.h"
#include "platform/render/effects/particles.h"
#include "platform/render/model.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "world/avatar/player_control.h"
#include "world/label_clearance.h"
#include "world/map/map_control.h"
#include "world/things/use_item_tip.h"
#include "world/ui_follow_target.h"

namespace {

using Kind = Collider::Kind;

Object& AddModel(Object& parent, const std::string& model, Vec3 position = Vec3(0)) {
    Object& child = parent.AddChild();
    child.position = position;
    child.Add<Model>(model);
    return child;
}

Object& AddParticles(Object& parent, std::string_view effect) {
    return parent.AddChild().Add<Particles>(effect).object();
}

// The map's camera looks north: what faces east or west, across a way that runs so or at its end, would show it only
// its edge, so its look is turned a little towards the camera.
float TurnTowardsTheCamera(const Object& thing) {
    // An exit with Forward (1, 0, 0) or (-1, 0, 0) is turned by -30 degrees, one facing (0, 0, 1)
    // by none.
    return std::abs(thing.Forward().x) > 0.5f ? -GateControl::kSlant : 0;
}

// On the camera's side it stands further out, where it does not hide the hero.
Vec3 ArchPlace(const Object& exit) {
    // The offset is local to the exit. One with Forward (0, 0, -1) gets its arch 1.1 ahead, any
    // other 0.3.
    return {0, 0, exit.Forward().z < -0.5f ? 1.1f : 0.3f};
}

}  // namespace

void GoToMapDefine::OnCreate() {
    object().tag = "GoDown";
    if (_type == eGoToType::Portal) {
        AddModel(object(), "village/waystone_lamp");
        AddParticles(object(), "auras/shrine");
        object().Add<Collider>(Kind::Trigger, Collider::Circle(0.2f));
    } else {
        AddModel(object(), "village/paifang", ArchPlace(object())).rotation.y = TurnTowardsTheCamera(object());
        // The centre is moved by half the depth, so the trigger begins at the exit's own line and
        // lies wholly on one side of it.
        object().Add<Collider>(Kind::Trigger, Collider::Box({1, 0.5f}, {0, 0.25f}));
    }
}

void GoToMapDefine::OnStart() {
    // Such an exit gets no label, so GetHud() stays null for it and callers must allow for that.
    // Disabled exits of the other types are still labelled.
    if (!_is_enabled && _type == eGoToType::GoUp) return;
    Object& hud_point = object().AddChild();
    hud_point.position = (_type == eGoToType::Portal ? Vec3(0) : ArchPlace(object())) + Vec3(0, 0.95f, 0);
    const GlobalThings& things = *GlobalThings::Instance();
    _hud = Utils::QuickInstantiate(things._map_port_hud_obj, *things._hud_p).Get<UnitHudInfoControl>();
    // An index that cannot be parsed falls back to a default MapIndex. It matters for the label
    // alone: OnEntered passes on the text itself.
    const MapIndex to = MapIndex::Parse(_to_map_index).value_or(MapIndex());
    _hud->Setup(hud_point, _hud_name.empty() ? MapControl::GetMapName(to.main, to.sub) : text::Get(_hud_name), 0, true,
                0);
    // It tells where the way on lies: kept on the screen whenever the exit shows there, wherever the interface stands.
    _hud->object().Add<LabelLeadsOn>(&object());
    _hud->_follow->followPastEdges = true;
    // A dungeon still to be cleared keeps the boss mark beside its name.
    const bool cleared = LeadsSomewhereCleared();
    _hud->_arrow->object().alpha = cleared ? 0 : 1;
    _hud->_name->SetOutline(cleared ? kBlack : Color{0.75f, 0, 0});
}

// A dungeon is cleared when its bosses are dead and its first chest is open.
bool GoToMapDefine::LeadsSomewhereCleared() const {
    // Splits the number into area and sub-map: 312 would give area 3 and sub-map 12. Whatever is
    // not a dungeon of a known area counts as cleared, which hides the boss mark.
    const int area = _unlock_reach_map / 100;
    if (_unlock_reach_map % 100 != MapIndex::kDungeonSub || area >= MapIndex::kAreas) return true;
    const DataControl& data = *DataControl::Instance();
    // Area 5 has eight bosses to check, the others two. For area 3 the keys are "b3100" and
    // "b3101", and then "c3100" for the chest; the first one missing from the store settles the
    // answer.
    for (int boss = 0; boss < (area == 5 ? 8 : 2); ++boss) {
        if (!data.GetMapItemStateFuBen(fmt::format("b{}10{}", area, boss))) return false;
    }
    return data.GetMapItemStateFuBen(fmt::format("c{}100", area));
}

void GoToMapDefine::OnEntered() {
    MapControl& map = *MapControl::Instance();
    // Only in the even ice does a disabled exit refuse the hero here; elsewhere this method does
    // not look at the flag.
    if (map.IsInEvenIce() && !_is_enabled) return Utils::ShowTip(text::Get("tip_portal_invalid"));
    const bool portal = _type == eGoToType::Portal;
    map.GoToMap(_to_map_index, true, this, portal, 0, false);
    // The type was copied to a local before GoToMap, so nothing after that call reads this exit's
    // fields.
    if (portal) SoundManager::Instance()->PlaySound("TransportTo");
}

Routine GoToMapDefine::LaterDisableEmit() {
    co_await Seconds(1);
    // The effects are gathered after the wait, so one added during that second is stopped too.
    for (Particles* effect : object().GetAllBelow<Particles>(true)) effect->Stop();
}

bool TransportRecord::IsSwitchedOn() const {
    // A stone that is available by default needs no entry in the store.
    return _default_available || DataControl::Instance()->GetMapItemState(_id);
}

void TransportControl::OnCreate() {
    object().tag = "Transport";
    AddModel(object(), "village/waystone");
    _lamp = &AddModel(object(), "village/waystone_lamp", {0, 0.01f, 0});
    _effects = &AddParticles(object(), "auras/shrine");
    object().Add<Collider>(Kind::Trigger, Collider::Circle(0.24f));
    // The solid core is smaller than the trigger around it, 0.14 against 0.24, so the hero can
    // step into the trigger before the stone stops him.
    object().AddChild().Add<Collider>(Kind::Solid, Collider::Circle(0.14f));
}

void TransportControl::Init() {
    _is_available = IsSwitchedOn();
    RefreshState();
}

void TransportControl::RefreshState() {
    _effects->SetActive(_is_available);
    // Lighting up takes half a second, going grey a tenth.
    tween::ColorTo(*_lamp, _is_available ? kWhite : Color{0.78f, 0.78f, 0.78f}, _is_available ? 0.5f : 0.1f);
}

void TransportControl::OnFixedStep() {
    const PlayerControl* hero = MapControl::Instance()->_main_hero;
    if (!_arrived_at || !hero) return;
    const Vec3 apart = hero->object().WorldPosition() - object().WorldPosition();
    // Only the distance along the ground counts, not height. At (1, 1) from the stone it is about
    // 1.41 and the stone stays shut; at (1.2, 1.2) it is about 1.70 and it takes the hero again.
    if (glm::length(Vec2(apart.x, apart.z)) > kWalkedClear) _arrived_at = false;
}

void TransportControl::EnableTransport() {
    _is_available = true;
    RefreshState();
    DataControl::Instance()->SaveTransportState(_id);
    // Emitted last, so whoever listens finds the stone available and already stored.
    MapControl::Instance()->_transport_changed.Emit(*this);
}

void JiTanControl::OnCreate() {
    object().tag = "MapItem";
    AddModel(object(), "village/altar");
    _ps = &AddParticles(object(), "ambient/glitter");
    _ps->position.y = 0.2f;
    object().Add<Collider>(Kind::Solid, Collider::Circle(0.2f));
}

void JiTanControl::Init() {
    _opened = DataControl::Instance()->GetMapItemState(_id);
    _ps->SetActive(!_opened);
}

void JiTanControl::Open() {
    // The exchange lets only the first call through, so an altar is saved and announced once. One
    // that Init found opened does nothing here.
    if (std::exchange(_opened, true)) return;
    // Altars share the store of the chests, so their ids must not clash with a chest's.
    DataControl::Instance()->SaveChestState(_id);
    _ps->SetActive(false);
    MapControl::Instance()->_jitan_changed.Emit(*this);
}

void MapThingControl::OnCreate() {
    // Three copies side by side fill the cell. They are kept apart so that ShowBreak can move each
    // one, while the single collider stays on the parent.
    for (const float x : {-0.33f, 0.f, 0.33f}) _sub_parts.push_back(&AddModel(object(), _model, {x, 0, 0}));
    object().Add<Collider>(Kind::Solid, Collider::Box({1, 0.3f}));
}

void MapThingControl::Init(bool is_fuben) {
    const DataControl& data = *DataControl::Instance();
    _is_fuben = is_fuben;
    // A dungeon's obstacles are looked up in its own store, but `_destroy_for_id` is always looked
    // up in the general one.
    _broken = is_fuben ? data.GetMapItemStateFuBen(_id) : data.GetMapItemState(_id);
    if (_broken || (!_destroy_for_id.empty() && data.GetMapItemState(_destroy_for_id))) {
        // One that is gone because of another thing is only hidden: IsBroken() still says false
        // for it.
        object().SetActive(false);
    } else if (_type && !_hud) {
        // The prompt hangs under the shared interface, not under the obstacle, so Break has to
        // remove it itself. The test above keeps a repeated Init from adding a second one.
        _hud = &GlobalThings::Instance()->_hud_p->AddChild("item_prompt").Add<UseItemTip>();
        _hud->SetTarget(*this, *_type);
    }
}

void MapThingControl::RefreshState() {
    if (_hud) _hud->RefreshState();
}

// The state changes at once and only the show waits for `delay`: leaving the map in between loses
// nothing, and IsBroken() is true before the pieces move.
void MapThingControl::Break(float delay) {
    if (std::exchange(_broken, true)) return;
    DataControl& data = *DataControl::Instance();
    MapControl& map = *MapControl::Instance();
    _is_fuben ? data.SaveDoorFuBenState(map.GetCurrentFuBenIndex(), _id) : data.SaveDoorState(_id);
    map._obstacle_broken.Emit(_id);
    if (_hud) std::exchange(_hud, nullptr)->HideAndDestroy();
    Utils::Instance()->Start(ShowBreak(delay), *this);
}

Routine MapThingControl::ShowBreak(float delay) {
    if (delay > 0) co_await Seconds(delay);
    Utils::QuickInstantiate(GlobalThings::Instance()->_map_kill_effect, object());
    // The way stays blocked through the delay and opens as the pieces start to move.
    object().Get<Collider>()->SetEnabled(false);
    Random& random = Random::Cosmetic();
    for (Object* part : _sub_parts) {
        if (_drop_or_move_down) {
            // The goal is a fixed range about the middle, not an offset from each piece's place.
            // With at most 0.1 of delay and 0.8 of flight, all are hidden within 0.9 seconds;
            // sinking pieces take one second.
            tween::MoveTo(*part, {random.Range(-0.5f, 0.5f), random.Range(-2.f, -1.f), 0}, random.Range(0.5f, 0.8f),
                          Ease::InBack)
                .Delay(random.Range(0.f, 0.1f))
                .Then([part] { part->SetActive(false); });
        } else {
            tween::MoveAxisTo(*part, tween::Axis::Y, -1, 1, Ease::InSine).Then([part] { part->SetActive(false); });
        }
    }
    SoundManager::Instance()->PlaySound("MapThingBreak");
}

void GateControl::OnCreate() {
    // Turned, its posts still stand against the way's sides; what bars the way stays square across it.
    Object& look = object().AddChild();
    look.rotation.y = TurnTowardsTheCamera(object());
    AddModel(look, "village/gate_frame");
    _door_l = &AddModel(look, "village/gate_leaf", {-0.46f, 0, 0});
    // The right leaf is the same model turned by 180 inside a pivot. The pivot itself rests at 0,
    // so Open can turn both sides from 0 to mirrored angles, 89 and -89.
    _door_r = &look.AddChild();
    _door_r->position.x = 0.46f;
    AddModel(*_door_r, "village/gate_leaf").rotation.y = 180;
    object().Add<Collider>(Kind::Solid, Collider::Box({1, 0.12f}));
}

void GateControl::Open() {
    if (std::exchange(_is_opened, true)) return;
    tween::RotateTo(*_door_l, {0, kOpenedLeaf, 0}, 0.5f, Ease::OutBack).Delay(1);
    tween::RotateTo(*_door_r, {0, -kOpenedLeaf, 0}, 0.5f, Ease::OutBack).Delay(1);
    // The same second as the leaves' delay, so the way is barred until they begin to swing.
    // `_is_opened` is true from the start of that wait.
    CallLater(1, [this] { object().Get<Collider>()->SetEnabled(false); });
}
