/*
 * Lets the player pick one unlocked hero for a task, spends one item from the material bag and
 * does the task to that hero. ShowUp stores the task and fills the grid, a picked head reports
 * back through NotifySelHero, and OnClickConfirm looks the task up again to pay and act. The task
 * and the pick stay in members between these calls until ShowUp sets them anew.
 */
#include "ui/inventory/chooser/choose_hero_dlg.h"

#include <map>

#include "core/data_control.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/heroes/team/ui_hero_head_rich.h"
#include "ui/inventory/materials/single_mat_show.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"

namespace {

// What each task asks of the bag, says of itself and does to the hero chosen.
struct Task {
    eEquipMatItemType spends;
    const char* help;
    void (*deed)(CharControl&);
};

// at() throws for a task that has no entry, so a new value of eChooseHeroToDo needs its row in
// this table.
const Task& TaskOf(eChooseHeroToDo task) {
    static const std::map<eChooseHeroToDo, Task> tasks = {
        {eChooseHeroToDo::ResetSkillPoint,
         {eEquipMatItemType::Other_ChongXiuJuanZhou, "ui_choose_hero_reset",
          [](CharControl& hero) { hero.ResetSkillPoint(); }}},
    };
    return tasks.at(task);
}

}  // namespace

void ChooseHeroDlg::Build() {
    _hero_head_obj = View::Of<UIHeroHeadRich>();
    const Action close = [this] { OnClickClose(); };
    theme::Dialog(
        "choose_hero", "ui_choose_hero_title", close, theme::Message().Bind(_lb_help),
        theme::List(theme::TileGrid(6).Bind(_hero_head_p)).Width(1600).MaxHeight(660),
        theme::Buttons(theme::QuietButton("choose_hero_cancel", "ui_choose_hero_cancel", close),
                       theme::Button("choose_hero_confirm", "ui_choose_hero_confirm", [this] { OnClickConfirm(); })
                           .With<ButtonState>()
                           .Bind(_confirm_btn)))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Popups));
}

void ChooseHeroDlg::ShowUp(eChooseHeroToDo task) {
    if (!_dlg) Build();
    // The dialog is kept between openings, so the last pick and the confirm button have to be
    // reset.
    _sel_hero = nullptr;
    _todo = task;
    _lb_help->SetText(text::Get(TaskOf(task).help));
    _confirm_btn->SetAvailable(false);
    Utils::ClearChildrenImmediate(*_hero_head_p);
    for (CharControl* hero : DataControl::Instance()->_heros) {
        if (hero->_charState._unlocked) Instantiate(_hero_head_obj, *_hero_head_p).Get<UIHeroHeadRich>()->Setup(hero);
    }
    Utils::RefreshUIGrid(*_hero_head_p);
    Utils::PopupDialog(*_dlg);
}

void ChooseHeroDlg::NotifySelHero(CharControl* hero) {
    _sel_hero = hero;
    _confirm_btn->SetAvailable(hero != nullptr);
}

void ChooseHeroDlg::OnClickConfirm() {
    if (!_sel_hero) return Utils::ShowTip(text::Get("tip_no_targethero"));
    const Task& task = TaskOf(_todo);
    // If the item cannot be taken, the hero stays as he was and the dialog stays open. Paying
    // comes first so that the deed is not done for nothing.
    if (!MaterialBag::Instance()->RemoveItem(task.spends, 1)) return;
    task.deed(*_sel_hero);
    HeroInfoControl::Instance()->RefreshShow();
    OnClickClose();
}

void ChooseHeroDlg::OnClickClose() {
    // Until the first ShowUp there is no dialog to hide.
    if (_dlg) _dlg->SetActive(false);
    SingleMatShow::Instance()->OnClickClose();
}
