#pragma once

#include <array>
#include <optional>

#include "world/things/map_objects.h"

class Label;
class Sprite;

// A sign on a chart. It follows its target, and goes when that does.
class MapWidget : public Component {
public:
    enum Look { kUsual, kSpent, kCurrent };  // a spent chest is open, a spent stone not yet switched on
    using Looks = std::array<Picture, 3>;

    static Looks StoneLooks();

    // With `titled` it is a button that says where it leads.
    explicit MapWidget(Looks looks, float size, bool titled = false)
        : _square_texs(std::move(looks)), _size(size), _titled(titled) {}

    void SetTarget(Object& target);
    // For a stone of a map that need not be built.
    void SetTarget(const TransportRecord& stone);
    Object* GetTarget() const { return _target; }
    void NotifyStateChange();

    void SetCurrentTransport(bool is_cur);
    void OnClickMove();

    bool _fix_pos = false;
    bool _is_available = false;  // its stone can be travelled to

private:
    void OnCreate() override;
    void OnFixedStep() override;
    void MoveTo(Vec3 world_pos);
    void ShowStone(bool available);

    Looks _square_texs;
    float _size;
    bool _titled;
    Ref<Object> _target;
    std::optional<TransportRecord> _stone;
    Ref<Sprite> _icon, _bg, _bg_arrow;
    Ref<Label> _title;
};
