#pragma once

#include "platform/base/named_enum.h"

// The white pictures that particles, decals, lines and shadows are tinted from. Those with a direction point up.
NAMED_ENUM(SpriteShape, Dot, Blob, Disc, Ring, Wave, Spark, Streak, Puff, Petal, Shard, Flame, Slash, Sigil, Cross,
           Bolt, Beam);
