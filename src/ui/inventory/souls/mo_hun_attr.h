#pragma once

#include "items/souls/mo_hun.h"
#include "ui/inventory/tiles/tile_marks.h"

class Label;

// One bonus on a soul's card.
class MoHunAttr : public Component {
public:
    // `level` picks the colour of the mark, which tells how often the soul holds the kind.
    void SetAttrDesc(std::string desc, int level);
    void SetAttrBaseColor(Color color);
    int GetHeight() const;

    Ref<Sprite> _icon;
    Ref<Label> _desc;

private:
    void OnCreate() override;
};

// The socket on a soul's card. A tap opens the pop-up's gem panel.
class MoHunAttrGemSlot : public Component {
public:
    void Setup(int hunzhu_info, std::shared_ptr<MoHun> own_mohun, bool can_edit);
    void RefreshEdit(bool can_edit);
    void OnClicked();
    void SetShowingPlugGem(bool is_showing);
    int GetHunZhu() const { return _hunzhu_info; }
    int GetHeight() const;

    Ref<Label> _desc;
    Ref<Sprite> _icon, _bg;
    Ref<Object> _edit_sign;
    Ref<HunZhuUI> _stars;

private:
    void OnCreate() override;

    int _hunzhu_info = 0;
    std::shared_ptr<MoHun> _own_mohun;
    bool _can_edit = false;
};
