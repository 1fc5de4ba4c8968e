#pragma once

#include "platform/scene/object.h"
#include "story/map_buff_data.h"

class Label;
namespace theme {
class TileFace;
}

// The icon of a blessing or a curse, or its row in the list of details. A blessing's icon counts its time down.
class MapBuffControl : public Component {
public:
    explicit MapBuffControl(bool is_detail) : _is_detail(is_detail) {}

    void Setup(MapBuffData data, float duration);
    void SetRelativeDetail(MapBuffControl& row);
    void RefreshRelativeDetail();
    // Curses have no time, and ignore these two.
    void AddDuration(float duration);
    void ResetLeftTime(float left_time);
    void RemoveBuff();
    std::string GetLeftTimeString(float left_time) const;

    MapBuffData _data{eMapBuffType::Debuff_None};
    float _left_time = 0;

protected:
    // Whether this icon counts down; the player's curses stand until they are lifted.
    virtual bool Timed() const { return MapBuffData::IsBuffOrDebuff(_data._type); }
    void OnFrame() override;
    // The countdown runs on the wall clock, whatever the game's speed.
    void CountDown();

    const bool _is_detail;

private:
    void OnCreate() override;
    void HealTeam();

    Ref<theme::TileFace> _icon;
    Ref<Label> _left_time_label, _name_label, _desc_label;
    Ref<MapBuffControl> _relative_detail;
    float _effect_time = 3;
};

// The same icon for an enemy's side: every kind counts down and can be lengthened, curses too. Its time runs out on
// the icon alone, since no registry holds it.
class MapBuffControlEnemy : public MapBuffControl {
public:
    using MapBuffControl::MapBuffControl;

private:
    bool Timed() const override { return true; }
    void OnFrame() override;
};
