#pragma once

#include <string>
#include <vector>

#include "platform/scene/object.h"

class Animator;
class Collider;
class Particles;
class Sprite;
class Widget;
enum class eEquipMatItemType : int;

// The small things of a map that only show how the story stands.

// HuoYanJieJie: a barrier of fire across a way one cell wide.
class HuoYanJieJie : public Component {
public:
    // Puts it out, for good.
    void MieHuo();

    bool _is_clear = false;

private:
    void OnCreate() override;
    void OnStart() override;

    Ref<Particles> _effects;
    Ref<Collider> _collider;
};

// It lights as the hero comes near, and burns until the map is left.
class CandleControl : public Component {
public:
    float _near_active = 2;
    bool _actived = false;

private:
    void OnCreate() override;
    void OnFixedStep() override;

    Ref<Particles> _particle_effect;
};

// Shows whether a dungeon's chest is still to be had.
class SpecialChestControl : public Component {
public:
    explicit SpecialChestControl(std::string chest_id) : _chest_id(std::move(chest_id)) {}

    void SetValid(bool is_valid);

    std::string _chest_id;
    eEquipMatItemType _get_item_type{};
    int _get_item_count = 10;
    bool _is_valid = false;

private:
    void OnCreate() override;
    void OnStart() override;

    Ref<Animator> _chest_anim;
};

// On whatever stands where the fields of the eternal night will be.
class DisableIfYongYeField : public Component {
public:
    void RefreshState();

private:
    void OnStart() override { RefreshState(); }
};

// YiBian: the icon of one of a map's harder variants.
class YiBianDiff : public Component {
public:
    // 0 is cleared, 1 the current one and 2 still ahead.
    void Setup(int state);

    Ref<Sprite> _icon;
    Ref<Object> _chear;  // the tick

private:
    void OnCreate() override;
};

// The base for a flat thing made of pictures, which are drawn in the order of their height on the map.
class MapItemControlBase : public Component {
public:
    virtual void OnMeetPlayer() {}
    virtual void OnLeavePlayer() {}

    std::string _index;
    bool _is_block_player = true, _meet_player = false;
    Ref<Widget> _draw;
    Vec2 _item_size{80, 80};

protected:
    void OnStart() override;

private:
    int Depth(bool ground) const;
};
