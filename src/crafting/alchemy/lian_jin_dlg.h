#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "items/materials/equip_mat_item_type.h"
#include "platform/routine/routine.h"
#include "platform/ui/view.h"

class ButtonState;
class ItemBase;
class Label;
class LianJinMat;
class ProgressBar;
class Sprite;
namespace content {
class Node;
}

// An alchemy tab: the material that it makes, and what it takes.
struct LianJinTarget {
    eEquipMatItemType _type = eEquipMatItemType::None;
    std::vector<eEquipMatItemType> _mat_types;
    // Equipment of quality 4 or more goes in too; with `_equip_plus` only pieces forged above 0.
    bool _mat_equip45 = false;
    bool _equip_plus = false;

    static LianJinTarget Read(const content::Node& node);
};

// A tab of the alchemy dialog. Its place among the tabs is the store index of its rest, so tabs are never reordered.
class LianJinSelectType : public Component {
public:
    explicit LianJinSelectType(LianJinTarget target = {}) : _target(std::move(target)) {}

    void OnClicked();
    bool CanUseMat(eEquipMatItemType type) const;
    void SetSelected(bool is_sel);
    eEquipMatItemType type() const { return _target._type; }
    const LianJinTarget& target() const { return _target; }

    Ref<Object> _sel_sign;
    Ref<Label> _name;
    Ref<Sprite> _icon, _frame;

private:
    LianJinTarget _target;
};

// The alchemist's dialog. Each tab makes one material: what the player places fills a bar whose length is the score of
// one unit of it, and each full bar is a unit. The part that makes no whole unit is kept for the tab, across restarts.
// Inputs leave their bags only on the refine, and the product, with the gems of the pieces consumed, is dropped at
// the main hero.
class LianJinDlg : public Singleton<LianJinDlg> {
public:
    static constexpr int kProductStar = 2;

    void ShowLianJin();
    void OnClickClose();
    bool IsShown() const;

    void OnSelectedTargetTypes(LianJinSelectType& sel_type);
    void RefreshCurTarget();
    void SetupMat();
    void RefreshProgress(int change, bool show_slow_add);
    Routine ChangeProgressAsyc(int pre_lv, float pre_exp_percent, int cur_lv, float cur_exp_percent, float delay);
    void OnFillValueChange(int value);
    void AddMat(const ItemBase& item, int count, bool show_slow_add);
    void RemoveMat(const ItemBase& item, int count);

    // Refused with its tip, and nothing spent, without a whole unit or without room for it.
    void OnClickLianHua();
    // The confirmation before a locked piece goes in.
    void ShowTipLianJin(LianJinMat& cur_mat);
    void OnClickConfirmTipLianJin();
    void OnClickCloseTipLianJin();
    void OnClickSkipTipLianJin();
    // Every piece that is not locked, not placed and not primeval.
    void OnClickAddAllUnlockedEquip();
    Routine AddMatList(std::vector<Ref<LianJinMat>> mat_list);

    int CurTabIndex() const;
    std::string PreviewText(int units) const;

    Ref<Object> _dlg;
    std::vector<Ref<LianJinSelectType>> _target_types;
    Ref<LianJinSelectType> _cur_target_type;
    Ref<Object> _mat_p;
    Template _mat_obj;
    std::vector<Ref<LianJinMat>> _lianjin_mats;
    Ref<Label> _mat_tip, _get_count_tip, _score_text;
    int _cur_score = 0;
    int _score_full = 1;
    Ref<ProgressBar> _progress;
    Ref<Sprite> _target_icon;
    Ref<Label> _target_name;
    Ref<ButtonState> _lianhua_btn;
    Ref<Object> _add_all_equip_btn;
    Ref<Object> _tip_lianjin_dlg, _tip_lianjin_skip_inside;
    Ref<LianJinMat> _cur_mat;

private:
    void OnCreate() override;
    void Build();
    View Tabs();
    View Outcome();
    void BuildTip();
    void ShowScore(int units, int rest);

    std::vector<LianJinTarget> _targets;
    float _fill_shown = 0;
};
