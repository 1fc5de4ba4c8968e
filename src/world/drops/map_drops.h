#pragma once

#include <memory>

#include "core/singleton.h"
#include "platform/base/signal.h"

class Equipment;

// Supplies the drops' templates and their place in the map's world. `MapControl::DropItem` makes the drops.
class MapDrops : public Singleton<MapDrops> {
public:
    // A piece has just entered the bag, and the player wants such pieces dismantled.
    Signal<const std::shared_ptr<Equipment>&> _dismantling_due;

private:
    void OnCreate() override;
    void OnQuit() override;
};
