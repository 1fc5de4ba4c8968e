#pragma once

#include <cstdint>
#include <vector>

#include "units/enemy_define.h"
#include "world/enemies/enemy_group_define.h"

// What content/story/training.yaml sets for the dummies and their challenge.
struct TrainingGround {
    // By dummy: the one that is copied, and the group that holds the copies.
    std::vector<EnemyDefine> dummies;
    std::vector<EnemyGroupRecord> dummy_groups;

    EnemyGroupRecord challenge;
    int challenge_level = 1;
    std::vector<int64_t> single_hit, cast_damage;  // ascending targets
    std::vector<int> battle_time;                  // descending, in hundredths of a second

    static const TrainingGround& Get();
};
