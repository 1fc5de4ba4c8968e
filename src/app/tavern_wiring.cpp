/*
 * Opens the tavern when a talk asks for it, and the hero chooser when the material pop-up asks for
 * a skill reset.
 */
#include "app/tavern_wiring.h"

#include "story/talk_manager.h"
#include "ui/heroes/tavern/hire_hero_dlg.h"
#include "ui/inventory/chooser/choose_hero_dlg.h"
#include "ui/inventory/materials/single_mat_show.h"

void ConnectTavern() {
    HireHeroDlg& tavern = *HireHeroDlg::Instance();
    TalkManager::Instance()->_tavern_asked.Connect(tavern, [&tavern] { tavern.ShowUp(); });

    ChooseHeroDlg& chooser = *ChooseHeroDlg::Instance();
    // The signal names no hero; ResetSkillPoint tells the chooser what the pick is for.
    SingleMatShow::Instance()->_skill_reset_asked.Connect(
        chooser, [&chooser] { chooser.ShowUp(eChooseHeroToDo::ResetSkillPoint); });
}
