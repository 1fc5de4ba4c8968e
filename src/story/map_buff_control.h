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
    // Curses have no time, and ignore these two.
    void AddDuration(float duration);
    void ResetLeftTime(float left_time);
    void RemoveBuff();
    std::string GetLeftTimeString(float left_time) const;

    MapBuffData _data{eMapBuffType::Debuff_None};
    float _left_time = 0;

private:
    void OnCreate() override;
    void OnFrame() override;
    void HealTeam();
    bool blessing() const { return MapBuffData::IsBuffOrDebuff(_data._type); }

    const bool _is_detail;
    Ref<theme::TileFace> _icon;
    Ref<Label> _left_time_label, _name_label, _desc_label;
    Ref<MapBuffControl> _relative_detail;
    float _effect_time = 3;
};
