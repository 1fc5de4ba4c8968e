/*
 * Gives equipment and the soul dialog the same callback for the hero on screen, and sends a soul
 * worn in the dialog back to the screen.
 */
#include "app/hero_screen_wiring.h"

#include "items/equipment/equipment.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/inventory/souls/choose_mo_hun_dlg.h"

void ConnectHeroScreen() {
    const Ref<HeroInfoControl> screen = HeroInfoControl::Instance();
    // Asks the screen at each call, so a change of hero needs no new wiring; an empty Ref gives
    // nullptr.
    const auto shown_hero = [screen] { return screen ? screen->GetCurrentHero() : nullptr; };
    Equipment::_shown_hero = shown_hero;

    ChooseMoHunDlg& souls = *ChooseMoHunDlg::Instance();
    souls._current_hero = shown_hero;
    souls._soul_worn.Connect(*screen, [screen](const std::shared_ptr<MoHun>& soul) { screen->SetHeroMoHun(soul); });
}
