#pragma once

#include <vector>

#include "platform/scene/object.h"

// ShiBing: a soldier, who practises archery whenever he is not talking. Add it to an NPC.
class ShiBingState : public Component {
public:
    // He sets a target up at each of these places in the world.
    explicit ShiBingState(std::vector<Vec3> target_places) : _target_places(std::move(target_places)) {}

    void SetBusy(bool is_busy) { _busy = is_busy; }
    void PlayAtk();

private:
    void OnCreate() override;
    void OnFixedStep() override;

    std::vector<Vec3> _target_places;
    std::vector<Ref<Object>> _atk_targets;
    float _atk_cd = 3, _atk_cur_cd = _atk_cd;
    bool _busy = false;
};
