#pragma once

#include <memory>
#include <string>
#include <vector>

#include "units/unit_template.h"

// What a gold group now and then turns out to be.
inline constexpr char kCactusEnemy[] = "wilds/cactus";

// An entry of content/enemies/, such as "skeletons/warrior"; null when there is none.
std::shared_ptr<const UnitTemplate> FindEnemyTemplate(std::string_view path);
std::vector<std::string> EnemyTemplatePaths();

// A new child of `parent` that carries the unit and its body.
CharControl& MakeEnemy(const UnitTemplate& enemy, Object& parent);
