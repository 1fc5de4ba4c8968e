#pragma once

#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/ui/view.h"

class ButtonState;
class CharControl;
class Label;
class Sprite;

// One track of a hero's potential.
class QianNengItem : public Component {
public:
    QianNengItem(Picture icon, Words title) : _picture(std::move(icon)), _words(std::move(title)) {}

    // An empty title leaves the row's own.
    void Setup(int lv, const std::string& title, const std::string& value);
    // Marks it as the one that the next level raises.
    void SetActive(bool active);

private:
    void OnCreate() override;

    Picture _picture;
    Words _words;
    Ref<Label> _item_title, _value, _lv;
    Ref<Sprite> _bg;
    Ref<Object> _sel_sign;
};

// QianNeng, potential: bought level by level with potential stones (QianNengShi), and taken back for gold.
class QianNengDlg : public Singleton<QianNengDlg> {
public:
    void ShowUp(CharControl* hero);
    void Refresh();
    void RefreshMat();
    void OnClickUpgrade();
    void OnClickClose() { _dlg->SetActive(false); }

    void OnClickReset();
    void RefreshConfirmResetLv();
    void OnClickAddResetLv() { SetResetLv(_confirm_reset_lv + 1); }
    void OnClickSubResetLv() { SetResetLv(_confirm_reset_lv - 1); }
    void OnClickMaxResetLv() { SetResetLv(level()); }
    void OnClickMinResetLv() { SetResetLv(1); }
    void OnClickConfirmResetLv();
    void OnClickCloseConfirmReset() { _confirm_reset_dlg->SetActive(false); }

    // The stones that the last `reset_lv` levels up to `cur_lv` have cost.
    static int CanGetQianNengShi(int reset_lv, int cur_lv);
    static double GetGoldCost(int reset_lv) { return reset_lv * 10'000.0; }

private:
    void OnCreate() override;
    void BuildResetDialog();
    int level() const;
    void SetResetLv(int reset_lv);
    void OnLevelChanged();

    Ref<Object> _dlg, _max_sign, _confirm_reset_dlg;
    std::vector<Ref<QianNengItem>> _items;
    Ref<Label> _qiannengshi_count, _qiannengshi_cost;
    Ref<ButtonState> _upgrade_btn;
    Ref<Label> _confirm_reset_lv_info, _confirm_reset_get_qiannengshi, _confirm_reset_cost_gold;
    int _confirm_reset_lv = 1;
    Ref<CharControl> _hero;
};
