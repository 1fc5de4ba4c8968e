#pragma once

#include "items/souls/mo_hun.h"
#include "ui/inventory/tiles/tile_marks.h"

class Label;
class MoHunAttrGemSlot;

inline constexpr Color kSoulTint{0.6f, 0.15f, 0.15f};

// A soul with its stars, level and socket: as a tile, or as a card that adds its name, bonuses and buttons.
// It changes the soul in place, and leaves storing that to the pop-up.
class MoHunItemControl : public Component {
public:
    enum class Form { Tile, Card };
    // From this star on, a soul can have a socket.
    static constexpr int kSocketStar = 5;

    explicit MoHunItemControl(Form form = Form::Tile) : _form(form) {}

    static int LevelCap(int star) { return 10 * (star + 1); }

    // Null leaves it blank.
    void Setup(std::shared_ptr<MoHun> item);
    const std::shared_ptr<MoHun>& GetItem() const { return _item; }
    void SetAsType(eMoHunDetailShowType type);
    // Says that it stands for so many souls alike.
    void SetSame(int count);
    // Shows what feeding it a soul of that kind would add.
    void ShowStarUpPreview(eMoHunType type);

    void LevelUp();
    void StarUp(eMoHunType type);
    void SetHunZhu(int code);
    void OpenHunZhuCao();

    void OnClicked();
    void OnClickBottomBtn();
    void OnClickSell();
    void ConfirmSell();

    Ref<Sprite> _icon, _hunzhu_sign;
    Ref<HunZhuUI> _stars;
    Ref<Label> _type_name;  // the level

    // Only a card has these.
    Ref<Label> _lb_name, _lb_lv, _lb_bottom_btn, _same_count;
    Ref<Object> _attr_p, _bottom_btn, _sell_btn;
    Ref<MoHunAttrGemSlot> _hunzhu_attr;
    Template _attr_obj, _attr_hunzhu_obj;

private:
    void OnCreate() override;
    View Face();
    View CardAround(const View& face);
    void ShowFace();
    void ShowAttrPart();
    bool ShowsSocket() const;
    bool CanEditSocket() const;

    Form _form;
    std::shared_ptr<MoHun> _item;
    Picture _icon_empty;
    eMoHunDetailShowType _type = eMoHunDetailShowType::Show;
    eMoHunType _starup_preview_type = eMoHunType::None;
};
