#pragma once

#include "platform/scene/object.h"

// Flashes the glow over an item that is new.
Routine ShowShineAsyc(Ref<Object> shine);
