/*
 * Builds the map's world objects and its screen once, then answers questions about the current map
 * and keeps the team, the group being fought and the touch covers in step. OnCreate must run
 * first, since the other methods use the objects it makes. The queries go by two things that
 * travel sets elsewhere: the text of _cur_map_index and the _map_define component. The timed
 * covers follow one pattern: a call shows the cover and sets its seconds, and OnFixedStep counts
 * them down and hides it. A fight starts at SetCurrentEnemy and ends in either RemoveCurrentEnemy
 * or LoseBattle, both of which clear the group.
 */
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
#include "platform/text/text.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"
#include "units/skills/skill_rune_unit.h"
#include "world/avatar/player_control.h"
#include "world/enemies/enemy_group_define.h"
#include "world/label_clearance.h"
#include "world/map/hud_fade.h"
#include "world/map/map_thing_define.h"
#include "world/notice_clearance.h"

void MapControl::OnCreate() {
    _map_p = &object().AddChild("map_world");
    _map_thing_p = &_map_p->AddChild("map_things");
    _hero_p = &_map_p->AddChild("map_heroes");
    _cur_pos = &_map_p->AddChild("team_anchor");
    _cur_pos->Add<FixedFollow>();

    Object& eye = _map_p->AddChild("map_camera");
    _camera_target = &eye.Add<FixedFollow>();
    // Sets the offset and the starting place together, so that the eye already stands there before
    // SetMainHero gives it a target to follow.
    eye.position = _camera_target->_offset = {0, 3.3f, -3.1f};
    eye.rotation.x = 43;
    _camera = &eye.Add<Camera>();
    _camera->field_of_view = 40;
    Ref<Object> title_plate;
    _map_ui = &Stack(theme::Plate()
                         .Add(theme::Heading().Name("map_title").Bind(_map_title))
                         .Anchor(kTopLeft)
                         .Offset(32, -28)
                         .Bind(title_plate))
                   .Name("map_screen")
                   .Cover()
                   .Build(Canvas::Layer(CanvasLayer::Screen));
    // The plate is a direct child of the map screen, so HudFade::FindBoxes would take it for a box
    // to fade if it lacked this tag.
    title_plate->tag = HudFade::kStaysWhole;
    _event_black = &Icon(Picture::Solid()).Tint(kBlack).Alpha(0).Cover().Depth(100).Build(*_map_ui);
    _touch_calm = &Stack().Name("touch_calm").Cover().BlockTouches().Depth(101).Hidden().Build(*_map_ui);
    // Unseen, so that no name over the map steps aside from it.
    _close_calm =
        &Stack().Name("close_calm").Tint(Color{1, 1, 1, 0}).BlockTouches().Depth(101).Hidden().Build(*_map_ui);
    // The theme outlives the map: the listener asks whether the map still stands.
    theme::OnCloseMarkTapped([map = Ref<Object>(&object())](const Rect& box) {
        if (MapControl* control = map ? map->Get<MapControl>() : nullptr) control->CalmUnderCloseMark(box);
    });
    _top_calm = &Stack().Name("top_calm").Tint(Color{1, 1, 1, 0}).BlockTouches().Depth(101).Hidden().Build(*_map_ui);
    _scene_calm =
        &Stack().Name("scene_calm").Tint(Color{1, 1, 1, 0}).Cover().BlockTouches().Depth(101).Hidden().Build(*_map_ui);
    _map_ui->Add<HudFade>();
    GlobalThings::Instance()->_hud_p->Add<LabelClearance>(_map_ui, &Canvas::Layer(CanvasLayer::Tips), _hero_p);
    Canvas::Layer(CanvasLayer::Tips).Add<NoticeClearance>(_map_ui, _hero_p);
    LoadMapState();
}

// Filled area by area, so map "2_3" lies at 2 * 10 + 3 = 23. The list is cleared first, so a
// second call leaves no duplicates.
void MapControl::LoadMapState() {
    _map_states.clear();
    for (int main = 0; main < MapIndex::kAreas; ++main) {
        for (int sub = 0; sub < MapIndex::kMapsPerArea; ++sub) _map_states.push_back({MapIndex{main, sub}.Text()});
    }
}

// The countdowns run on real time, whatever the game's time scale. The first test of each cover's
// line skips a timer that has run out, so its cover is hidden once, on the step that takes the
// timer to nought or below.
void MapControl::OnFixedStep() {
    if (_forbid_battle > 0) _forbid_battle -= timing::RealDelta();
    if (_touch_calm_left > 0 && (_touch_calm_left -= timing::RealDelta()) <= 0) _touch_calm->SetActive(false);
    if (_close_calm_left > 0 && (_close_calm_left -= timing::RealDelta()) <= 0) _close_calm->SetActive(false);
    if (_top_calm_left > 0 && (_top_calm_left -= timing::RealDelta()) <= 0) _top_calm->SetActive(false);
    RefreshSceneCalm();
}

// Asked on every fixed step, as nothing here signals that a scene took or gave back the controls.
// SetActive is called only when the answer has changed.
void MapControl::RefreshSceneCalm() {
    if (_scene_calm && _scene_calm->active() != IsSceneHoldingControls())
        _scene_calm->SetActive(IsSceneHoldingControls());
}

void MapControl::CalmTheTop(float real_seconds) {
    if (!_top_calm) return;
    // As deep as the battle's corner buttons and Auto's modes reach, across the whole screen.
    const Rect canvas = Canvas::Bounds();
    Widget::Of(*_top_calm).SetSize({canvas.size().x, kTopCalmDepth});
    // The strip's centre lies half its depth below the canvas's top edge, and taking away the
    // screen's own place makes it local. With the top at 540 the centre is at 390, and the strip
    // reaches from 240 to 540.
    _top_calm->position =
        Vec3(Vec2(canvas.centre().x, canvas.max.y - kTopCalmDepth / 2) - Vec2(_map_ui->WorldPosition()), 0);
    _top_calm_left = real_seconds;
    _top_calm->SetActive(real_seconds > 0);
}

// There is one such cover, so a second close mark moves it and starts its time afresh. The margin
// is added on both sides: a mark of 60 by 60 is covered by 108 by 108. Nothing happens while the
// map screen is switched off.
void MapControl::CalmUnderCloseMark(const Rect& box) {
    if (!_close_calm || !_map_ui->active_in_scene()) return;
    const Vec2 around = box.size() + 2 * kCloseCalmMargin;
    Widget::Of(*_close_calm).SetSize(around);
    _close_calm->position = Vec3(box.centre() - Vec2(_map_ui->WorldPosition()), 0);
    _close_calm->SetActive(true);
    _close_calm_left = kCloseCalmSeconds;
}

// Looks only at the direct children of the two layers. A hidden one does not count, nor does one
// that carries StandsOverDialogs.
bool MapControl::AScreenStands() {
    for (const CanvasLayer layer : {CanvasLayer::Dialogs, CanvasLayer::Popups}) {
        for (const Object* shown : Canvas::Layer(layer).children()) {
            // A talk is the story's, and holds the map in its own way.
            if (shown->active_in_scene() && !shown->Get<theme::StandsOverDialogs>()) return true;
        }
    }
    return false;
}

// The new time replaces what was left, so a shorter call cuts a longer calm short, and nought ends
// it at once.
void MapControl::CalmTouches(float real_seconds) {
    _touch_calm_left = real_seconds;
    _touch_calm->SetActive(real_seconds > 0);
}

void MapControl::Show(bool shown) {
    for (Object* part : {_map_p.get(), _map_ui.get(), GlobalThings::Instance()->_hud_p.get()}) part->SetActive(shown);
}

int MapControl::MapMain() const {
    const auto index = MapIndex::Parse(_cur_map_index);
    return index ? index->main : -1;
}

// Without a map this answers Normal, so the IsIn... tests are all false then, while CanUseXRZ is
// true.
eMapType MapControl::GetMapType() const {
    return _map_define ? _map_define->_map_type : eMapType::Normal;
}

bool MapControl::IsFuBen() const {
    return _map_define && _map_define->_is_fuben;
}

// Goes by the index text alone and not by _map_define, unlike IsFuBen. A story map such as "2_3"
// gives -1.
int MapControl::GetCurrentFuBenIndex() const {
    const auto [main, sub] = MapIndex::Parse(_cur_map_index).value_or(MapIndex());
    const bool dungeon = sub == MapIndex::kDungeonSub && main <= MapIndex::kAreas;
    const bool mode = sub == 0 && (main == MapIndex::kMine || main == MapIndex::kFireLand || main == MapIndex::kHeaven);
    return dungeon || mode ? main : -1;
}

int MapControl::GetFuBenValidDifficulty() const {
    return IsFuBen() ? DataControl::GetFuBenValidDifficulty(_cur_map_index) : 0;
}

// FireLand has fixed levels and returns before the cap and the later bonus. Elsewhere map "2_3" at
// difficulty 2 gives 2 * 10 + 3 + 1 = 24, and 10 more for the difficulty: 34.
int MapControl::GetMapLv() const {
    if (IsInFireLand()) return _fuben_difficulty == 1 ? 45 : _fuben_difficulty == 2 ? 55 : 60;
    // An index of two parts counts a part it cannot read as nought; any other counts as the first map.
    const auto parts = Split(_cur_map_index, '_');
    const int base = parts.size() == 2 ? ParseNumber<int>(parts[0]).value_or(0) * MapIndex::kMapsPerArea +
                                             ParseNumber<int>(parts[1]).value_or(0) + 1
                                       : 1;
    // Difficulties 0 and 1 both add nothing; 3 adds 20.
    const int level = base + 10 * std::max(0, _fuben_difficulty - 1);
    // The 60 are added after the cap, so the result may exceed _maxLevel.
    return std::min(level, DataControl::Instance()->_maxLevel) + (DataControl::GetZhouMu() > 1 ? 60 : 0);
}

// The order of the tests matters: an area from kMine up would pass the kEvenIce test too, so it
// must return first. Subs count from 0 but are shown from 1, so sub 3 reads as area 4.
std::string MapControl::GetMapName(int map_main, int map_sub) {
    const std::string key = fmt::format("map_name_{}", map_main);
    if (map_main >= MapIndex::kMine) return text::Get(key);
    if (map_main >= MapIndex::kEvenIce)
        return fmt::format("{} ({})", text::Get(key), DataControl::GetEvenIceCurDifficulty());
    if (map_main == 0 && map_sub == 0) return text::Get("map_name_0_0");
    if (map_sub == MapIndex::kDungeonSub) return text::Get(fmt::format("map_name_fb{}", map_main));
    return fmt::format("{} {}{}", text::Get(key), text::Get("ui_area"), map_sub + 1);
}

// An empty entry in the list is passed over, as in GetEnemyCount.
int MapControl::GetChestCount() const {
    const auto closed = [](const ChestControl* chest) { return chest && !chest->IsOpened(); };
    return _map_define ? static_cast<int>(std::ranges::count_if(_map_define->_chests, closed)) : 0;
}

int MapControl::GetEnemyCount() const {
    const auto alive = [](const EnemyGroupDefine* group) { return group && !group->_is_dead; };
    return _map_define ? static_cast<int>(std::ranges::count_if(_map_define->_enemys, alive)) : 0;
}

// Heaven is asked about before IsFuBen, which would otherwise give 0 for a Heaven map not marked
// as one.
int MapControl::GetCurFuBenDifficulty() const {
    const DataControl& data = *DataControl::Instance();
    if (IsInHeaven()) return data.GetHeavenDifficulty();
    if (!IsFuBen()) return 0;
    if (IsInMine()) return data.GetMineDifficulty();
    return IsInFireLand() ? data.GetFirelandDifficulty() : data.GetFuBenDifficulty(_cur_map_index);
}

void MapControl::SetupMapHero() {
    const DataControl& data = *DataControl::Instance();
    std::vector<Ref<CharControl>> team;
    for (const int index : data.GetTeamPositions()) {
        // A negative index is an empty place. The leader goes to the front and the rest keep their
        // order: places 3, -1, 5 with leader 5 give 5, 3.
        if (index >= 0)
            team.insert(index == data.GetTeamLeaderHeroIndex() ? team.begin() : team.end(), data._heros[index]);
    }
    // Must come before _map_heros is overwritten, as the old list tells who has left the team.
    for (CharControl* hero : _map_heros) {
        if (!std::ranges::count(team, hero, &Ref<CharControl>::get)) hero->RemoveFromMap();
    }
    _map_heros = team;
    for (int place = 0; place < std::ssize(team); ++place) team[place]->AddToMapByIndex(place);
    RefreshMapRunSpeed();
}

void MapControl::RefreshMapRunSpeed() {
    const CharControl* leader = DataControl::Instance()->GetLeader();
    if (!leader) return;
    const auto runs = [](const CharControl* hero) {
        const SkillRuneUnit* rune = hero->GetLeaderSkill();
        return rune && rune->_type == eSkillRuneType::Leader_RunQuick;
    };
    // A member other than the leader speeds the team up only with both the suit and the running
    // rune of his own.
    const auto rides = [&](const CharControl* hero) {
        return hero->GetSuitValue(eSuitType::XiLiangTieQi) > 0 && runs(hero);
    };
    // The bonus does not add up: one runner or several give 1.3, and the whole team gets the same
    // speed so that it stays together.
    const float speed = runs(leader) || std::ranges::any_of(_map_heros, rides) ? 1.3f : 1;
    for (const CharControl* hero : _map_heros) hero->GetMapHero()->_move_speed_scale = speed;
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

// The flag is only stored here and read through IsAbortMapProcess. Raising it also stops the walk;
// lowering it does not resume one.
void MapControl::AbortMapProcess(bool is_abort_process) {
    _is_abort_process = is_abort_process;
    if (is_abort_process && _main_hero) _main_hero->StopWalk(false);
}

void MapControl::SetForbidBattle(float time) {
    _forbid_battle = time;
    if (_main_hero) _main_hero->MapShine(time);
}

// The place is copied now because HeroHitBack needs it and may run when the group has already been
// cleared.
void MapControl::SetCurrentEnemy(EnemyGroupDefine& enemy_group) {
    _cur_enemy_group = &enemy_group;
    _enemy_pos = enemy_group.object().WorldPosition();
}

// The signal goes out last, and even when no group was set.
void MapControl::RemoveCurrentEnemy(float delay) {
    if (_cur_enemy_group) _cur_enemy_group->ShowMapDead(delay);
    _cur_enemy_group = nullptr;
    _enemy_count_changed.Emit();
}

// True means a retreat, false a defeat; only a defeat in the eternal night sends the team home.
// The group is let go without ShowMapDead, so it is not shown as beaten.
void MapControl::LoseBattle(bool retreat_or_defeat) {
    if (_cur_enemy_group && _cur_enemy_group->GetHud()) _cur_enemy_group->GetHud()->SetHPMPProgress(100, 100, 1, 1, 0);
    _cur_enemy_group = nullptr;
    SetForbidBattle(5);
    if (!retreat_or_defeat && IsInEvenIce()) Start(LaterGoToBase());
    TestBed::Instance()->RefreshTimeScale();
}

Routine MapControl::LaterGoToBase() {
    // Seconds runs on scaled time, so multiplying by the scale makes it two real seconds: at a
    // scale of 3, six game seconds.
    co_await Seconds(2 * timing::Scale());
    GoToMap(MapIndex::kHome, true, nullptr, true, 0, false);
}

void MapControl::HeroHitBack() {
    if (!_main_hero) return;
    const Vec3 at = _main_hero->object().WorldPosition();
    // Pushes the hero 0.2 away from where the foe stood and puts the goal at height 0. With the
    // hero at (3, 0, 4) and the foe at the origin, the direction is (0.6, 0, 0.8) and the goal
    // (3.12, 0, 4.16).
    _main_hero->DirectMoveTo((at + 0.2f * Normalised(at - _enemy_pos)) * Vec3(1, 0, 1));
    SoundManager::Instance()->PlaySound("state_hurt");
}

void MapControl::JustEndBattle() {
    if (_main_hero) _main_hero->SetNoReaction(0.5f);
}
