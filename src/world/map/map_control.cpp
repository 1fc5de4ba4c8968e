#include "world/map/map_control.h"

#include "combat/display/unit_hud_info_control.h"
#include "core/components/pins.h"
#include "core/data_control.h"
#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/test_bed.h"
#include "platform/base/numbers.h"
#include "platform/base/strings.h"
#include "platform/render/camera.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"
#include "world/avatar/player_control.h"
#include "world/enemies/enemy_group_define.h"

void MapControl::OnCreate() {
    _map_p = &object().AddChild("map_world");
    _map_thing_p = &_map_p->AddChild("map_things");
    _hero_p = &_map_p->AddChild("map_heroes");
    _cur_pos = &_map_p->AddChild("team_anchor");
    _cur_pos->Add<FixedFollow>();

    Object& eye = _map_p->AddChild("map_camera");
    _camera_target = &eye.Add<FixedFollow>();
    eye.position = _camera_target->_offset = {0, 2.75f, -3.1f};
    eye.rotation.x = 39;
    _camera = &eye.Add<Camera>();
    _map_ui = &Stack().Name("map_screen").Cover().Build(Canvas::Layer(CanvasLayer::Screen));
}

void MapControl::OnFixedStep() {
    if (_forbid_battle > 0) _forbid_battle -= timing::RealDelta();
}

void MapControl::Show(bool shown) {
    for (Object* part : {_map_p.get(), _map_ui.get(), GlobalThings::Instance()->_hud_p.get()}) part->SetActive(shown);
}

int MapControl::MapMain() const {
    const auto parts = Split(_cur_map_index, '_');
    return parts.size() == 2 ? ParseNumber<int>(parts[0]).value_or(-1) : -1;
}

int MapControl::GetCurFuBenDifficulty() const {
    const DataControl& data = *DataControl::Instance();
    if (IsInHeaven()) return data.GetHeavenDifficulty();
    if (!_is_fuben) return 0;
    if (IsInMine()) return data.GetMineDifficulty();
    return IsInFireLand() ? data.GetFirelandDifficulty() : data.GetFuBenDifficulty(_cur_map_index);
}

void MapControl::SetupMapHero() {
    const DataControl& data = *DataControl::Instance();
    std::vector<Ref<CharControl>> team;
    for (const int index : data.GetTeamPositions()) {
        if (index >= 0)
            team.insert(index == data.GetTeamLeaderHeroIndex() ? team.begin() : team.end(), data._heros[index]);
    }
    for (CharControl* hero : _map_heros) {
        if (!std::ranges::count(team, hero, &Ref<CharControl>::get)) hero->RemoveFromMap();
    }
    _map_heros = team;
    for (int place = 0; place < std::ssize(team); ++place) team[place]->AddToMapByIndex(place);
}

void MapControl::SetMainHero(PlayerControl& hero) {
    _main_hero = &hero;
    _camera_target->_target = _cur_pos->Get<FixedFollow>()->_target = &hero.object();
}

CharControl* MapControl::GetMapHeroByIndex(int index) const {
    return index >= 0 && index < std::ssize(_map_heros) ? _map_heros[index].get() : nullptr;
}

float MapControl::GetTeamGiftValue(eGiftType type, bool v1_or_v2) const {
    float sum = 0;
    for (const CharControl* hero : _map_heros) sum += v1_or_v2 ? hero->GetGiftValue(type) : hero->GetGiftValue2(type);
    return sum;
}

void MapControl::AbortMapProcess(bool is_abort_process) {
    _is_abort_process = is_abort_process;
    if (is_abort_process && _main_hero) _main_hero->StopWalk(false);
}

void MapControl::SetForbidBattle(float time) {
    _forbid_battle = time;
    if (_main_hero) _main_hero->MapShine(time);
}

void MapControl::SetCurrentEnemy(EnemyGroupDefine& enemy_group) {
    _cur_enemy_group = &enemy_group;
    _enemy_pos = enemy_group.object().WorldPosition();
}

void MapControl::RemoveCurrentEnemy(float delay) {
    if (_cur_enemy_group) _cur_enemy_group->ShowMapDead(delay);
    _cur_enemy_group = nullptr;
}

void MapControl::LoseBattle(bool retreat_or_defeat) {
    if (_cur_enemy_group && _cur_enemy_group->GetHud()) _cur_enemy_group->GetHud()->SetHPMPProgress(100, 100, 1, 1, 0);
    _cur_enemy_group = nullptr;
    SetForbidBattle(5);
    if (!retreat_or_defeat && IsInEvenIce()) _evenice_defeat.Emit();
    TestBed::Instance()->RefreshTimeScale();
}

void MapControl::HeroHitBack() {
    if (!_main_hero) return;
    const Vec3 at = _main_hero->object().WorldPosition();
    _main_hero->DirectMoveTo((at + 0.2f * Normalised(at - _enemy_pos)) * Vec3(1, 0, 1));
    SoundManager::Instance()->PlaySound("state_hurt");
}

void MapControl::JustEndBattle() {
    if (_main_hero) _main_hero->SetNoReaction(0.5f);
}
