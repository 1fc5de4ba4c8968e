/*
 * Builds the automatic-battle button and its row of mode tabs, and keeps them in step with the
 * settings held in `DataControl`. A tap changes the member, stores the new value and then redraws.
 * `RefreshAutoOn` redraws the modes as well, so `OnCreate` needs only that one call.
 */
#include "combat/auto_battle_control.h"

#include "combat/battle_control.h"
#include "core/data_control.h"
#include "ui/theme/theme.h"

void AutoBattleControl::OnCreate() {
    const View modes =
        Row(theme::Tab("auto_basic", "ui_auto_basic", [this] { SetAutoTypeOnlyBasic(); }).Bind(_autotype_sels),
            theme::Tab("auto_full", "ui_auto_full", [this] { SetAutoTypeFullPower(); }).Bind(_autotype_sels),
            theme::Tab("auto_no_anger", "ui_auto_no_anger", [this] { SetAutoTypeNoAnger(); }).Bind(_autotype_sels));
    Row(modes.Gap(theme::kSmallGap).Bind(_autotype_panel),
        theme::RoundButton(
            "auto_battle", Picture("Battle/Auto"), [this] { OnClickSwithAutoBattle(); }, "ui_auto")
            .Bind(_button))
        .Gap(2 * theme::kGap)
        .AlignItems(Align::Centre)
        .BuildInto(object());
    _is_auto_on = DataControl::GetAutoBattleOn();
    _auto_type = DataControl::GetAutoBattleType();
    RefreshAutoOn();
}

void AutoBattleControl::OnClickSwithAutoBattle() {
    _is_auto_on = !_is_auto_on;
    DataControl::SetAutoBattleOn(_is_auto_on);
    RefreshAutoOn();
    if (_is_auto_on) BattleControl::Instance()->NotifyAutoOn();
}

void AutoBattleControl::SetAutoType(Mode mode) {
    // `std::exchange` hands back the old mode, so choosing the mode already set stops here and
    // stores nothing.
    if (std::exchange(_auto_type, mode) == mode) return;
    DataControl::SetAutoBattleType(mode);
    RefreshAutoType();
}

void AutoBattleControl::RefreshAutoOn() {
    for (Widget* part : _button->GetAllBelow<Widget>()) part->SetColor(_is_auto_on ? kWhite : Color{0.6f, 0.6f, 0.6f});
    _autotype_panel->SetActive(_is_auto_on);
    RefreshAutoType();
}

void AutoBattleControl::RefreshAutoType() {
    // The index stands for a `Mode`, so `OnCreate` must bind the tabs in the enum's order: a type
    // of 2 lights the third, `kNoAnger`.
    for (int mode = 0; mode < std::ssize(_autotype_sels); ++mode) _autotype_sels[mode]->SetSelected(mode == _auto_type);
}
