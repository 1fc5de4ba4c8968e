#pragma once

#include <memory>

#include "platform/base/math.h"

class ItemBase;

// Drops what the story hands out at the main hero's feet, with the drop sound.
void DropAtHero(std::shared_ptr<ItemBase> item, float delay, Vec3 offset = Vec3(0));
