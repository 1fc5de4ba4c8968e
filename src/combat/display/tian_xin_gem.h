#pragma once

#include <array>

#include "platform/scene/object.h"

class Sprite;

// The row of celestial gems on TianXin's battle display.
class TianXinGem : public Component {
public:
    void SetGemList(const std::vector<int>& gem_list);

private:
    void OnCreate() override;
    void RefreshGem();

    std::vector<Ref<Sprite>> _gems;
    std::array<int, 6> _gem_states{};
};
