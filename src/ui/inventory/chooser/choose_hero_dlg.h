#pragma once

#include "core/singleton.h"
#include "platform/base/named_enum.h"
#include "platform/ui/view.h"

class ButtonState;
class CharControl;
class Label;

NAMED_ENUM(eChooseHeroToDo, ResetSkillPoint = 0);

// Asks for one of the hired heroes, for something that an item does to him: so far the scroll of unlearning, which
// it spends once the player confirms. It is built when it first opens.
class ChooseHeroDlg : public Singleton<ChooseHeroDlg> {
public:
    // Lists the hired heroes afresh, with none picked.
    void ShowUp(eChooseHeroToDo task);
    // From a head that has been picked.
    void NotifySelHero(CharControl* hero);
    // Without a pick it only says so.
    void OnClickConfirm();
    // Closes the material pop-up below as well.
    void OnClickClose();

    CharControl* GetSelHero() const { return _sel_hero; }

private:
    void Build();

    Ref<Object> _dlg, _hero_head_p;
    Ref<Label> _lb_help;  // what the task does to the hero
    Template _hero_head_obj;
    Ref<CharControl> _sel_hero;
    eChooseHeroToDo _todo = eChooseHeroToDo::ResetSkillPoint;
    Ref<ButtonState> _confirm_btn;
};
