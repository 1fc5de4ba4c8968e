#pragma once

#include <vector>

#include "platform/ui/view.h"

class Sprite;
struct EquipmentData;

inline constexpr float kBagTileSize = 228;

// Of a socket, or of the gem in it.
Picture SocketPicture(int gem_info);

// The marks that a piece of equipment bears wherever it is shown. Yuangu: ancient; taigu: primordial.
class EquipmentMarks {
public:
    Ref<Object> _yuangu_sign, _taigu_sign, _suit_icon;
    Ref<Sprite> _gem_icon;

protected:
    // For a stack. The socket lies at `corner`, with the suit `size` below it, and the grade across from them.
    std::vector<View> Marks(Vec2 corner, float size);
    void ShowMarks(const EquipmentData& data);

private:
    Ref<Sprite> _yuangu_emblem;
    float _mark_size = 0;
};

// A centred row of stars, as a soul gem (HunZhu) or a soul has.
class HunZhuUI : public Component {
public:
    void SetStar(int star);

    std::vector<Ref<Object>> _stars;

private:
    void OnCreate() override;
};
