/*
 * Runs a group of enemies on the map from the moment the map is entered until the group is beaten
 * or removed. `Setup` decides whether it belongs there; if so, `InitEnemy` settles its kind, rolls
 * its level and shows one member as the figure, with a plate. `SetSpecialEnemy` is the other way
 * in, with line-up, level and kind given by the caller. `OnFrame` then lets the figure roam
 * between battles. A win ends in `ShowMapDead`, a removal in `EnemyDestroy`; both use `SetDead` to
 * set `_is_dead` and open what was guarded.
 */
#include "world/enemies/enemy_group_define.h"

#include "combat/battle_control.h"
#include "combat/display/damage_show.h"
#include "combat/display/unit_hud_info_control.h"
#include "core/data_control.h"
#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "platform/base/numbers.h"
#include "platform/base/random.h"
#include "platform/content/content.h"
#include "platform/physics/collider.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "platform/ui/widget.h"
#include "story/game_progress_manager.h"
#include "story/story_names.h"
#include "units/char_control.h"
#include "world/avatar/player_control.h"
#include "world/enemies/enemy_action_control.h"
#include "world/enemies/enemy_templates.h"
#include "world/label_clearance.h"
#include "world/map/map_control.h"
#include "world/npcs/npc_action_control.h"

namespace {

constexpr int kMaxGoldGroupsADay = 5;
// For `EnemyActionControl::SetScanRange`: 0 replaces the range, while a negative value leaves its
// default of 0.5 in place.
constexpr float kNeverChases = 0, kOwnScanRange = -1;
// A boss's figure on the map is drawn this much larger than in a battle, that it reads as a boss among its guards and
// the groups before it. Only the figure grows: what it touches keeps its own size.
constexpr float kBossFigureScale = 1.3f;
// How far above its plate a floating text over a group on the map begins.
constexpr float kWordsOverPlate = 40;  // from the top of the plate to the middle of the words

bool Chance(float chance) {
    return Random::Shared().Value() < chance;
}

// The first enemy listed takes the middle of the row: in the back row, where `first_slot` is 3,
// three enemies get slots 4, 3 and 5. The level of 1 is a placeholder until `SetLevel` or
// `SetSpecialEnemy` overwrites it.
void ReadRow(const content::Node& node, std::string_view row, int first_slot, EnemyLineUp& members) {
    constexpr std::array kMiddleFirst = {1, 0, 2};
    const auto items = node.Items(row);
    if (items.size() > kMiddleFirst.size()) node.Fail("a row holds three enemies at most");
    for (size_t i = 0; i < items.size(); ++i) {
        const auto enemy = FindEnemyTemplate(items[i].As<std::string>());
        if (!enemy) items[i].Fail("there is no such enemy");
        members.push_back({first_slot + kMiddleFirst[i], 1, enemy});
    }
}

}  // namespace

EnemyGroupRecord EnemyGroupRecord::Read(const content::Node& node) {
    EnemyGroupRecord group;
    ReadRow(node, "front", 0, group._enemys);
    ReadRow(node, "back", 3, group._enemys);
    if (group._enemys.empty()) node.Fail("a group needs a member");
    node.Optional("type", group._type);
    node.Optional("show", group._show_index);
    node.Optional("no_escape", group._cannot_escape);
    node.Optional("strikes_back", group._map_attack);
    node.Optional("blocks", group._map_attack_block);
    node.Optional("story", group._npc_event);
    node.Optional("mimic", group._is_chest);
    node.Optional("returns", group._not_saveback);
    node.Optional("roam", group._move_around_distance);
    node.Optional("until_hero", group._destroy_if_hero_unlocked);
    node.Optional("during", group._only_in_progress);
    node.Optional("talk", group._chat_infos);
    node.Optional("releases", group._released);
    group._notify_game_progress = node.Get("hook", StoryHook()).name;
    return group;
}

void EnemyGroupDefine::Setup(bool is_fuben, int diff) {
    if (_is_dead) return;
    _diff = diff;
    _is_fuben = is_fuben;
    const DataControl& data = *DataControl::Instance();
    const int hero = _destroy_if_hero_unlocked;
    // The default of -1 stands for no hero, and the bounds check keeps it from being used as an
    // index. A group that is not wanted goes through `EnemyDestroy`, so its gates and portals open
    // without a fight.
    const bool hired = hero >= 0 && hero < std::ssize(data._heros) && data._heros[hero]->_charState._unlocked;
    const bool due = _only_in_progress.empty() || std::ranges::count(_only_in_progress, data._game_progress);
    hired || !due ? EnemyDestroy() : InitEnemy();
}

void EnemyGroupDefine::InitEnemy() {
    const DataControl& data = *DataControl::Instance();
    if (_s_type == eEnemySpecialType::Normal) {
        // A saved state means that the group was beaten before. A boss or a dungeon group then
        // goes; another kind comes back as Normal, which also lets it roll for gold below.
        if (_is_fuben ? data.GetMapItemStateFuBen(_index) : data.GetMapItemState(_index)) {
            if (_is_fuben || _type == eEnemyGroupType::Boss) return EnemyDestroy();
            _type = eEnemyGroupType::Normal;
        }
        if (_type == eEnemyGroupType::Normal && MapControl::Instance()->GetMapType() == eMapType::Normal) RollGold();
    }
    const int level = RollLevel();
    KeepShowIndexInRange();
    // A mimic passes for a chest: it waits to be touched, and wears no plate.
    const bool waits = _type == eEnemyGroupType::Boss || _is_chest;
    if (!_sub_model) ShowMember(_show_index, waits ? kNeverChases : kOwnScanRange);
    _sub_model->object().rotation = Vec3(0);  // a figure kept from an earlier set-up stands square again
    SetLevel(level);
    RefreshOnlyShow();
}

void EnemyGroupDefine::RollGold() {
    const int count = DataControl::GetDayRandomGoldEnemyCount();
    if (count >= kMaxGoldGroupsADay) return;
    // One roll decides both outcomes, so a cactus rolled here is a gold group too: 0.002 gives
    // both, 0.007 gold alone, 0.5 neither. The day's count rises only for gold.
    const float roll = Random::Shared().Value();
    if (roll < 0.01f) _type = eEnemyGroupType::Gold;
    if (roll < 0.003f) {
        for (EnemyDefine& member : _enemys) member._enemy_obj = FindEnemyTemplate(kCactusEnemy);
    }
    DataControl::SetDayRandomGoldEnemyCount(count + (roll < 0.01f));
}

// The id says which map the group belongs to: "e342", or "e2103" in a dungeon.
int EnemyGroupDefine::RollLevel() const {
    const auto digits = [this](size_t from, size_t count) {
        return _index.size() > 3 ? ParseNumber<int>(_index.substr(from, count)).value_or(0) : 0;
    };
    // "e342" gives 3 and 4, so level 35, shifted by `lowered` unless exact. "e2103" in a dungeon
    // gives 2 and 10, and 20 + 10 + 1 = 31 is held to 30 by the cap of main * 10 + 10. An id of
    // three characters or fewer counts as 0 and 0.
    const int main = digits(1, 1), sub = digits(2, _is_fuben ? 2 : 1);
    const bool exact = _is_fuben || _type == eEnemyGroupType::Boss || _type == eEnemyGroupType::Rare;
    const int lowered = Random::Shared().Range(-1, 1);
    int level = std::min(main * 10 + 10, std::max(1, main * 10 + sub + 1 + (exact ? 0 : lowered)));

    const MapControl& map = *MapControl::Instance();
    const int max_level = DataControl::Instance()->_maxLevel;
    // Dungeon difficulties 0 and 1 add nothing; each further one adds 10 levels, or 15 in the mine
    // and fire land, which ignore the id. At difficulty 3, before the cap, an ordinary level 30
    // becomes 50 and the mine's 30 becomes 60.
    const int above_first = _is_fuben ? std::max(0, _diff - 1) : 0;
    if (map.IsInMine() || map.IsInFireLand()) {
        level = (map.IsInMine() ? 30 : 45) + 15 * above_first;
    } else {
        level = map.IsInHeaven() ? max_level : level + 10 * above_first;
    }
    // The 60 is added after the cap, so the result can pass `_maxLevel`.
    return std::min(level, max_level) + (DataControl::GetZhouMu() > 1 ? 60 : 0);
}

void EnemyGroupDefine::KeepShowIndexInRange() {
    // An empty line-up also gives 0, which is no valid index then; `SetLevel` and
    // `SetSpecialEnemy` therefore return on an empty one before calling this.
    if (_show_index < 0 || _show_index >= std::ssize(_enemys)) _show_index = 0;
}

// Replaces any figure already shown. The new one is made below the group, where
// `EnemyActionControl` looks upwards for `_is_dead`. `_type` must be settled by now, since it
// picks the collider's radius and the boss's scale.
void EnemyGroupDefine::ShowMember(int index, float scan_range) {
    if (_sub_model) DestroyNow(_sub_model->object());
    Object& body = MakeEnemy(*_enemys.at(index)._enemy_obj, object()).object();
    body.tag = "Enemy";
    _sub_model = body.Get<PlayerControl>();
    _sub_model->_move_speed = 0.9f;
    const float radius = _type == eEnemyGroupType::Boss ? 0.25f : 0.15f;
    _sub_model->_collider = &body.Add<Collider>(Collider::Kind::Solid, Collider::Circle(radius));
    if (_type == eEnemyGroupType::Boss) _sub_model->_model->object().scale *= kBossFigureScale;
    body.Add<EnemyActionControl>().SetScanRange(scan_range);
}

// Takes the name from the figure, so `ShowMember` must have run. The plate is made once and
// refilled on later calls; a mimic has one too, at alpha 0.
void EnemyGroupDefine::ShowPlate(int index) {
    const GlobalThings& things = *GlobalThings::Instance();
    if (!_hud) _hud = Utils::QuickInstantiate(things._map_enemy_hud_obj, *things._hud_p).Get<UnitHudInfoControl>();
    const std::string name =
        fmt::format("{}[dddddd][{}][ffffff]", _sub_model->object().Get<CharControl>()->GetName(), _enemys.size());
    _hud->Setup(_sub_model->GetHudPoint(), name, _enemys[index]._lv, true, 0);
    _hud->SetEnemyType(_type);
    if (_is_chest) _hud->object().alpha = 0;
}

void EnemyGroupDefine::SetLevel(int target_lv) {
    for (EnemyDefine& member : _enemys) member._lv = target_lv;
    if (_enemys.empty()) return;
    KeepShowIndexInRange();
    // A fallback for a group without a figure. `InitEnemy` makes one beforehand, with the scan
    // range that suits its kind.
    if (!_sub_model) ShowMember(_show_index, kNeverChases);
    ShowPlate(_show_index);
}

void EnemyGroupDefine::SetSpecialEnemy(EnemyLineUp& enemys, int target_show_index, int lv, eEnemyGroupType type,
                                       eEnemySpecialType special_type) {
    // Set before anything is shown, because `ShowMember` and `ShowPlate` read the kind.
    _type = type;
    _s_type = special_type;
    _enemys.Share(enemys);
    if (MapControl::Instance()->IsInEvenIce() && type == eEnemyGroupType::Boss && DataControl::GetEvenIceBossKilled())
        return EnemyDestroy();
    for (EnemyDefine& member : _enemys) member._lv = lv;
    // This also keeps `std::clamp` from getting an upper bound of -1, below its lower one. With
    // three members, an index of 7 shows the last and -1 the first.
    if (_enemys.empty()) return;
    KeepShowIndexInRange();
    const int shown = std::clamp<int>(target_show_index, 0, _enemys.size() - 1);
    ShowMember(shown, kNeverChases);
    ShowPlate(shown);
}

void EnemyGroupDefine::SetDayEnemy(EnemyLineUp& enemys, int lv) {
    SetSpecialEnemy(enemys, 0, lv, _type, _s_type);
}

void EnemyGroupDefine::RefreshOnlyShow() {
    if (_index == kOnlyShow && _sub_model) _sub_model->_collider->SetEnabled(false);
}

void EnemyGroupDefine::DestroyShow() {
    if (_sub_model) DestroyNow(_sub_model->object());
    if (_hud) DestroyNow(_hud->object());
}

void EnemyGroupDefine::OnFrame() {
    if (_is_dead || !_sub_model || BattleControl::Instance()->InBattle()) return;
    if (_move_cd > 0) {
        _move_cd -= timing::Delta();
        return;
    }
    Random& random = Random::Shared();
    _move_cd = random.Range(5.f, 7.f);
    _sub_model->_move_speed_scale = 0.5f;
    const float reach = _move_around_distance;
    if (reach > 0) {
        // Measured from the group's own place, not the figure's, so that repeated walks do not add
        // up to a drift: a reach of 0.5 keeps each target within 0.5 on either axis.
        const float x = random.Range(-reach, reach);
        _sub_model->MoveToTarget(object().WorldPosition() + Vec3(x, 0, random.Range(-reach, reach)));
    } else if (glm::length(_sub_model->object().position) > 0.1f) {
        _sub_model->MoveToTarget(object().WorldPosition());
    }
}

void EnemyGroupDefine::EnemyDestroy() {
    SetDead(false);
    Destroy(object());
    MapControl::Instance()->_enemy_count_changed.Emit();
}

void EnemyGroupDefine::SetDead(bool just_dead) {
    _is_dead = true;
    for (MapThingControl* obstacle : Present(_break_others)) obstacle->Break(0);
    for (GateControl* gate : Present(_gates)) gate->Open();
    for (GoToMapDefine* portal : Present(_portals)) portal->_is_enabled = true;
    if (just_dead) Summon();
}

// Each kind grows rarer the more of it has turned up today.
void EnemyGroupDefine::Summon() {
    for (EnemyGroupDefine* group : Present(_summon_enemys)) {
        // Read afresh for each group, so that one brought out lowers the odds of the next in the
        // same list: the first is certain, the second has one chance in two, later ones one in
        // twenty.
        const int met = DataControl::GetEvenIceChestKilled();
        if (!group->_is_chest || (met > 0 && !Chance(met == 1 ? 0.5f : 0.05f))) continue;
        group->object().SetActive(true);
        DataControl::SetEvenIceChestKilled(met + 1);
    }
    MapControl& map = *MapControl::Instance();
    if (!map.IsInEvenIce()) return;
    const int anomaly = map._yibian_difficulty();
    for (ChestControl* chest : Present(_summon_chest)) {
        const int opened = DataControl::GetEvenIceChestYBOpened();
        // A quota instead of a chance, with integer division: an anomaly of 1 allows one chest,
        // and 3 allows two, as 3 / 2 is 1 and counts of 0 and 1 pass.
        if (anomaly < 1 || opened > anomaly / 2) continue;
        chest->object().SetActive(true);
        chest->Init(true, true);
        DataControl::SetEvenIceChestYBOpened(opened + 1);
    }
    for (NPCActionControl* trader : Present(_summon_npc)) {
        const int met = DataControl::GetEvenIceShangRenCount();
        // The first trader is certain, the next three come at one in two and the six after them at
        // one in ten; from a count of ten on, none appears.
        if (met >= 10 || (met > 0 && !Chance(met <= 3 ? 0.5f : 0.1f))) continue;
        trader->object().SetActive(true);
        map._evenice_trader_appeared.Emit();
        DataControl::SetEvenIceShangRenCount(met + 1);
    }
}

int EnemyGroupDefine::GetMaxLevel() const {
    return _enemys.empty() ? 0 : std::ranges::max(_enemys, {}, &EnemyDefine::_lv)._lv;
}

Object* EnemyGroupDefine::ShowWords(const std::string& words, float delay, bool is_crit) {
    if (!_hud) return nullptr;
    Object& shown = Utils::QuickInstantiate(GlobalThings::Instance()->_map_damage_show_obj, _hud->object());
    shown.name = "map_words";
    // They leap from above the plate, its name included, so that the opening strike's share never lies over the name
    // or the bar, even while it is small.
    const Rect plate = LabelClearance::Extent(_hud->object());
    if (!plate.empty()) {
        // Turns a height on the canvas into an offset from the plate's object: with the plate's
        // top at 300 and the object at 260, the words start at 80.
        shown.position.y = plate.max.y - _hud->object().WorldPosition().y + kWordsOverPlate;
    } else if (const Widget* widget = _hud->object().Get<Widget>()) {
        shown.position.y += widget->size().y / 2 + kWordsOverPlate;
    }
    shown.Get<DamageShow>()->Setup(0, words, "", delay, true, is_crit, "");
    return &shown;
}

void EnemyGroupDefine::ShowMapDamage(const std::string& damage_str, bool is_crit) {
    ShowWords(damage_str, 0, is_crit);
}

void EnemyGroupDefine::ShowXRZKill(float delay) {
    // It outlasts the name plate.
    if (Object* shown = ShowWords(text::Get("ui_xrz_direct_defeat"), delay, false))
        shown->SetParent(*_hud->object().parent(), true);
}

void EnemyGroupDefine::ShowMapDead(float delay) {
    if (!_npc_event) {
        DataControl& data = *DataControl::Instance();
        // What is saved here is what `InitEnemy` reads on a later visit. Outside a dungeon, Normal
        // groups are not saved and so come back as they were.
        if (_s_type == eEnemySpecialType::Normal && _is_fuben) {
            data.SaveEnemyFuBenState(MapControl::Instance()->GetCurrentFuBenIndex(), _index);
        } else if (_s_type == eEnemySpecialType::Normal && _type != eEnemyGroupType::Normal && !_not_saveback) {
            data.SaveEnemyState(_index);
        }
        if (_sub_model) {
            _sub_model->StopWalk(true);
            _sub_model->object().Get<EnemyActionControl>()->HideRangeShow();
        }
        // Done at once, not after `delay`, so that gates open without waiting for the death show,
        // and roaming and chasing stop.
        SetDead(true);
        // Beaten, it falls where it stands and its bar runs out while it waits for the death show.
        if (_sub_model) _sub_model->SetAnimState(ePlayerAnimState::Dead);
        if (_hud) _hud->SetHPMPProgress(0, 1, 0, 1, 0);
        Utils::Instance()->Start(ShowMapDeadAsyc(delay), *this);
    }
    GameProgressManager::Instance()->Notify(_notify_game_progress);
}

Routine EnemyGroupDefine::ShowMapDeadAsyc(float delay) {
    co_await Seconds(delay);
    if (_hud) tween::FadeTo(_hud->object(), 0, 0.25f);
    // Made under the group's parent, since the group is destroyed a quarter of a second later and
    // would take the smoke with it. The figure may have walked, so its place is preferred to the
    // group's.
    Object& smoke = Utils::QuickInstantiate(GlobalThings::Instance()->_map_kill_effect, *object().parent());
    smoke.SetWorldPosition((_sub_model ? _sub_model->object() : object()).WorldPosition());
    SoundManager::Instance()->PlaySound("skill/Punch");
    co_await Seconds(0.25f);
    if (_hud) Destroy(_hud->object());
    Destroy(object());
}
