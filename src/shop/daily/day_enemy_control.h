#pragma once

#include <optional>
#include <vector>

#include "core/singleton.h"
#include "units/enemy_define.h"
#include "world/enemies/enemy_group_define.h"

// The daily enemy: once a trusted day a group waits at home, its roster drawn from pools that widen with the heroes'
// level and kept until it is beaten, which pays 30 diamonds. It opens with the story ("DayEnemyOpen").
class DayEnemyControl : public Singleton<DayEnemyControl> {
public:
    static constexpr int kPools = 5;
    static constexpr int kLevelsAPool = 10;  // pool n joins at average level 10n
    static constexpr float kScale = 1.3f;

    void OnTimeRefresh(int64_t now);
    void TriggerPawnEnemy();
    void ForceFirstPawnDayEnemy();
    void PawnDayEnemy() { ForceFirstPawnDayEnemy(); }
    void SetDayEnemyKilled();
    // The rosters that can be drawn at that average level, in order.
    std::vector<EnemyDefineList*> PoolAt(int avg_level);

    // Set by content/daily/day_enemy.yaml: the group's kind and hook, where it stands at home, and the five pools.
    std::optional<EnemyGroupRecord> _day_enemy_define;
    std::vector<Vec3> _target_pos;
    std::vector<EnemyDefineList> _enemy_map0, _enemy_map1, _enemy_map2, _enemy_map3, _enemy_map4;

    bool _ready_pawn_enemy = false;
    bool _pawned_enemy = false;
    Ref<EnemyGroupDefine> _pawned;

private:
    void OnCreate() override;
};
