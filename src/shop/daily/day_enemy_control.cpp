/*
 * Loads one enemy group and its pools of rosters from a content file, then stands that group at a
 * fixed spot on the home map. A time refresh on a new day, or a forced call, raises a ready flag;
 * the spawn itself waits until its map conditions hold. The roster index is kept in DataControl,
 * so repeated attempts meet the same enemy until the kill clears it.
 */
#include "shop/daily/day_enemy_control.h"

#include <fmt/core.h>

#include <algorithm>

#include "core/data_control.h"
#include "platform/base/random.h"
#include "platform/content/content.h"
#include "shop/daily/trusted_day.h"
#include "world/map/map_control.h"
#include "world/map/map_index.h"
#include "world/map/map_thing_define.h"

namespace {

constexpr char kDayEnemyGroup[] = "dayenemy";

}  // namespace

void DayEnemyControl::OnCreate() {
    content::Read("daily/day_enemy.yaml", [this](const content::Node& enemy) {
        EnemyGroupRecord group = EnemyGroupRecord::Read(enemy["group"]);
        if (group._notify_game_progress != "KillDayEnemy")
            enemy["group"].Fail("the daily enemy needs the hook KillDayEnemy");
        group._index = kDayEnemyGroup;
        group._not_saveback = true;
        _day_enemy_define = std::move(group);
        const Vec2 at = enemy.Get<Vec2>("at");
        _target_pos.push_back(Vec3(at.x, 0, at.y));
        const auto pools = enemy.Items("pools");
        if (pools.size() != kPools) enemy.Fail("the daily enemy needs five pools");
        // Pool p of the file fills _enemy_map p, so the file's order decides the level at which a
        // roster joins.
        std::vector<EnemyDefineList>* targets[] = {&_enemy_map0, &_enemy_map1, &_enemy_map2, &_enemy_map3,
                                                   &_enemy_map4};
        for (size_t p = 0; p < pools.size(); ++p) {
            for (const content::Node& node : pools[p].Items()) {
                EnemyGroupRecord roster = EnemyGroupRecord::Read(node);
                targets[p]->push_back({roster._show_index, std::move(roster._enemys)});
            }
        }
        // Below average level 10 only this pool is drawn from, so the others may be empty but this
        // one may not.
        if (_enemy_map0.empty()) enemy.Fail("the first pool of the daily enemy may not be empty");
    });
}

void DayEnemyControl::OnTimeRefresh(int64_t now) {
    if (!DataControl::GetEventState("DayEnemyOpen")) return;
    const int today = trusted_day::DayKey(now);
    const int last = trusted_day::DayKey(DataControl::GetLastDayEnemyTime());
    // An equal day does nothing. A stored day ahead of today is pulled back to now, otherwise no
    // new day would count until the clock caught up.
    if (last < today) {
        _ready_pawn_enemy = true;
        TriggerPawnEnemy();
    } else if (last > today) {
        DataControl::SetLastDayEnemyTime(now);
    }
}

std::vector<EnemyDefineList*> DayEnemyControl::PoolAt(int avg_level) {
    std::vector<EnemyDefineList>* pools[] = {&_enemy_map0, &_enemy_map1, &_enemy_map2, &_enemy_map3, &_enemy_map4};
    std::vector<EnemyDefineList*> pool;
    // Pools add up: level 25 takes pools 0, 1 and 2 (0, 10, 20) and stops at 30. The pointers
    // refer into the member vectors, which must not be resized while they are in use.
    for (int p = 0; p < kPools; ++p) {
        if (avg_level < p * kLevelsAPool) break;
        for (EnemyDefineList& roster : *pools[p]) pool.push_back(&roster);
    }
    return pool;
}

void DayEnemyControl::TriggerPawnEnemy() {
    MapControl& map = *MapControl::Instance();
    // Leaving here keeps the ready flag, so a later call can still spawn the group.
    if (!_ready_pawn_enemy || map._cur_map_index != MapIndex::kHome || _pawned_enemy) return;
    if (!map._map_define || !map._map_define->_enemy_p || !_day_enemy_define || _target_pos.empty()) return;

    const int level = DataControl::Instance()->GetHeroAvgLevel();
    const auto pool = PoolAt(level);
    if (pool.empty()) return;
    int index = DataControl::GetDayEnemyIndex();
    // A negative index means nothing is drawn yet. Higher pools are appended at the end, so a
    // stored index keeps its roster as the level rises; the clamp below covers a pool that has
    // become shorter.
    if (index < 0) {
        index = Random::Shared().Range(0, static_cast<int>(pool.size()));
        DataControl::SetDayEnemyIndex(index);
    }
    EnemyDefineList& roster = *pool[std::clamp<int>(index, 0, static_cast<int>(pool.size()) - 1)];

    Object& place = map._map_define->_enemy_p->AddChild("day_enemy");
    place.SetWorldPosition(_target_pos.front());
    place.rotation.y = 180;
    // Works on a copy, so the loaded definition stays whole for the next spawn.
    EnemyGroupRecord record = *_day_enemy_define;
    record._show_index = roster._show_index;
    EnemyGroupDefine& group = place.Add<EnemyGroupDefine>(std::move(record));
    map._map_define->_enemys.push_back(&group);
    group.Setup(false, 0);
    group.SetDayEnemy(roster._enemy_map, level);
    place.scale = Vec3(kScale);
    _pawned = &group;
    _pawned_enemy = true;
    // Emitted after the group is in _enemys, so that listeners who count find it.
    map._enemy_count_changed.Emit();
}

// Skips the story and day checks, but the conditions inside TriggerPawnEnemy still apply.
void DayEnemyControl::ForceFirstPawnDayEnemy() {
    _ready_pawn_enemy = true;
    TriggerPawnEnemy();
}

void DayEnemyControl::SetDayEnemyKilled() {
    // The next spawn draws a new roster.
    DataControl::SetDayEnemyIndex(-1);
    _ready_pawn_enemy = false;
}
