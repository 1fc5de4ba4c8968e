#include "combat/battle_control.h"

#include <glm/trigonometric.hpp>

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
#include "platform/ui/widgets/label.h"
#include "world/map/map_control.h"
#include "world/map/map_setting.h"
#include "world/map/map_template.h"

namespace {

// Where the camera stands as a battle opens; it then moves to the place framed for the screen's shape.
constexpr Vec3 kCameraRest{-0.4f, 2.8f, -3};
constexpr float kCameraPitch = 40.5f, kCameraFieldOfView = 38;
// While a hero chooses, the camera leans his way by this share of his distance from the field's middle.
constexpr float kLean = 0.05f;
// What the camera keeps in view around each slot's stand: a fighter with his bars over him; a hero grows by a quarter
// as he chooses.
constexpr float kFigureHalfWidth = 0.3f, kFigureHeight = 0.95f, kChoosingGrowth = 1.25f;
// The battle screen's controls, on the canvas: the skill bar and Give up along the foot, the buttons and the clock
// along the top; and the gap kept from them, in pixels.
constexpr float kFootControls = 340, kTopControls = 215, kControlGapPixels = 12;
// The heroes stand on the right and face left.
constexpr Vec3 kField{-0.4f, 0, 0.05f}, kHeroFront{0.45f, 0, 0.05f}, kEnemyFront{-1.25f, 0, 0.05f};

// Glides after the rig, which jumps.
class Glide : public Component {
public:
    explicit Glide(Object& rig) : _rig(&rig) {}

private:
    void OnEnable() override { object().position = kCameraRest; }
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
    // The corners of what must show around every slot's stand, on both sides.
    std::vector<Vec3> corners;
    std::array<Vec3, kFormationSlots> hero_stands;
    for (int slot = 0; slot < kFormationSlots; ++slot) {
        hero_stands[slot] = kHeroFront + CharControl::GetBattlePosition(slot, true);
        const Vec3 foe = kEnemyFront + CharControl::GetBattlePosition(slot, false);
        for (const auto& [stand, growth] : {std::pair(hero_stands[slot], kChoosingGrowth), std::pair(foe, 1.f)}) {
            const Vec3 half = Vec3(kFigureHalfWidth, kFigureHeight, kFigureHalfWidth) * growth;
            for (const float x : {-half.x, half.x}) {
                for (const float z : {-half.z, half.z}) {
                    for (const float y : {0.f, half.y}) corners.push_back(stand + Vec3(x, y, z));
                }
            }
        }
    }
    // The camera only ever moves: it keeps its pitch and its field of view.
    const float pitch = glm::radians(kCameraPitch);
    const Vec3 ahead(0, -std::sin(pitch), std::cos(pitch)), up(0, std::cos(pitch), std::sin(pitch)), right(1, 0, 0);
    const Vec2 screen = input::ScreenSize();
    const float tangent = std::tan(glm::radians(kCameraFieldOfView) / 2);
    const float aspect = screen.x / screen.y;
    // The band of the screen left free, from -1 at its foot to 1 at its top, and across it.
    const float pixels = Canvas::PixelsPerUnit(), gap = kControlGapPixels;
    const float low = -1 + 2 * (kFootControls * pixels + gap) / screen.y;
    const float high = 1 - 2 * (kTopControls * pixels + gap) / screen.y;
    const float side = 1 - 2 * gap / screen.x;
    // Each lean moves the camera as a whole, so every one of them must show everything.
    std::vector<Vec3> leans{Vec3(0)};
    for (const Vec3 stand : hero_stands) leans.push_back((stand - kField) * kLean);

    // How far out of the band the corners reach, seen from there: above, below and to each side.
    struct Reach {
        float top, bottom, left, right;
    };
    const auto reach = [&](Vec3 eye) {
        Reach most{-1e9f, 1e9f, 1e9f, -1e9f};
        for (const Vec3 lean : leans) {
            for (const Vec3 corner : corners) {
                const Vec3 seen = corner - eye - lean;
                const float depth = std::max(glm::dot(seen, ahead), 0.01f);
                const float y = glm::dot(seen, up) / (depth * tangent),
                            x = glm::dot(seen, right) / (depth * tangent * aspect);
                most = {std::max(most.top, y), std::min(most.bottom, y), std::min(most.left, x),
                        std::max(most.right, x)};
            }
        }
        return most;
    };
    Vec3 middle(0);
    for (const Vec3 corner : corners) middle += corner / static_cast<float>(corners.size());
    // At a distance, the camera slides up and across until what it shows is centred in the band.
    const auto centred = [&](float distance) {
        Vec3 eye = middle - ahead * distance;
        for (int round = 0; round < 12; ++round) {
            const Reach now = reach(eye);
            eye += up * ((now.top + now.bottom) / 2 - (high + low) / 2) * distance * tangent;
            eye += right * ((now.left + now.right) / 2) * distance * tangent * aspect;
        }
        return eye;
    };
    const auto fits = [&](Vec3 eye) {
        const Reach now = reach(eye);
        return now.top <= high && now.bottom >= low && now.left >= -side && now.right <= side;
    };
    float near = 1, far = 30;
    for (int round = 0; round < 30; ++round) {
        const float distance = (near + far) / 2;
        (fits(centred(distance)) ? far : near) = distance;
    }
    _battle_cam_default_position = centred(far);
    for (int slot = 0; slot < kFormationSlots; ++slot)
        _battle_focus_point[slot] = _battle_cam_default_position + leans[slot + 1] - hero_stands[slot];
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
    FrameCamera();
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

Routine BattleControl::BattleSlowAsyc(Ref<Object> last_enemy) {
    if (last_enemy) {
        _battle_cam_follow->_target = last_enemy;
        _battle_cam_follow->_offset = {0.2f, 2.8f, -3};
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
