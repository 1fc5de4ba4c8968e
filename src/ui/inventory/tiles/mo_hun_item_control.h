#pragma once

#include "items/souls/mo_hun.h"
#include "ui/inventory/tiles/tile_marks.h"

class Label;

inline constexpr Color kSoulTint{0.6f, 0.15f, 0.15f};

// The tile of a soul, with its stars, level and socket.
class MoHunItemControl : public Component {
public:
    // Null leaves it blank.
    void Setup(std::shared_ptr<MoHun> item);
    const std::shared_ptr<MoHun>& GetItem() const { return _item; }
    void OnClicked();

    eMoHunDetailShowType _show_type = eMoHunDetailShowType::Sell;
    Ref<Sprite> _icon, _hunzhu_sign;
    Ref<HunZhuUI> _stars;
    Ref<Label> _type_name;  // the level

private:
    void OnCreate() override;

    std::shared_ptr<MoHun> _item;
};
