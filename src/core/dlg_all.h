#pragma once

#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/base/signal.h"
#include "platform/render/picture.h"

class UIDlgMainTab;

// The shell of the main tabbed dialog: heroes, team, bags and the diamond store. Defined in ui/inventory/.
class DlgAll : public Singleton<DlgAll> {
public:
    static constexpr int kDiamondTab = 6;
    // The tab last seen, or the first.
    static constexpr int kAnyTab = -1;

    // Gives the dialog its tab at `index`, named `name`, and returns the empty page for a screen to fill.
    Object& AddPage(int index, std::string name, std::string title_key, Picture icon);

    void OnClickOpenDlg(int show_index);
    void OnClickCloseDlg();
    // Shows the heroes' models, and has their heads and the team set up afresh.
    void ShowHeroes();

    Ref<Object> _dlg;
    Ref<Object> _3d_hero_show;
    Ref<Object> _hero_info_dlg;  // set by the hero screen
    std::vector<Ref<UIDlgMainTab>> _tabs;

    Signal<> _heroes_shown;  // the hero heads listen first, then the team
    Signal<> _hero_info_shown;
    Signal<> _diamond_tab_selected;
    Signal<> _closed;
    Signal<bool> _showing_ui;  // the story holds its dialogue meanwhile

private:
    void OnCreate() override;

    Ref<Object> _tab_row, _pages;
    bool _showed = false;
};
