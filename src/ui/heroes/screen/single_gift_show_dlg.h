#pragma once

#include <vector>

#include "core/singleton.h"

class ButtonState;
class CharControl;
class Label;
class ProgressBar;
class Sprite;
struct GiftData;

// The lines that leave a talent's node.
class GiftLine : public Component {
public:
    void SetValid(bool is_valid);

    std::vector<Ref<Sprite>> _gift_lines;
};

// The node of a talent (Gift). No screen lays out a tree of them.
class GiftItemControl : public Component {
public:
    // `gift` is one of the hero's own.
    void Setup(const GiftData& gift, CharControl& hero);
    void OnClicked();

    Ref<Label> _name;
    Ref<ProgressBar> _lv_progress;
    Ref<Sprite> _icon;
    Ref<Object> _tip_upgrade;
    Ref<GiftLine> _relative_line;  // optional

private:
    void OnCreate() override;

    const GiftData* _gift = nullptr;
    Ref<CharControl> _hero;
};

// Shows a talent and raises it.
class SingleGiftShowDlg : public Singleton<SingleGiftShowDlg> {
public:
    void Show(const GiftData& gift, CharControl& hero);
    void OnClickUpgrade();
    void OnClickClose() { _dlg->SetActive(false); }

    Ref<Object> _dlg, _max_lv_tip;
    Ref<GiftItemControl> _gift_item;
    Ref<Label> _desc, _lv, _next_lv, _next_desc, _need_hero_lv, _need_gift_count;
    Ref<ButtonState> _upgrade_btn;

private:
    void OnCreate() override;
    void Refresh();

    const GiftData* _gift = nullptr;
    Ref<CharControl> _cur_hero;
};
