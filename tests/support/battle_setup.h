#pragma once

#include <string>
#include <vector>

#include "world/enemies/enemy_group_define.h"

class CharControl;

// Hires the heroes, and makes them the team at that level with full life and mana. The first leads.
void SetTeam(const std::vector<int>& hero_indexes, int level);

// A group of entries of content/enemies/, in slots 1, 0, 2, 4, 3, 5.
EnemyGroupRecord MakeGroup(const std::vector<std::string>& enemies, eEnemyGroupType type = eEnemyGroupType::Normal);
// Stands the group next to the team and attacks it.
EnemyGroupDefine& StartBattle(EnemyGroupRecord group, int level);

// Dresses the hero in generated equipment, and gives him a soul and levels in his skills and runes.
void EquipAtRandom(CharControl& hero);
