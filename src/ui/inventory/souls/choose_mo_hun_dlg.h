#pragma once

#include "core/singleton.h"
#include "items/souls/mo_hun.h"
#include "platform/base/signal.h"
#include "platform/ui/text/words.h"

class CharControl;
class Label;
class MoHunItemControl;
class ScrollView;

// Lists the souls of the bag, to put one on the current hero or to feed one to the soul in the pop-up.
class ChooseMoHunDlg : public Singleton<ChooseMoHunDlg> {
public:
    // The hero screen: whom it shows, and what he is to wear (null for nothing).
    std::function<CharControl*()> _current_hero = [] { return nullptr; };
    Signal<const std::shared_ptr<MoHun>&> _soul_worn;

    // Both are false, and open nothing, when there is neither a current soul nor one to choose.
    bool ShowSelectMoHunDlg(std::shared_ptr<MoHun> current, eCharType main_attr, bool choose_to_equip_or_starup);
    bool ShowSelectMoHunDlg(std::shared_ptr<MoHun> current, const std::vector<MoHunWithCount>& souls,
                            bool choose_to_equip_or_starup);
    void OnSelectMoHun(std::shared_ptr<MoHun> soul);
    void DropCurrent();
    void OnClickCloseDlg() { ChooseOver(); }
    void ChooseOver() { _dlg->SetActive(false); }

    // Counts souls that are alike as one entry, in the order in which they first occur.
    static std::vector<MoHunWithCount> Group(const std::vector<std::shared_ptr<MoHun>>& souls);

    Ref<Object> _dlg, _select_parent, _empty_show;
    Template _select_obj;
    Ref<MoHunItemControl> _cur_item;
    // The cards made so far: only rows near the view have one.
    std::vector<Ref<MoHunItemControl>> _choose_items;

private:
    void OnCreate() override;
    void OnFrame() override;
    // For the rows from `from` up to `to`, those that have none yet.
    void MakeCards(int from, int to);
    // Whether the hero still wears the soul that the dialog was opened for: his set may have been switched since.
    bool StillWorn() const;
    void Wear(const std::shared_ptr<MoHun>& soul);

    Ref<Label> _title;
    Ref<ScrollView> _scroll;
    std::vector<MoHunWithCount> _rows;
    std::vector<Ref<Object>> _row_slots;
    Words _title_choose = "ui_soul_choose", _title_sel_material = "ui_soul_choose_material";
    std::shared_ptr<MoHun> _orig_item;
    bool _choose_to_equip_or_starup = true;
};
