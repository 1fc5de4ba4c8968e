#pragma once

#include <memory>
#include <string>

#include "platform/base/color.h"
#include "platform/scene/scene.h"

class DropControl;
class ItemBase;
class MoHun;
class UIDropItem;

// An item or a soul that lies on the map, until the hero walks over it or it goes to its bag by itself.
class MapDropItem : public Component {
public:
    // What it carries is its own from now on, even while it waits, switched off, for its moment to fall.
    void Setup(std::shared_ptr<ItemBase> item);
    void Setup(std::shared_ptr<MoHun> mohun);
    // Appears at `from`, and bounces to the ground.
    void Fall(Vec3 from);
    // Offers what it carries to its bag. True once that has taken it.
    bool Take();

    Ref<Object> _item_model;
    std::shared_ptr<ItemBase> _item;
    std::shared_ptr<MoHun> _mohun;
    Template _loot_effect, _hud_obj;
    Ref<UIDropItem> _hud;
    bool _looted = false;
    float _drop_time = 1.5f;       // until it can next be picked up; set anew when it starts
    float _auto_loot_time = 2.5f;  // after that, until it is picked up from any distance
    bool _item_or_mohun = true;
    bool _show_tip = true;  // a full bag complains once
    Ref<DropControl> _drop_effect;

private:
    void OnStart() override;
    void OnFixedStep() override;
    void OnDestroy() override;

    void AddGlow(const Template& glow);
    void AddLabel(const std::string& name, Color color, int depth_step);
    int FreeLabelRow() const;
    bool AddToBag();
    Routine ShowLoot();
    Routine ShowNameOnLanding();
};

// Goes a few seconds after it starts.
class FadeAndDestory : public Component {
private:
    void OnStart() override { Destroy(object(), 3.5f); }
};
