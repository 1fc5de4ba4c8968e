#pragma once

#include <vector>

#include "core/singleton.h"
#include "items/materials/equip_mat_item_type.h"
#include "platform/ui/view.h"

class ButtonState;
class Label;
class Sprite;

// One cell of the gem grid: a gem of one colour and star, made of three of the star below.
class GemForgeTargetControl : public Component {
public:
    void Setup(eEquipMatItemType type, int star);
    void RefreshState();
    void OnClicked();

    Ref<Sprite> _icon, _bg;
    Ref<Object> _shine;  // flashes when gems of this cell have been cut
    Ref<Label> _title;
    eEquipMatItemType _type{};
    int _star = 1;
    int _can_forge_count = 0;

private:
    void OnCreate() override;
};

// The gem cutter's bench: three gems and gold make one gem of the next star, in batches.
class GemForgeDlg : public Singleton<GemForgeDlg> {
public:
    static constexpr int kColours = 5;

    void ShowGemForge();
    void ShowSingleGemForgeDlg(eEquipMatItemType type, int star);
    void RefreshForgeCount();
    void OnClickSubCount();
    void OnClickAddCount();
    void OnClickSubCount10();
    void OnClickAddCount10();
    void OnClickMaxCount();
    void OnClickCombine();
    void OnClickCloseSingleGemForgeDlg();
    void OnClickClose();

    static int GoldFor(int count, int star);
    int count() const { return _cur_forge_count; }
    int count_max() const { return _cur_forge_count_max; }
    const std::vector<Ref<GemForgeTargetControl>>& cells() const { return _gem_target_list; }

private:
    void OnCreate() override;
    void InitGemTargetList();
    void RefreshAll();

    Ref<Object> _dlg, _single_gem_forge_dlg;
    std::vector<Ref<Object>> _gem_target_p;
    std::vector<Ref<GemForgeTargetControl>> _gem_target_list;
    eEquipMatItemType _single_gem_type{};
    int _single_gem_star = 0;
    Ref<Sprite> _single_gem_icon, _single_gem_bg, _single_gem_mat_icon;
    Ref<Label> _single_gem_title, _single_gem_count, _cur_forge_count_lb, _single_gem_mat_title, _single_gem_gold_title;
    Ref<ButtonState> _sub_btn, _add_btn, _sub10_btn, _add10_btn, _max_btn;
    int _cur_forge_count = 0, _cur_forge_count_max = 0;
};
