#include "combat/battle_control.h"

#include <glm/trigonometric.hpp>

#include "combat/char_battle_action.h"
#include "combat/display/display_templates.h"
#include "combat/display/unit_hud_info_control.h"
#include "combat/effects/backdrop.h"
#include "core/components/pins.h"
#include "core/data_control.h"
#include "core/global_things.h"
#include "core/test_bed.h"
#include "core/utils.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/model.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/label.h"
#include "world/map/map_control.h"
#include "world/map/map_setting.h"
#include "world/map/map_template.h"
#include "world/ui_follow_target.h"

namespace {

// Where the camera stands while the fighters of a battle fit the screen as seen from there; it moves back no farther
// than they need where they do not.
constexpr Vec3 kCameraRest{-0.4f, 2.8f, -3};
constexpr float kCameraPitch = 40.5f, kCameraFieldOfView = 38;
// While a hero chooses, the camera leans his way by this share of his distance from the field's middle, and he grows
// by a quarter.
constexpr float kLean = 0.1f, kChoosingGrowth = 1.25f;
// A fighter without a model takes this much room around his stand.
constexpr float kFigureHalfWidth = 0.3f, kFigureHeight = 0.95f;
// The gap kept between a fighter or his display and the screen's edge or a control, in pixels.
constexpr float kControlGapPixels = 12;
// Over a display, on the canvas at its own scale, the room that two rows of states take as they come during the
// fight: the first row stands just over the bars, each a state's icon high and a little more. The top of the screen
// leaves them that room; the controls need not, as the states step aside from them.
constexpr float kStateRowsRoom = 132;
// The heroes stand on the right and face left.
constexpr Vec3 kField{-0.4f, 0, 0.05f}, kHeroFront{0.45f, 0, 0.05f}, kEnemyFront{-1.25f, 0, 0.05f};

// The battle screen's controls at their widest, on the canvas, from the edges they stand on: Retreat and the clock in
// the top left corner, Auto with its modes and the speed button in the top right one, Give up at the bottom left and
// the skill bar in the middle of the foot.
std::vector<Rect> BattleControlBoxes() {
    const Rect screen = Canvas::Bounds();
    const Vec2 low = screen.min, high = screen.max;
    return {{{low.x + 60, high.y - 210}, {low.x + 650, high.y - 40}},
            {{high.x - 960, high.y - 210}, {high.x - 50, high.y - 40}},
            {{low.x + 50, low.y + 40}, {low.x + 330, low.y + 136}},
            {{-580, low.y + 16}, {580, low.y + 340}}};
}

Rect Grown(const Rect& box, float by) {
    return {box.min - by, box.max + by};
}

// What the camera must show of a fighter: his figure, at rest, and his display, which hangs over a point of him and
// keeps its size on the canvas whatever the camera's distance.
struct FighterRoom {
    Bounds figure;
    Vec3 feet{0}, display_point{0};
    Rect display;      // around the point, on the canvas
    float states = 0;  // the room over it that its states take
    int lean = -1;     // the hero's slot, for the lean while he chooses
};

FighterRoom RoomOf(CharControl& unit) {
    FighterRoom room;
    const CharBattleAction* body = unit.GetBattleAction();
    if (!body) return room;
    room.feet = body->object().WorldPosition();
    for (const Model* model : body->object().GetAllBelow<Model>()) {
        if (model->enabled() && model->object().active_in_scene())
            room.figure.Include(model->RestBounds(), model->object().WorldMatrix());
    }
    if (room.figure.empty()) {
        room.figure.Include(room.feet - Vec3(kFigureHalfWidth, 0, kFigureHalfWidth));
        room.figure.Include(room.feet + Vec3(kFigureHalfWidth, kFigureHeight, kFigureHalfWidth));
    }
    room.display_point = room.figure.centre() + Vec3(0, room.figure.size().y / 2, 0);
    if (const UnitHudInfoControl* display = unit.GetBattleUnitHud()) {
        if (display->_follow && display->_follow->target)
            room.display_point = display->_follow->target->WorldPosition();
        if (display->_sub_all && display->_sub_all->active_in_scene()) {
            const Rect seen = probe::ScreenRect(*display->_sub_all);
            const Vec2 at(display->object().WorldPosition());
            room.display = {Canvas::FromScreen(seen.min) - at, Canvas::FromScreen(seen.max) - at};
            room.states = kStateRowsRoom * display->_sub_all->scale.y;
        }
    }
    if (unit.isPlayer()) room.lean = unit.GetTeamPos();
    return room;
}

// Where the fighters must show from the camera's eyes, and whether they do.
struct FighterView {
    glm::mat4 turn{1}, scene{1};  // the eye's turn alone, and the field's place in the world
    Vec2 half_extent{1};
    Rect room;                   // on the canvas, the screen less a gap along its edges
    std::vector<Rect> controls;  // grown by that gap

    FighterView(const Camera& camera, const Object& field) : scene(field.WorldMatrix()) {
        turn = camera.EyeMatrix();
        turn[3] = glm::vec4(0, 0, 0, 1);
        half_extent = camera.ToViewport().half_extent;
        const float gap = kControlGapPixels / Canvas::PixelsPerUnit();
        room = Grown(Canvas::Bounds(), -gap);
        controls = BattleControlBoxes();
        for (Rect& box : controls) box = Grown(box, gap);
    }

    bool Clear(const Rect& box) const {
        return box.min.x >= room.min.x && box.min.y >= room.min.y && box.max.x <= room.max.x &&
               box.max.y <= room.max.y &&
               std::ranges::none_of(controls, [&](const Rect& control) { return !control.Intersection(box).empty(); });
    }

    // Seen from an eye at `eye`, in the field's frame, whether each fighter, grown by `growth` where his slot is
    // `grown_slot`, and his display are whole on the screen and clear of the controls.
    bool Shows(Vec3 eye, const std::vector<FighterRoom>& fighters, int grown_slot = -1, float growth = 1) const {
        glm::mat4 placed = turn;
        placed[3] = scene * glm::vec4(eye, 1);
        const Camera::Projection view{glm::inverse(placed), half_extent};
        for (const FighterRoom& fighter : fighters) {
            const float by = fighter.lean == grown_slot && grown_slot >= 0 ? growth : 1;
            const auto grown = [&](Vec3 point) { return fighter.feet + (point - fighter.feet) * by; };
            Rect figure{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
            for (int corner = 0; corner < 8; ++corner) {
                const Vec3 seen = view(grown(fighter.figure.Corner(corner)));
                if (seen.z <= 0) return false;
                const Vec2 at = Canvas::FromViewport(Vec2(seen));
                figure = {glm::min(figure.min, at), glm::max(figure.max, at)};
            }
            const Vec3 point = view(grown(fighter.display_point));
            if (point.z <= 0) return false;
            const Vec2 at = Canvas::FromViewport(Vec2(point));
            const Rect display{at + fighter.display.min * by, at + fighter.display.max * by};
            if (!Clear(figure)) return false;
            // The display stands where its unit carries it, as no higher one would be let: under the screen's top
            // with room for its states, and clear of the corners' buttons.
            if (!fighter.display.empty() &&
                (!Clear(display) || display.max.y + fighter.states * by > room.max.y ||
                 display.max.y > HighestBattleDisplayTop(at.x, display.size().x, Canvas::Bounds().max)))
                return false;
        }
        return true;
    }
};

// Glides after the rig, which jumps.
class Glide : public Component {
public:
    explicit Glide(Object& rig) : _rig(&rig) {}

private:
    void OnEnable() override { object().position = _rig->position; }
    void OnLateFrame() override {
        object().position += (_rig->position - object().position) * (1 - std::exp(-5 * timing::RealDelta()));
    }

    Ref<Object> _rig;
};

// While the player chooses for a hero, a ring glows at his feet, so that the field says whose turn it is.
class TurnRing : public Component {
public:
    explicit TurnRing(BattleControl& battle) : _battle(&battle) {}

private:
    void OnLateFrame() override {
        const CharControl* actor = _battle->_cur_action_hero;
        const bool choosing = actor && actor->isPlayer() && _battle->_hero_action_dlg &&
                              _battle->_hero_action_dlg->active() && actor->GetBattleAction();
        Object& ring = *_battle->_turn_ring;
        ring.SetActive(choosing);
        if (!choosing) return;
        const Object& body = actor->GetBattleAction()->object();
        ring.SetWorldPosition(body.WorldPosition() + Vec3(0, 0.01f, 0));
        const float pulse = 1 + 0.06f * std::sin(static_cast<float>(timing::RealNow()) * 5);
        ring.scale = Vec3(body.scale.x * pulse);
    }

    Ref<BattleControl> _battle;
};

Routine FadeOutTotal(Object& total) {
    total.scale = {0.5f, 0.5f, 1};
    tween::ScaleTo(total, Vec3(1), 0.25f, Ease::OutBack);
    co_await Seconds(1);
    tween::FadeTo(total, 0, 0.5f);
    co_await Seconds(0.55f);
    Destroy(total);
}

}  // namespace

void BattleControl::OnCreate() {
    BuildWorld();
    GlobalThings::Instance()->_battle_hud_p->SetActive(false);
}

void BattleControl::BuildWorld() {
    _battle_scene = &object().AddChild("battle_world");
    _battle_scene->SetActive(false);
    auto point = [this](std::string name, Vec3 at) {
        Object& made = _battle_scene->AddChild(std::move(name));
        made.position = at;
        return &made;
    };
    _hero_p = point("battle_heroes", kHeroFront);
    _enemy_p = point("battle_enemies", kEnemyFront);
    _item_parent = point("battle_items", kField);
    _hero_center = point("hero_center", kHeroFront + Vec3(0.3f, 0, 0));
    _enemy_front_far = point("enemy_front_far", kEnemyFront + Vec3(1.1f, 0, 0));
    _enemy_front = point("enemy_front", kEnemyFront + Vec3(0.55f, 0, 0));
    _enemy_center = point("enemy_center", kEnemyFront + Vec3(-0.3f, 0, 0));
    _enemy_center_top = point("enemy_center_top", kEnemyFront + Vec3(-0.3f, 0.6f, 0));
    _enemy_back = point("enemy_back", kEnemyFront + Vec3(-1, 0, 0));

    for (const std::string& name : Backdrop::Names()) {
        if (name == "title") continue;
        Object* made = point("backdrop_" + name, kField);
        made->SetActive(false);
        made->Add<Backdrop>(name);
        _backdrops.emplace(name, made);
    }

    _battle_scene->AddChild("turn_marker").Add<TurnRing>(*this);
    _turn_ring = &_battle_scene->AddChild("turn_ring");
    _turn_ring->Add<Model>("village/turn_ring").casts_shadow = false;
    _turn_ring->SetActive(false);

    Object& rig = *point("battle_rig", kCameraRest);
    _battle_cam_follow = &rig.Add<FixedFollow>();
    Object& eye = *point("battle_camera", kCameraRest);
    eye.rotation.x = kCameraPitch;
    eye.Add<Glide>(rig);
    _battle_cam = &eye.Add<Camera>();
    _battle_cam->field_of_view = kCameraFieldOfView;
    FrameCamera();
}

void BattleControl::FrameCamera() {
    _framed_for = input::ScreenSize();
    std::array<Vec3, kFormationSlots> stands, leans;
    for (int slot = 0; slot < kFormationSlots; ++slot) {
        stands[slot] = kHeroFront + CharControl::GetBattlePosition(slot, true);
        leans[slot] = (stands[slot] - kField) * kLean;
    }
    std::vector<FighterRoom> fighters;
    for (CharControl* unit : AllUnits()) {
        if (unit->GetBattleAction()) fighters.push_back(RoomOf(*unit));
    }

    // Seen from an eye there, at rest and leaning to each hero in turn as he chooses, whether every fighter and his
    // display are whole on the screen and clear of the controls.
    const FighterView view(*_battle_cam, *_battle_scene);
    const Vec2 half_extent = view.half_extent;
    const auto fits = [&](Vec3 eye) {
        for (int choosing = -1; choosing < kFormationSlots; ++choosing) {
            if (choosing >= 0 && std::ranges::none_of(fighters, [&](const auto& f) { return f.lean == choosing; }))
                continue;
            if (!view.Shows(eye + (choosing >= 0 ? leans[choosing] : Vec3(0)), fighters, choosing, kChoosingGrowth))
                return false;
        }
        return true;
    };

    // Where they fit as seen from the usual place, the camera stays there. Otherwise it steps back only as far as they
    // need, and at each distance it may slide a little up, down or across from where the usual place would show them.
    Vec3 eye = kCameraRest;
    if (!fighters.empty() && !fits(eye)) {
        Bounds all;
        for (const FighterRoom& fighter : fighters) all.Include(fighter.figure, glm::mat4(1));
        const Vec3 middle = all.centre();
        const float pitch = glm::radians(kCameraPitch);
        const Vec3 ahead(0, -std::sin(pitch), std::cos(pitch)), up(0, std::cos(pitch), std::sin(pitch)), right(1, 0, 0);
        const Vec3 seen = middle - kCameraRest;
        const float usual = glm::dot(seen, ahead);
        const Vec2 shown = Vec2(glm::dot(seen, right), glm::dot(seen, up)) / (half_extent * usual);
        // Slides across the screen, the smallest first.
        std::vector<Vec2> slides;
        for (int x = -7; x <= 7; ++x) {
            for (int y = -7; y <= 7; ++y) slides.emplace_back(x * 0.05f, y * 0.05f);
        }
        std::ranges::stable_sort(slides, {}, [](Vec2 slide) { return glm::dot(slide, slide); });
        const auto placed = [&](float distance) -> std::optional<Vec3> {
            for (const Vec2 slide : slides) {
                const Vec2 at = (shown + slide) * half_extent * distance;
                const Vec3 candidate = middle - ahead * distance - right * at.x - up * at.y;
                if (fits(candidate)) return candidate;
            }
            return std::nullopt;
        };
        float near = usual, far = usual;
        std::optional<Vec3> found = placed(far);
        for (; !found && far < usual * 8; found = placed(far)) near = std::exchange(far, far * 1.25f);
        for (int round = 0; found && far > usual && round < 10; ++round) {
            const float distance = (near + far) / 2;
            if (const auto closer = placed(distance)) {
                far = distance;
                found = closer;
            } else {
                near = distance;
            }
        }
        // Where nothing fits at all, as from far off.
        eye = found.value_or(middle - ahead * far);
    }
    _battle_cam_default_position = eye;
    for (int slot = 0; slot < kFormationSlots; ++slot)
        _battle_focus_point[slot] = _battle_cam_default_position + leans[slot] - stands[slot];
}

void BattleControl::ShowWorld(bool battle_or_map) {
    MapControl::Instance()->Show(!battle_or_map);
    for (Object* part : {_battle_scene.get(), _battle_ui.get(), GlobalThings::Instance()->_battle_hud_p.get()}) {
        part->SetActive(battle_or_map);
    }
}

void BattleControl::ShowBackdrop() {
    const MapControl& map = *MapControl::Instance();
    const MapTemplate* shown = MapTemplate::Find(map._cur_map_index);
    const std::string name =
        shown ? BattlefieldFor(*shown, map.GetMapType()) : BattlefieldFor(map.GetMapType(), map.MapMain(), "");
    for (const auto& [each, backdrop] : _backdrops) backdrop->SetActive(each == name);
}

void BattleControl::RestCamera() {
    // A window that changed its shape during the battle is framed anew.
    if (_state == eBattleState::InBattle && input::ScreenSize() != _framed_for) FrameCamera();
    _battle_cam_follow->_target = nullptr;
    _battle_cam_follow->object().position = _battle_cam_default_position;
}

void BattleControl::ChangeSpeed() {
    if (_state != eBattleState::InBattle) return;
    _spd_2x = !_spd_2x;
    ApplySpeed();
    DataControl::SetBattleSpeedMulti(_spd_2x ? 2 : 1);
}

void BattleControl::ApplySpeed() {
    timing::SetScale(_spd_2x ? 2.5f : 1.5f);
    _speed_shown.Emit(_spd_2x);
}

void BattleControl::ShowBattleSlow(Object* last_enemy) {
    _change_spd_btn->SetActive(false);
    Start(BattleSlowAsyc(last_enemy));
}

Vec3 BattleControl::CloseUpOn(const Object& foe) const {
    // Where the camera would stand from the foe, as near as when the fight is seen from its usual place.
    constexpr Vec3 kCloseUp{0.2f, 2.8f, -3};
    constexpr int kSteps = 20;
    std::vector<FighterRoom> fighters;
    for (CharControl* unit : AllUnits()) {
        const CharBattleAction* body = unit->GetBattleAction();
        if (!body) continue;
        FighterRoom room = RoomOf(*unit);
        room.lean = -1;
        fighters.push_back(room);
        // One on his way to a foe, or back from him, is at his stand again before the battle ends.
        const Object* side = body->object().parent();
        if (!side) continue;
        const Vec3 stand = side->WorldPosition() + CharControl::GetBattlePosition(unit->GetTeamPos(), unit->isPlayer());
        const Vec3 shift = stand - room.feet;
        if (glm::dot(shift, shift) < 1e-4f) continue;
        room.figure = {room.figure.min + shift, room.figure.max + shift};
        room.feet += shift;
        room.display_point += shift;
        fighters.push_back(room);
    }
    const FighterView view(*_battle_cam, *_battle_scene);
    const glm::mat4 to_field = glm::inverse(view.scene);
    const Vec3 rest = _battle_cam_default_position;
    const Vec3 near = Vec3(to_field * glm::vec4(foe.WorldPosition() + kCloseUp, 1));
    // From where it rests towards the foe, each step seen whole on its way there.
    Vec3 eye = rest;
    for (int step = 1; step <= kSteps; ++step) {
        const Vec3 next = glm::mix(rest, near, static_cast<float>(step) / kSteps);
        if (!view.Shows(next, fighters)) break;
        eye = next;
    }
    return Vec3(view.scene * glm::vec4(eye, 1)) - foe.WorldPosition();
}

Routine BattleControl::BattleSlowAsyc(Ref<Object> last_enemy) {
    if (last_enemy) {
        _battle_cam_follow->_target = last_enemy;
        _battle_cam_follow->_offset = CloseUpOn(*last_enemy);
        co_await Seconds(0.05f);
    }
    timing::SetScale(0.1f);
    co_await Seconds(0.05f);
    TestBed::Instance()->RefreshTimeScale();
}

void BattleControl::ShowSkillTotalDamage(const std::string& prefix) {
    if (_skill_total_damage <= 0) return;
    Utils::ClearChildren(*_battle_skill_damage_p);
    Object& total = Utils::QuickInstantiate(_battle_skill_damage_obj, *_battle_skill_damage_p);
    const std::string amount = Utils::GetBattleNumberStr(static_cast<float>(_skill_total_damage));
    total.GetBelow<Label>()->SetText(text::Format("ui_battle_skilldamage", prefix, amount));
    Start(FadeOutTotal(total), total);
}

void BattleControl::HideSkillTotalDamage() {
    for (Object* total : _battle_skill_damage_p->children()) total->SetActive(false);
    Utils::ClearChildren(*_battle_skill_damage_p);
}

void BattleControl::SetMuZhuang() {
    _muzhuang = true;
    _muzhuang_tz = false;
}

void BattleControl::SetMuZhuangTZ() {
    _muzhuang = false;
    _muzhuang_tz = true;
    GlobalThings::Instance()->_dlg_root->SetActive(false);
}

float BattleControl::GetTeamBattleHPRecover() const {
    return MapControl::Instance()->GetTeamGiftValue(eGiftType::XiuZheng, true);
}

float BattleControl::GetTeamBattleMPRecover() const {
    return MapControl::Instance()->GetTeamGiftValue(eGiftType::XiuZheng, false);
}

float BattleControl::GetFengXianProtect(const CharControl& target) const {
    auto guards = [&](const CharControl* hero) {
        return hero != &target && !hero->IsDead() && hero->_charAttribute.TakeDamageForOther;
    };
    return 0.3f * static_cast<float>(std::ranges::count_if(_hero_list, guards));
}
