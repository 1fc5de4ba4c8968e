#include "combat/battle_control.h"

#include "combat/effects/backdrop.h"
#include "core/components/pins.h"
#include "core/data_control.h"
#include "core/global_things.h"
#include "core/test_bed.h"
#include "core/utils.h"
#include "platform/render/camera.h"
#include "platform/render/model.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "platform/ui/widgets/label.h"
#include "world/map/map_control.h"
#include "world/map/map_setting.h"
#include "world/map/map_template.h"

namespace {

constexpr Vec3 kCameraRest{-0.4f, 2.8f, -3};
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
    eye.rotation.x = 40.5f;
    eye.Add<Glide>(rig);
    _battle_cam = &eye.Add<Camera>();
    _battle_cam->field_of_view = 38;

    // While a hero chooses, the camera leans a little his way.
    for (int slot = 0; slot < kFormationSlots; ++slot) {
        const Vec3 stand = kHeroFront + CharControl::GetBattlePosition(slot, true);
        _battle_focus_point[slot] = kCameraRest + (stand - kField) * 0.1f - stand;
    }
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
    _battle_cam_follow->_target = nullptr;
    _battle_cam_follow->object().position = kCameraRest;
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
