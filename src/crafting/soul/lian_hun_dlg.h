#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "items/materials/equip_mat_item_type.h"
#include "platform/ui/view.h"

class ButtonState;
class EquipMatItem;
class HunZhuUI;
class ItemBase;
class Label;
class LianJinMat;
class MoHun;
class ProgressBar;
class Random;
class Sprite;

// A tab of soul refining: making a new soul gem (HunZhu), or lifting a chosen one by a star.
class LianHunSelectType : public Component {
public:
    explicit LianHunSelectType(bool hunzhu_or_upgrade = true) : _hunzhu_or_upgrade(hunzhu_or_upgrade) {}

    void OnClicked();
    void SetSelected(bool is_sel);

    Ref<Object> _sel_sign;
    Ref<Label> _name;
    Ref<Sprite> _icon, _frame;
    bool _hunzhu_or_upgrade;
};

// The soul refiner's dialog. Souls and the gem-making material (HunZhuYuanPei) fill a bar of 100 points, and a full
// bar refines them into a new soul gem of star 1; or gems of one star fill it, and lift a chosen gem of that star by
// one. Inputs leave their bags only when the refine is confirmed, and the new gem is dropped at the main hero.
class LianHunDlg : public Singleton<LianHunDlg> {
public:
    static constexpr int kFullProgress = 100;
    // What one unit of HunZhuYuanPei scores on the gem-making tab.
    static constexpr int kYuanPeiScore = 100;

    void ShowLianHun();
    void OnClickClose();
    bool IsShown() const;

    void OnSelectedTargetTypes(LianHunSelectType& sel_type);
    void OnCloseChooseUpHunZhu();
    // From the material pop-up's choose button: the bag's own stack.
    void OnConfirmChooseHunZhu(const std::shared_ptr<EquipMatItem>& choosed_up_hunzhu);
    void OnSelectTargetDone(const std::shared_ptr<EquipMatItem>& choosed_up_hunzhu);
    void RefreshCurTarget();
    void SetupMat();

    void RefreshProgress(int change);
    static int GetMoHunScore(const MoHun& mohun);
    static int GetHunZhuScore(bool is_same) { return is_same ? 40 : 20; }
    // The kind of a new gem: any of HunZhu0 to HunZhu20, alike.
    static eEquipMatItemType DrawNewGemKind(Random& random);
    // One unit of the item, whatever `count` says.
    void AddMat(const ItemBase& item, int count, bool show_slow_add);
    void RemoveMat(const ItemBase& item, int count);
    void AddMatMoHun(const MoHun& mohun, bool show_slow_add);
    void RemoveMatMoHun(const MoHun& mohun);
    bool IsProgressFull() const { return _cur_progress >= kFullProgress; }

    // Refused with its tip, and nothing spent, below a full bar.
    void OnClickLianHua();
    void OnClickShowLianHunHelp();
    void OnClickCloseLianHunHelp();
    // The arena's way in, which closes this first.
    void OnClickGoToArena();

    Ref<Object> _dlg;
    std::vector<Ref<LianHunSelectType>> _target_types;
    Ref<LianHunSelectType> _cur_target_type;
    Ref<Object> _mat_p;
    Template _mat_obj;
    std::vector<Ref<LianJinMat>> _lianjin_mats;
    Ref<Label> _mat_tip, _progress_text;
    Ref<ProgressBar> _progress;
    int _cur_progress = 0;
    Ref<ButtonState> _lianhua_btn;
    Ref<Object> _choose_up_hunzhu_panel, _choose_up_hunzhu_p;
    std::shared_ptr<EquipMatItem> _up_hunzhu;
    Ref<HunZhuUI> _up_hunzhu_ui;
    Ref<Sprite> _up_hunzhu_icon;
    Picture _up_hunzhu_add_tex;
    Ref<Label> _heading, _up_hunzhu_name, _result_name;
    Ref<Object> _lianhun_help, _result_effect;

private:
    void OnCreate() override;
    void Build();
    View Inputs();
    View Outcome();
    void BuildChooser();
    void BuildHelp();
    bool IsUpgrade() const;
    void OpenChooser();
    void ShowOutcome();
    void RefineNewGem();
    void RefineUpgrade();
    // The gem refined out of a soul goes back to the bag, or onto the ground beside the hero when the bag is full.
    static void ReturnSoulGem(const MoHun& mohun);
    void Celebrate(const std::shared_ptr<EquipMatItem>& gem);
};
